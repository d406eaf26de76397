/*
 * Builds a nine-piece frame and lays it out when it is drawn. The create functions all end in
 * createWithTexture, which takes a pooled node and lets InitPieces fill a batch with the pieces.
 * setSize records a size and raises m_byLayout; visit then has Layout place the pieces by tag and
 * draws the batch. Until setSize is called, no layout runs. Both cleanup and OnRelease hand the
 * batch back, and setting m_pBatch to null keeps that from happening twice.
 */
#include "XRender/XScale9Sprite.h"

#include <cmath>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XPoolCreate.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/gl/Texture2D.h"

namespace {

const unsigned kBatchCapacity = 32;
const int kPieces = 9;

// PlacePiece divides by the centre's width and height, so createWithTexture uses this test to
// refuse a centre without extent.
bool IsFlat(float side) { return std::fabs(side) < 0.00001f; }

// Origin and extent of a band of the grid along one axis: the first, middle
// or last of three, cut at `cap` (the first band's extent) and `centre`.
void Band(int band, float origin, float whole, float cap, float centre, float& start, float& extent) {
    // Origin 10, whole 30, cap 8 and centre 12 give the starts 10, 18 and 30 and the extents 8, 12
    // and 10.
    const float starts[3] = {origin, origin + cap, origin + cap + centre};
    const float extents[3] = {cap, centre, whole - cap - centre};
    start = starts[band];
    extent = extents[band];
}

}  // namespace

XScale9Sprite::XScale9Sprite() { XMemLog::m_dwNew += sizeof(XScale9Sprite); }

XScale9Sprite::~XScale9Sprite() { XMemLog::m_dwNew -= sizeof(XScale9Sprite); }

XScale9Sprite* XScale9Sprite::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect,
                                                const eng::Rect& centre) {
    if (!texture || IsFlat(centre.size.width) || IsFlat(centre.size.height)) return nullptr;
    // XPoolCreate runs the lambda before it returns, so the captured references are still valid.
    // When InitPieces gives false, the node goes back to the pool.
    return XPoolCreate<XScale9Sprite>([&](XScale9Sprite& s) { return s.InitPieces(texture, rect, centre); });
}

