#pragma once
// One frame of a sprite sheet: a rectangle of a texture, in points (this
// engine has no content scale, so points are the texture's pixels).
//
//   rect          where the frame lies in the texture. Its size is the frame as
//                 shown; a rotated frame is stored turned a quarter clockwise in
//                 the sheet, so in the texture it covers rect.size.height wide
//                 and rect.size.width high from rect.origin.
//   offset        how far the centre of the trimmed frame lies from the centre
//                 of the untrimmed image (y up).
//   originalSize  the untrimmed image's size: a sprite of the frame takes it as
//                 its content size.
//
// The frame holds one reference to its texture. GL thread only.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Autoreleased frames; null for a null texture.
    // The whole rectangle, unrotated, untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    // Takes a reference to the texture (null refused: false).
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return m_pTexture; }
    // Retains the new texture and releases the old one.
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return m_stRect; }
    bool isRotated() const { return m_bRotated; }
    const Vec2& getOffset() const { return m_stOffset; }
    const Size& getOriginalSize() const { return m_stOriginalSize; }

private:
    Texture2D* m_pTexture = nullptr;
    Rect m_stRect;
    bool m_bRotated = false;
    Vec2 m_stOffset;
    Size m_stOriginalSize;
};

}  // namespace eng
