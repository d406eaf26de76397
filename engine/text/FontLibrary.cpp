#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {
namespace {

const char* const kFallbackPattern = "WenQuanYi Micro Hei:lang=zh-cn";

// The file (with its face index) fontconfig picks for a pattern; false when it
// picks none.
bool matchFile(const char* pattern, std::string& file, int& index) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!query) return false;
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    FcChar8* path = nullptr;
    const bool found = match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (found) {
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    if (match) FcPatternDestroy(match);
    return found;
}

}  // namespace

FontLibrary* FontLibrary::getInstance() {
    // Kept for the process: faces stay valid for every label.
    static FontLibrary* s_pLibrary = [] {
        FontLibrary* library = new FontLibrary();
        if (FT_Init_FreeType(&library->m_pLibrary) == 0 && FcInit()) {
            // Frees fontconfig's configuration at exit (the faces are FreeType's own).
            std::atexit(FcFini);
            return library;
        }
        log("FontLibrary: FreeType or fontconfig cannot start; labels draw nothing");
        delete library;
        return static_cast<FontLibrary*>(nullptr);
    }();
    return s_pLibrary;
}

FT_Face FontLibrary::faceForName(const char* fontName) {
    return faceForPattern(fontName && *fontName ? fontName : "sans-serif");
}

FT_Face FontLibrary::fallbackFace() {
    return faceForPattern(kFallbackPattern);
}

FT_Face FontLibrary::faceForPattern(const char* pattern) {
    auto known = m_aFacesByPattern.find(pattern);
    if (known != m_aFacesByPattern.end()) return known->second;
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    if (!matchFile(pattern, file, index)) {
        log("FontLibrary: no installed font stands for \"%s\"", pattern);
    } else {
        const std::string key = file + "#" + std::to_string(index);
        auto open = m_aFacesByFile.find(key);
        if (open != m_aFacesByFile.end()) {
            face = open->second;
        } else if (FT_New_Face(m_pLibrary, file.c_str(), index, &face) == 0) {
            m_aFacesByFile[key] = face;
        } else {
            log("FontLibrary: the font file %s (face %d) for \"%s\" does not open", file.c_str(), index, pattern);
            face = nullptr;
        }
    }
    // A failure is remembered too, so that it is logged once.
    m_aFacesByPattern[pattern] = face;
    return face;
}

}  // namespace eng