XScale9Sprite* XScale9Sprite::createWithSpriteFrame(eng::SpriteFrame* frame, const eng::Rect& centre) {
    try {
        if (frame) return createWithTexture(frame->getTexture(), frame->getRect(), centre);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XScale9Sprite* XScale9Sprite::createWithSpriteFrameName(const char* name, const eng::Rect& centre) {
    eng::SpriteFrame* frame = nullptr;
    try {
        frame = name ? eng::SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
        if (!frame) {
            XDirector::DebugLog("%s is not exit!!!!", name ? name : "");
            eng::log("Invalid spriteFrameName:%s", name ? name : "");
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    // A missing name or frame arrives here as null and comes out as null.
    return createWithSpriteFrame(frame, centre);
}

XScale9Sprite* XScale9Sprite::createWithSpritePath(const char* path, const eng::Rect& centre) {
    try {
        if (!path) return nullptr;
        XSprite* image = XSprite::create();
        if (!image) return nullptr;
        // A file that cannot be read leaves no texture, and so no result.
        image->initWithFile(path);
        XScale9Sprite* result = createWithTexture(image->getTexture(), image->getTextureRect(), centre);
        // The texture and rectangle are read from this sprite, so it is let go only after the
        // frame is made. This also happens when the result is null.
        image->cleanup();
        return result;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XScale9Sprite::InitPieces(eng::Texture2D* texture, const eng::Rect& rect, const eng::Rect& centre) {
    // The batch is stored before any piece is made, so if a later step throws, OnRelease can still
    // hand it back.
    m_pBatch = XSpriteBatchNode::createWithTexture(texture, kBatchCapacity);
    if (!m_pBatch) return false;
    // Each pair sets another value first: the setters skip an unchanged one.
    m_pBatch->setScale(0.5f);
    m_pBatch->setScale(1.0f);
    m_pBatch->setPosition(1.0f, 1.0f);
    m_pBatch->setPosition(0.0f, 0.0f);
    m_pBatch->setAnchorPoint(eng::Vec2(1.0f, 1.0f));
    m_pBatch->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    for (int tag = 0; tag < kPieces; ++tag) {
        eng::Rect piece;
        // Tag 5 is row 1, column 2: it takes the middle band in y and the last band in x.
        Band(tag / 3, rect.origin.y, rect.size.height, centre.origin.y, centre.size.height, piece.origin.y,
             piece.size.height);
        Band(tag % 3, rect.origin.x, rect.size.width, centre.origin.x, centre.size.width, piece.origin.x,
             piece.size.width);
        // A piece that cannot be made is left out; the layout then waits for it.
        XSprite* sprite = XSprite::createWithTexture(texture, piece, 0);
        if (!sprite) continue;
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        sprite->setOpacity(0);
        sprite->setOpacity(255);
        // Layout finds the pieces by this tag, not by their order in the batch.
        m_pBatch->addChild(sprite, sprite->getZOrder(), tag);
    }
    m_stCapInsets = centre;
    m_stOrgRect = rect;
    // Filter settings belong to the texture, so other sprites that draw from it are affected too.
    texture->setAntiAliasTexParameters();
    return true;
}

void XScale9Sprite::setSize(float width, float height) {
    m_fWidth = width;
    m_fHeight = height;
    // Several size changes before a visit cost a single layout.
    m_byLayout = 1;
}

void XScale9Sprite::setPosition(const eng::Vec2& position) {
    try {
        // Returning before the batch is reached works because OnCreate and InitPieces start both
        // positions at (0, 0) and this method moves them together.
        if (position == getPosition()) return;
        eng::Sprite::setPosition(position);
        if (m_pBatch) m_pBatch->setPosition(position);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScale9Sprite::setScale(float scale) {
    try {
        // The node's own scale is left as it was, so it does not tell the scale of the drawn
        // frame.
        if (m_pBatch) m_pBatch->setScale(scale);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScale9Sprite::setOpacity(uint8_t opacity) {
    try {
        if (m_pBatch) m_pBatch->setOpacity(opacity);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScale9Sprite::visit() {
    try {
        if (!m_pBatch) return;
        // The flag stays raised while a piece is missing, but the batch is still drawn with the
        // pieces it has.
        if (m_byLayout) m_byLayout = Layout() ? 0 : 1;
        m_pBatch->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XScale9Sprite::Layout() {
    XSprite* pieces[kPieces];
    for (int tag = 0; tag < kPieces; ++tag) {
        // Every piece is looked up before one is moved, so a missing piece leaves the others where
        // they were. The cast relies on InitPieces, which gives these tags to XSprite objects
        // only.
        pieces[tag] = static_cast<XSprite*>(m_pBatch->getChildByTag(tag));
        if (!pieces[tag]) return false;
    }
    for (int tag = 0; tag < kPieces; ++tag) PlacePiece(*pieces[tag], tag / 3, tag % 3);
    return true;
}

void XScale9Sprite::PlacePiece(XSprite& piece, int row, int column) const {
    const float cx = m_stCapInsets.origin.x, cy = m_stCapInsets.origin.y;
    const float cw = m_stCapInsets.size.width, ch = m_stCapInsets.size.height;
    const float rw = m_stOrgRect.size.width, rh = m_stOrgRect.size.height;
    const float rightWidth = rw - cx - cw;
    const float bottomHeight = rh - cy - ch;
    // With an image width of 30, cx 8 and cw 12, the right column is 10 wide; a frame width of 100
    // gives the positions 0, 8 and 90.
    const float xs[3] = {0.0f, cx, m_fWidth - rightWidth};
    // Here y runs up while the image rectangle runs down, so row 0, the top, gets the highest
    // position. An image height of 20, cy 6, ch 10 and a frame height of 50 give 44, 4 and 0.
    const float ys[3] = {m_fHeight - cy, bottomHeight, 0.0f};
    piece.setPosition(xs[column], ys[row]);
    if (row != 1 && column != 1) {
        piece.setScale(1.0f);
        return;
    }
    // In the same example the middle column has 100 - 18 = 82 to fill, a factor of about 6.83. The
    // size must not be below the two borders together, or the factor turns negative.
    piece.setScaleX(column == 1 ? (m_fWidth - (rw - cw)) / cw : 1.0f);
    piece.setScaleY(row == 1 ? (m_fHeight - (rh - ch)) / ch : 1.0f);
}

void XScale9Sprite::cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in the pool
        if (m_pBatch) m_pBatch->cleanup();
        // Cleared before the hand-back below, so that OnRelease does not clean the same batch up
        // again.
        m_pBatch = nullptr;
        eng::Sprite::cleanup();
        // The parent's link must not outlive the hand-back.
        removeFromParentAndCleanup(false);
        // A node that did not come from the pool has no pool data: it is cleaned up but not handed
        // back.
        if (!m_pMemPoolData) return;
        XScale9Sprite* self = this;
        ReleaseToPool(self, __FILE__, __LINE__);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XScale9Sprite::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XSprite::OnException]\n%s(%d) : %s", file, line, text);
}

// Resets the node through the engine's own setters. This class's scale and opacity setters reach
// only the batch, which is null here, and would leave the values of the last use on the node.
bool XScale9Sprite::OnCreate() {
    try {
        m_pBatch = nullptr;
        m_stCapInsets = eng::Rect();
        m_stOrgRect = eng::Rect();
        m_byLayout = 0;
        m_fWidth = 0.0f;
        m_fHeight = 0.0f;
        // Each pair sets another value first: the setters skip an unchanged one.
        eng::Sprite::setPosition(eng::Vec2(1.0f, 1.0f));
        eng::Sprite::setPosition(eng::Vec2(0.0f, 0.0f));
        eng::Sprite::setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        eng::Sprite::setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        eng::Sprite::setScale(0.5f);
        eng::Sprite::setScale(1.0f);
        eng::Sprite::setRotation(1.0f);
        eng::Sprite::setRotation(0.0f);
        m_pBatchNode = nullptr;
        m_pTextureAtlas = nullptr;
        eng::Sprite::setOpacity(0);
        eng::Sprite::setOpacity(255);
        m_stOffsetPosition = eng::Vec2();
        m_stUnflippedOffsetPositionFromCenter = eng::Vec2();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// A batch still held (a hand-back without clean-up) goes back to its pool with
// its pieces rather than staying out of it for good.
void XScale9Sprite::OnRelease() {
    try {
        if (m_pBatch) m_pBatch->cleanup();
        m_pBatch = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}
