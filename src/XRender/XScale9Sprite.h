#pragma once
// A framed image at any size without stretching its border: the image
// rectangle is cut into a 3 x 3 grid by a centre rectangle; the corners keep
// their size, the edges stretch along one axis, the centre along both. The nine
// pieces are pooled sprites (tags row * 3 + column, rows top to bottom, columns
// left to right) in one pooled batch node, so the frame is one draw call.
//
// The node itself is never drawn and its own transform is never applied: a
// visit draws the batch, which takes the position, scale and opacity set on
// the node. setSize only records the size; the pieces are laid out at the next
// visit (again at every visit while a piece is missing).
//
// Pooled (32 per block); let go by cleanup(), which returns the batch, its
// pieces and the node to their pools. GL thread only.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Types.h"

namespace eng {
class SpriteFrame;
class Texture2D;
}  // namespace eng
class XSprite;
class XSpriteBatchNode;

class XScale9Sprite;
template <>
struct XMemPoolBlock<XScale9Sprite> {
    static constexpr uint16_t value = 32;
};

class XScale9Sprite : public eng::Sprite, public XMemPool<XScale9Sprite> {
public:
    // Pooled nodes; null on failure, with any object taken back in its pool.
    // `centre` is relative to the rectangle's origin (x: left column width,
    // y: top row height, size: the centre's). A null texture or a centre of
    // no width or height takes no object.
    static XScale9Sprite* createWithTexture(eng::Texture2D* texture, const eng::Rect& rect, const eng::Rect& centre);
    // The frame's texture and rectangle (its rotation is not looked at).
    static XScale9Sprite* createWithSpriteFrame(eng::SpriteFrame* frame, const eng::Rect& centre);
    // A frame of the sprite-frame cache; a missing one is logged.
    static XScale9Sprite* createWithSpriteFrameName(const char* name, const eng::Rect& centre);
    // The image file, loaded at once through a sprite that is let go again.
    static XScale9Sprite* createWithSpritePath(const char* path, const eng::Rect& centre);

    XScale9Sprite();
    ~XScale9Sprite() override;

    // The size the frame is laid out to at the next visit.
    virtual void setSize(float width, float height);

    using eng::Sprite::setPosition;
    // The node's and the batch's, unless unchanged.
    void setPosition(const eng::Vec2& position) override;
    // The batch's only.
    void setScale(float scale) override;
    void setOpacity(uint8_t opacity) override;

    void visit() override;
    void cleanup() override;

    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    XSpriteBatchNode* GetBatch() const { return m_pBatch; }
    const eng::Rect& GetCapInsets() const { return m_stCapInsets; }
    const eng::Rect& GetOrgRect() const { return m_stOrgRect; }

protected:
    // Pooled nodes outlive their engine references.
    void onLastRelease() override {}

private:
    // The batch and its nine pieces of `texture`.
    bool InitPieces(eng::Texture2D* texture, const eng::Rect& rect, const eng::Rect& centre);
    // The pieces placed and scaled for the size; false while one is missing.
    bool Layout();
    // The piece of a tag (`row` * 3 + `column`) at its place for the size.
    void PlacePiece(XSprite& piece, int row, int column) const;

    XSpriteBatchNode* m_pBatch = nullptr;  // the nine pieces, tags 0 to 8
    eng::Rect m_stCapInsets;               // the centre, relative to m_stOrgRect's origin
    eng::Rect m_stOrgRect;                 // the image rectangle in the texture (y down)
    uint8_t m_byLayout = 0;                // lay the pieces out at the next visit
    float m_fWidth = 0.0f;                 // the size laid out to
    float m_fHeight = 0.0f;
};
