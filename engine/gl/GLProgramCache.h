#pragma once
// The engine's programs by key. The first getInstance() builds the default
// programs (a current GL context is needed then); purge() deletes them all, and
// the next getInstance() builds them again.
//
// Context loss: GLContext::recreateContext rebuilds the default programs in
// place (contextRecreated), so they are back before the first draw after the
// loss and every pointer to them stays valid. Programs added by others stay in
// the cache unlinked until their owners rebuild them (the game rebuilds its
// own). GL thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/gl/GLProgram.h"

namespace eng {

class GLProgramCache {
public:
    // Textured drawing tinted by the vertex colour (sprites, textures).
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    // The texel in gray tinted by the vertex colour (greyed-out controls):
    // gray = dot(texel.rgb, (0.299, 0.587, 0.114)), the output
    // vec4(gray, gray, gray, texel.a) * vertex colour, so the alpha is the
    // texel's alpha times the vertex alpha.
    static constexpr const char* kPositionTextureGray = "ShaderPositionTextureGray";
    // Alpha-only textures tinted by the vertex colour (labels): every
    // component of the (premultiplied) vertex colour times the texel's alpha.
    static constexpr const char* kPositionTextureA8Color = "ShaderPositionTextureA8Color";
    // Untextured drawing in the vertex colour (lines, batched as quads with the
    // sprites' renderer).
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    // One uniform colour (u_color) for untextured drawing (primitives).
    static constexpr const char* kPositionUColor = "ShaderPositionUColor";

    static GLProgramCache* getInstance();
    // Deletes the cache with its programs.
    static void purge();
    // A new GL context is current: the default programs are rebuilt in place
    // when the cache exists (a cache made later builds them anyway).
    static void contextRecreated();

    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    // NULL when no program has the key. A default program that did not build is
    // there unlinked; the engine's drawing skips it.
    GLProgram* programForKey(const std::string& key) const;
    // Takes the program; one held under the key before is deleted.
    void addProgram(std::unique_ptr<GLProgram> program, const std::string& key);
    // Deletes the program of the key, if any (an effect let go; a default one
    // comes back with reloadDefaultPrograms).
    void removeProgram(const std::string& key);
    // Builds the default programs, again in place after a GL context loss, so
    // that pointers to them stay valid.
    void reloadDefaultPrograms();

private:
    GLProgramCache() = default;

    std::map<std::string, std::unique_ptr<GLProgram>> m_aPrograms;
};

}  // namespace eng
