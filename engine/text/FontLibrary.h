#pragma once
// FreeType and the installed fonts. A font name ("Arial", a family, or any
// fontconfig pattern) is resolved through fontconfig to the installed font that
// stands for it (DejaVu Sans for "Arial" on Debian). A font file name
// ("Tahoma.ttf", ending in .ttf, .ttc or .otf) is the installed file of that
// name, else the font fontconfig gives for the family its stem names (DejaVu
// Sans here for both names the game uses). Characters the font lacks are drawn
// from the CJK fallback (WenQuanYi Micro Hei, or whatever fontconfig
// offers for Simplified Chinese). Faces are opened once and kept. GL thread only.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>

namespace eng {

class FontLibrary {
public:
    // NULL (logged once) when FreeType cannot start.
    static FontLibrary* getInstance();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face that stands for the name; NULL, with a log line, when nothing does.
    FT_Face faceForName(const char* fontName);
    // The face for characters the named font lacks; NULL when none is installed.
    FT_Face fallbackFace();

private:
    FontLibrary() = default;
    ~FontLibrary() = default;
    // Opens (once) the file that stands for the name or pattern.
    FT_Face faceForPattern(const char* pattern);

    FT_Library m_pLibrary = nullptr;
    std::map<std::string, FT_Face> m_aFacesByPattern;
    std::map<std::string, FT_Face> m_aFacesByFile;
};

}  // namespace eng
