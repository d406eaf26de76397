/*
 * Describes one picture inside a texture by its rectangle, rotation, trim offset and untrimmed
 * size, and holds a reference to that texture for as long as it uses it.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/base/CreateInitialised.h"
#include "engine/gl/Texture2D.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // Nothing was trimmed: the offset is zero and the original size equals the rectangle's size.
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createInitialised<SpriteFrame>([&](SpriteFrame& frame) {
        return frame.initWithTexture(texture, rect, rotated, offset, originalSize);
    });
}

SpriteFrame::~SpriteFrame() {
    if (m_pTexture) m_pTexture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    // Checked before any member changes, so a failed call leaves the frame as it was.
    if (!texture) return false;
    setTexture(texture);
    m_stRect = rect;
    m_bRotated = rotated;
    m_stOffset = offset;
    m_stOriginalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_pTexture) return;
    // Setting null just releases the old texture.
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
}

}  // namespace eng
