/*
 * Keeps the engine's GL programs in one map by key, inside a static slot that is filled on demand.
 * The first getInstance() fills the slot and builds the rows of the default table;
 * contextRecreated() builds the same rows again into the objects already there. Lookups hand out
 * plain pointers while the map keeps ownership, so a pointer lasts until its key is removed or
 * replaced, or the cache is purged.
 */
#include "engine/gl/GLProgramCache.h"

#include "engine/base/Log.h"
#include "engine/gl/Shaders.h"

namespace eng {
namespace {

struct DefaultProgram {
    const char* key;
    const char* vertexSource;
    const char* fragmentSource;
};

const DefaultProgram kDefaultPrograms[] = {
    {GLProgramCache::kPositionTextureColor, shaders::kPositionTextureColorVert, shaders::kPositionTextureColorFrag},
    {GLProgramCache::kPositionTextureGray, shaders::kPositionTextureColorVert, shaders::kPositionTextureGrayFrag},
    {GLProgramCache::kPositionTextureA8Color, shaders::kPositionTextureColorVert,
     shaders::kPositionTextureA8ColorFrag},
    {GLProgramCache::kPositionColor, shaders::kPositionColorVert, shaders::kPositionColorFrag},
    {GLProgramCache::kPositionUColor, shaders::kPositionUColorVert, shaders::kPositionUColorFrag},
};

std::unique_ptr<GLProgramCache>& instanceSlot() {
    static std::unique_ptr<GLProgramCache> s_pCache;
    return s_pCache;
}

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    std::unique_ptr<GLProgramCache>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new GLProgramCache());
        slot->reloadDefaultPrograms();
    }
    return slot.get();
}

void GLProgramCache::purge() {
    instanceSlot().reset();
}

void GLProgramCache::contextRecreated() {
    // Reads the slot directly: getInstance() would make a missing cache and build the defaults,
    // only for them to be built a second time here.
    if (GLProgramCache* cache = instanceSlot().get()) cache->reloadDefaultPrograms();
}

GLProgram* GLProgramCache::programForKey(const std::string& key) const {
    auto found = m_aPrograms.find(key);
    return found == m_aPrograms.end() ? nullptr : found->second.get();
}

void GLProgramCache::addProgram(std::unique_ptr<GLProgram> program, const std::string& key) {
    // A null program is ignored, and whatever the key held stays.
    if (program) m_aPrograms[key] = std::move(program);
}

void GLProgramCache::removeProgram(const std::string& key) { m_aPrograms.erase(key); }

void GLProgramCache::reloadDefaultPrograms() {
    for (const DefaultProgram& entry : kDefaultPrograms) {
        // operator[] adds an empty entry for a missing key, so a default removed earlier gets a
        // new object, while one still present is rebuilt in place.
        std::unique_ptr<GLProgram>& program = m_aPrograms[entry.key];
        if (!program) program = std::make_unique<GLProgram>();
        if (!program->build(entry.vertexSource, entry.fragmentSource))
            log("GLProgramCache: the default program %s did not build; what it draws stays empty", entry.key);
    }
}

}  // namespace eng
