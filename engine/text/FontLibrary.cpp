#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {

const char* const kFallbackPattern = "WenQuanYi Micro Hei:lang=zh-cn";

// The file (with its face index) fontconfig picks for the query, which it
// takes; false when it picks none.
bool matchQuery(FcPattern* query, std::string& file, int& index) {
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

bool isFontFileName(const std::string& name) {
    static const char* const kExtensions[] = {".ttf", ".ttc", ".otf"};
    for (const char* extension : kExtensions) {
        const size_t length = std::strlen(extension);
        if (name.size() > length && strcasecmp(name.c_str() + name.size() - length, extension) == 0) return true;
    }
    return false;
}

// An installed font file whose own name (without its folder) is the name.
bool findInstalledFile(const std::string& name, std::string& file, int& index) {
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = all && fields ? FcFontList(nullptr, all, fields) : nullptr;
    bool found = false;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
        const std::string candidate = reinterpret_cast<const char*>(path);
        const size_t slash = candidate.rfind('/');
        if (candidate.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) != 0) continue;
        file = candidate;
        if (FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        found = true;
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (fields) FcObjectSetDestroy(fields);
    if (all) FcPatternDestroy(all);
    return found;
}

// A font file name the game ships ("Tahoma.ttf"): that file when it is
// installed, else what fontconfig gives for the family its stem names (taken
// whole: file names hold dashes that the pattern syntax would read as sizes).
bool matchFileName(const std::string& name, std::string& file, int& index) {
    if (findInstalledFile(name, file, index)) return true;
    FcPattern* query = FcPatternCreate();
    const std::string family = name.substr(0, name.rfind('.'));
    if (query) FcPatternAddString(query, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return matchQuery(query, file, index);
}

bool matchName(const std::string& name, std::string& file, int& index) {
    if (isFontFileName(name)) return matchFileName(name, file, index);
    return matchQuery(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())), file, index);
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
    if (!matchName(pattern, file, index)) {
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
