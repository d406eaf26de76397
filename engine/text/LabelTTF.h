#pragma once
// A node showing UTF-8 text in a TrueType font, rendered with FreeType into an
// alpha texture and drawn as one quad in the label's colour and opacity. The
// content size is the text's size in pixels (design units); lines break at '\n'
// and are left-aligned. Characters the font lacks come from the CJK fallback
// (FontLibrary). Like a sprite, the anchor point starts at (0.5, 0.5).
// Malformed UTF-8 shows as U+FFFD; text larger than the GPU's texture limit is
// cut at its right and bottom. GL thread only.
#include <cstdint>
#include <string>

#include "engine/2d/Node.h"
#include "engine/gl/Texture2D.h"

namespace eng {

class LabelTTF : public Node {
public:
    // An initialised, autoreleased label; null when the font cannot be found.
    static LabelTTF* create(const char* text, const char* fontName, float fontSize);

    LabelTTF();
    ~LabelTTF() override;

    // An empty label in "Arial" at 12.
    bool init() override;
    // NULL text is taken as empty; the size is kept within 1 to 512 pixels.
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // Renders again when the text differs.
    void setString(const char* text);
    const std::string& getString() const { return m_szText; }
    const std::string& getFontName() const { return m_szFontName; }
    float getFontSize() const { return m_fFontSize; }
    void setColor(const Color3B& color) { m_stColor = color; }
    const Color3B& getColor() const { return m_stColor; }
    void setOpacity(uint8_t opacity) override { m_byOpacity = opacity; }
    uint8_t getOpacity() const override { return m_byOpacity; }
    // NULL for empty text.
    Texture2D* getTexture() const { return m_pTexture; }

    void draw() override;

private:
    // Renders the text into the texture and sets the content size.
    void updateTexture();

    std::string m_szText;
    std::string m_szFontName;
    float m_fFontSize = 12.0f;
    Color3B m_stColor;
    uint8_t m_byOpacity = 255;
    Texture2D* m_pTexture = nullptr;
};

}  // namespace eng
