/*
 * Keeps a texture in step with the text: initialising the label or changing its string runs
 * TextRasterizer, uploads the alpha bitmap and takes the content size from it. Drawing only tints
 * that texture. The texture can be absent, and the label then has zero size and draws nothing.
 */
#include "engine/text/LabelTTF.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/TextRasterizer.h"

namespace eng {

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize) {
    LabelTTF* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelTTF::LabelTTF() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

LabelTTF::~LabelTTF() {
    if (m_pTexture) m_pTexture->release();
}

bool LabelTTF::init() {
    return initWithString("", "Arial", 12.0f);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    if (!Node::init()) return false;
    m_szFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    m_szText = text ? text : "";
    FontLibrary* fonts = FontLibrary::getInstance();
    // Only a missing font fails the label; text that gives no pixels does not. An empty name is
    // looked up as "sans-serif".
    if (!fonts || !fonts->faceForName(m_szFontName.c_str())) return false;
    updateTexture();
    return true;
}

void LabelTTF::setString(const char* text) {
    const char* value = text ? text : "";
    // Rendering and uploading are the costly part, so an unchanged string stops here.
    if (m_szText == value) return;
    m_szText = value;
    updateTexture();
}

void LabelTTF::updateTexture() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    TextBitmap bitmap;
    if (maxSide > 0)  // 0 without a GL context: nothing could be shown
        TextRasterizer::render(m_szText.c_str(), m_szFontName.c_str(), m_fFontSize, unsigned(maxSide), bitmap);
    if (bitmap.width && bitmap.height) {
        const Size size(float(bitmap.width), float(bitmap.height));
        // One texture object is made and then refilled, until a text without pixels drops it.
        if (!m_pTexture) m_pTexture = new Texture2D();
        if (m_pTexture->initWithData(bitmap.alpha.data(), Texture2D::PixelFormat::A8, bitmap.width, bitmap.height,
                                     size)) {
            setContentSize(size);
            return;
        }
    }
    // Reached for empty text, no GL context, a failed rendering or a failed upload. The old
    // texture must go, or the label would still show its previous text.
    if (m_pTexture) m_pTexture->release();
    m_pTexture = nullptr;
    setContentSize(Size());
}

void LabelTTF::draw() {
    if (!m_pTexture) return;
    const Size& size = m_pTexture->getContentSize();
    // Colour and opacity are applied here, so changing them needs no new rendering.
    m_pTexture->drawInRect(Rect(0.0f, 0.0f, size.width, size.height),
                           Color4B(m_stColor.r, m_stColor.g, m_stColor.b, m_byOpacity));
}

}  // namespace eng
