/*
 * Turns sprite sheet descriptions into named, reference-counted frames and tracks which sheets are
 * already in. A load finds the texture, reads the description and hands both to
 * addSpriteFramesWithDictionary, which runs readFrame and checkFrame over the whole sheet before
 * addSpriteFrame stores anything. The map holds one reference per entry, so each removal path
 * releases the frame as it drops the entry. The set of loaded sheets is kept apart from the map
 * and is consulted only by the load that takes just a plist name. Two file-level pointers decide
 * which cache getInstance and the purge hook act on.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/io/PathCheck.h"
#include "engine/io/PlistValue.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/TextureCache.h"

namespace eng {

// One frame as read from the description, before a SpriteFrame exists. Keeping plain values lets a
// sheet be refused with nothing to release. The defaults stand for an untrimmed, unrotated frame,
// except sourceSize, which readFrame first sets to the rectangle's size.
struct SpriteFrameCache::FrameValues {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

namespace {

// Not owned. While it is set it takes precedence over s_pOwn.
SpriteFrameCache* s_pInstalled = nullptr;
// Kept for the process: destroying it at exit would release textures after the
// GL context is gone.
SpriteFrameCache* s_pOwn = nullptr;

// Picks the cache when the purge runs, not when the hook is registered, so a later setInstance
// needs no new hook. It doesn't go through getInstance, which would create a cache just to empty
// it.
void purgeCurrentCache() {
    SpriteFrameCache* cache = s_pInstalled ? s_pInstalled : s_pOwn;
    if (cache) cache->removeSpriteFrames();
}

void registerPurgeHook() { Director::setPurgeHook(PurgeStep::SpriteFrameCache, purgeCurrentCache); }

// A value that may be missing (then `out` keeps its default) but must convert
// when present.
template <class T>
bool readOptional(const PlistValue& dict, const char* key, bool (PlistValue::*convert)(T&) const, T& out) {
    // A missing key counts as success and leaves `out` untouched, so callers must put the default
    // there first.
    const PlistValue* value = dict.find(key);
    return !value || (value->*convert)(out);
}

template <class T>
bool readRequired(const PlistValue& dict, const char* key, bool (PlistValue::*convert)(T&) const, T& out) {
    // Here a missing key fails just as a value that doesn't convert does.
    const PlistValue* value = dict.find(key);
    return value && (value->*convert)(out);
}

// The keys of the text-form frame dictionaries.
struct TextForm {
    const char* rect;
    const char* offset;
    const char* sourceSize;
    const char* rotated;
};

// The order matters: readFrame takes the first form whose rectangle key is present, so a
// dictionary with both "frame" and "textureRect" is read as the first.
constexpr TextForm kTextForms[] = {
    {"frame", "offset", "sourceSize", "rotated"},
    {"textureRect", "spriteOffset", "spriteSourceSize", "textureRotated"},
};

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Checked first, so the engine's own cache is not created as long as an installed one answers.
    if (s_pInstalled) return s_pInstalled;
    if (!s_pOwn) {
        s_pOwn = new SpriteFrameCache();
        registerPurgeHook();
    }
    return s_pOwn;
}

void SpriteFrameCache::setInstance(SpriteFrameCache* cache) {
    s_pInstalled = cache;
    // Registered here too, because with a cache installed early getInstance may never reach its
    // own registration.
    registerPurgeHook();
}

SpriteFrameCache::SpriteFrameCache() = default;

SpriteFrameCache::~SpriteFrameCache() {
    // Both pointers are cleared before the frames are released, so getInstance can no longer hand
    // out this cache while it is being emptied.
    if (s_pInstalled == this) s_pInstalled = nullptr;
    if (s_pOwn == this) s_pOwn = nullptr;
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    if (!plist || !*plist) {
        log("SpriteFrameCache: plist filename should not be NULL");
        return;
    }
    // Returns before any file is read, so repeated loads of a sheet cost one set lookup.
    if (isSheetLoaded(plist)) return;
    PlistValue description;
    if (!PlistValue::readFile(description, plist)) return;
    // An empty path means the texture name was refused; the texture cache is then not asked, and
    // the load ends in the refusal below.
    const std::string texturePath = textureFilePath(description, plist);
    Texture2D* texture = texturePath.empty() ? nullptr : TextureCache::getInstance()->addImage(texturePath.c_str());
    if (!texture) {
        log("SpriteFrameCache: sheet %s refused: its texture %s could not be loaded", plist, texturePath.c_str());
        return;
    }
    // Marked only after the frames are in, so a sheet that failed can be tried again.
    if (addSpriteFramesWithDictionary(description, texture, plist)) markSheetLoaded(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFile) {
    // The texture is fetched first: without it the description is not read at all.
    Texture2D* texture = textureFile ? TextureCache::getInstance()->addImage(textureFile) : nullptr;
    if (!texture) {
        log("SpriteFrameCache: sheet %s refused: its texture %s could not be loaded", plist ? plist : "(null)",
            textureFile ? textureFile : "(null)");
        return;
    }
    addFramesOfFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const char* plist, Texture2D* texture) {
    addFramesOfFile(plist, texture);
}

bool SpriteFrameCache::addFramesOfFile(const char* plist, Texture2D* texture) {
    PlistValue description;
    // The order of the two calls matters: the description has to be filled before its frames can
    // be added. A null texture is refused by the second call.
    return PlistValue::readFile(description, plist) && addSpriteFramesWithDictionary(description, texture, plist);
}

// Sets `why` ahead of each stage, so that any early return leaves the reason that fits it. On
// failure `out` may be partly filled and must not be used.
bool SpriteFrameCache::readFrame(const PlistValue& frame, FrameValues& out, const char*& why) {
    why = "is not a dictionary of a known form";
    if (!frame.isDict()) return false;
    for (const TextForm& form : kTextForms) {
        // The rectangle's key alone selects the form. Once it is found, the function returns from
        // inside the loop: a malformed value fails the frame instead of trying another form.
        if (!frame.find(form.rect)) continue;
        why = "has a malformed rectangle, offset, source size or rotation";
        if (!readRequired(frame, form.rect, &PlistValue::toRect, out.rect)) return false;
        // Must come after the rectangle is read and before the optional size. With a rect of
        // {{2,4},{30,20}} and no source size, the frame's original size becomes 30 x 20.
        out.sourceSize = out.rect.size;
        return readOptional(frame, form.offset, &PlistValue::toPoint, out.offset) &&
               readOptional(frame, form.sourceSize, &PlistValue::toSize, out.sourceSize) &&
               readOptional(frame, form.rotated, &PlistValue::toBool, out.rotated);
    }
    // The numeric form is tried last, and "x" alone selects it; "y", "width" and "height" are then
    // required as well.
    if (!frame.find("x")) return false;
    why = "has a malformed number";
    if (!readRequired(frame, "x", &PlistValue::toFloat, out.rect.origin.x) ||
        !readRequired(frame, "y", &PlistValue::toFloat, out.rect.origin.y) ||
        !readRequired(frame, "width", &PlistValue::toFloat, out.rect.size.width) ||
        !readRequired(frame, "height", &PlistValue::toFloat, out.rect.size.height))
        return false;
    // Width and height default separately: a frame 30 x 20 with only "originalWidth" 40 gets an
    // original size of 40 x 20.
    out.sourceSize = out.rect.size;
    return readOptional(frame, "offsetX", &PlistValue::toFloat, out.offset.x) &&
           readOptional(frame, "offsetY", &PlistValue::toFloat, out.offset.y) &&
           readOptional(frame, "originalWidth", &PlistValue::toFloat, out.sourceSize.width) &&
           readOptional(frame, "originalHeight", &PlistValue::toFloat, out.sourceSize.height);
}

// Compares the frame with the texture's content size, both in points. A frame that ends exactly on
// the texture's edge passes, and so does one of zero size.
bool SpriteFrameCache::checkFrame(const FrameValues& frame, const Size& texture, const char*& why) {
    const Rect& r = frame.rect;
    if (r.origin.x < 0.0f || r.origin.y < 0.0f || r.size.width < 0.0f || r.size.height < 0.0f ||
        frame.sourceSize.width < 0.0f || frame.sourceSize.height < 0.0f) {
        why = "has a negative position or size";
        return false;
    }
    // A rotated frame covers its height across the texture and its width down.
    const float wide = frame.rotated ? r.size.height : r.size.width;
    // For example, a 30 x 20 frame at (100, 0) in a 128 x 128 texture fits when rotated, as it
    // ends at x = 120 and y = 30. Unrotated it would end at x = 130 and be refused.
    const float high = frame.rotated ? r.size.width : r.size.height;
    if (r.origin.x + wide > texture.width || r.origin.y + high > texture.height) {
        why = "lies outside its texture";
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& description, Texture2D* texture,
                                                     const char* sheetName) {
    const char* sheet = sheetName ? sheetName : "(unnamed)";
    const PlistValue* frames = description.findDict("frames");
    if (!texture || !frames) {
        log("SpriteFrameCache: sheet %s refused: %s", sheet, texture ? "it has no frames dictionary" : "no texture");
        return false;
    }
    // The first pass only reads and checks, filling one entry per frame; the second adds. Merging
    // them would leave the earlier frames of a sheet cached when a later one is refused.
    std::vector<FrameValues> values(frames->size());
    for (size_t i = 0; i < frames->size(); ++i) {
        const char* why = "has no name";
        // The tests run in this order and stop at the first failure, so `why` belongs to the step
        // that failed, and checkFrame sees only values that were read completely.
        if (frames->keyAt(i).empty() || !readFrame(frames->valueAt(i), values[i], why) ||
            !checkFrame(values[i], texture->getContentSize(), why)) {
            log("SpriteFrameCache: sheet %s refused: frame '%s' %s", sheet, frames->keyAt(i).c_str(), why);
            return false;
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const FrameValues& v = values[i];
        SpriteFrame* frame = new SpriteFrame();
        frame->initWithTexture(texture, v.rect, v.rotated, v.offset, v.sourceSize);
        addSpriteFrame(frame, frames->keyAt(i).c_str());
        // Gives up the reference from `new`. The one addSpriteFrame took remains, which makes the
        // cache the sole holder; removeUnusedSpriteFrames relies on that.
        frame->release();
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const char* name) {
    if (!frame || !name || !*name) return;
    // Retained before the old entry is released: adding the same frame again under its own name
    // would otherwise drop what may be its last reference.
    frame->retain();
    auto placed = m_aFrames.emplace(name, frame);
    // emplace leaves an existing entry as it is, so a name already present needs the swap below.
    if (placed.second) return;
    placed.first->second->release();
    placed.first->second = frame;
}

// The pointer is lent without a reference of its own. A caller that keeps it beyond the frame's
// removal from the cache must retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const char* name) const {
    if (!name) return nullptr;
    auto found = m_aFrames.find(name);
    return found == m_aFrames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (!name) return;
    auto found = m_aFrames.find(name);
    if (found == m_aFrames.end()) return;
    found->second->release();
    m_aFrames.erase(found);
}

// The cache doesn't record which sheet a frame came from, so the names are taken from the
// description again. If it can't be read the frames stay, but the sheet is still forgotten.
// Matching is by name alone, whichever sheet supplied the frame.
void SpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    PlistValue description;
    if (PlistValue::readFile(description, plist)) {
        if (const PlistValue* frames = description.findDict("frames"))
            for (size_t i = 0; i < frames->size(); ++i) removeSpriteFrameByName(frames->keyAt(i).c_str());
    }
    m_aLoadedFiles.erase(plist);
}

// The test runs while the cache still holds its reference, so it may look into the frame. The
// release comes before the erase, which invalidates the iterator and returns the next one to
// continue from.
template <class Test>
bool SpriteFrameCache::removeFramesWhere(Test test) {
    bool removed = false;
    for (auto it = m_aFrames.begin(); it != m_aFrames.end();) {
        if (!test(it->second)) {
            ++it;
            continue;
        }
        it->second->release();
        it = m_aFrames.erase(it);
        removed = true;
    }
    return removed;
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    removeFramesWhere([texture](const SpriteFrame* frame) { return frame->getTexture() == texture; });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // The sheets the removed frames came from are not known, so none counts as
    // loaded any more: a later load brings the missing frames back.
    if (removeFramesWhere([](const SpriteFrame* frame) { return frame->isSingleReference(); }))
        m_aLoadedFiles.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    removeFramesWhere([](const SpriteFrame*) { return true; });
    // Without this, addSpriteFramesWithFile would skip sheets whose frames have just been dropped.
    m_aLoadedFiles.clear();
}

bool SpriteFrameCache::isSheetLoaded(const char* plist) const { return plist && m_aLoadedFiles.count(plist) != 0; }

void SpriteFrameCache::markSheetLoaded(const char* plist) {
    if (plist) m_aLoadedFiles.insert(plist);
}

// For "ui/menu.plist", a texture name of "atlas.png" gives "ui/atlas.png"; with no name, or one
// that is empty or not a string, the result is "ui/menu.png".
std::string SpriteFrameCache::textureFilePath(const PlistValue& description, const char* plist) {
    const std::string sheet = plist ? plist : "";
    const size_t slash = sheet.rfind('/');
    const PlistValue* metadata = description.findDict("metadata");
    const PlistValue* name = metadata ? metadata->find("textureFileName") : nullptr;
    if (name && name->kind() == PlistValue::Kind::String && !name->text().empty()) {
        const std::string& file = name->text();
        // Tested before the folder is put in front, so the name is judged by itself.
        if (file[0] == '/' || !staysInRoot(file)) {
            log("SpriteFrameCache: sheet %s refused: its texture name %s leaves the sheet's folder", sheet.c_str(),
                file.c_str());
            return "";
        }
        return slash == std::string::npos ? file : sheet.substr(0, slash + 1) + file;
    }
    const size_t dot = sheet.rfind('.');
    // A dot counts only in the last path component: "v1.2/menu" has its dot before the slash, so
    // nothing is cut and the result is "v1.2/menu.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string path = (hasExtension ? sheet.substr(0, dot) : sheet) + ".png";
    log("SpriteFrameCache: Trying to use file %s as texture", path.c_str());
    return path;
}

}  // namespace eng
