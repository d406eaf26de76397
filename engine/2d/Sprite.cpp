/*
 * Keeps one textured quad of corners, colours and texture coordinates and brings it to the screen
 * in one of two ways. Without a batch node, setters rebuild the quad in the sprite's own space and
 * draw submits it. In a batch node, geometry changes mark the sprite, and updateTransform later
 * writes corners in the batch node's space into both the quad and its atlas slot. Parents are
 * written before children, which read the parent's transform and hidden flag. Colour does not
 * wait: updateColor passes the quad to the atlas at once.
 */
#include "engine/2d/Sprite.h"

#include <cmath>
#include <utility>

#include "engine/base/CreateInitialised.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/base/Log.h"
#include "engine/gl/RenderStats.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/2d/TextureAtlas.h"
#include "engine/gl/TextureCache.h"

namespace eng {
namespace {

// Logs a null name as well as a failed load, so callers need only test the result for null.
Texture2D* textureOfFile(const char* file) {
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) log("Sprite: no texture from file %s", file ? file : "(null)");
    return texture;
}

// Texture sizes of 0 (an empty texture object) are taken as 1.
float texelDivisor(unsigned pixels) { return pixels ? float(pixels) : 1.0f; }

// Writes z too, unlike storeCorners, which leaves it as it is.
void setCorners(V3F_C4B_T2F_Quad& quad, const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr) {
    quad.bl.vertices = {bl.x, bl.y, 0.0f};
    quad.br.vertices = {br.x, br.y, 0.0f};
    quad.tl.vertices = {tl.x, tl.y, 0.0f};
    quad.tr.vertices = {tr.x, tr.y, 0.0f};
}

// x and y of the corners; z stays the 0 that every quad starts with.
inline void storeCorners(V3F_C4B_T2F_Quad& quad, float blx, float bly, float brx, float bry, float tlx, float tly,
                         float trx, float trY) {
    quad.bl.vertices.x = blx;
    quad.bl.vertices.y = bly;
    quad.br.vertices.x = brx;
    quad.br.vertices.y = bry;
    quad.tl.vertices.x = tlx;
    quad.tl.vertices.y = tly;
    quad.tr.vertices.x = trx;
    quad.tr.vertices.y = trY;
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const char* file) {
    return createInitialised<Sprite>([file](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::create(const char* file, const Rect& rect) {
    return createInitialised<Sprite>([file, &rect](Sprite& s) { return s.initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createInitialised<Sprite>([texture](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createInitialised<Sprite>([texture, &rect](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createInitialised<Sprite>([frame](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const char* name) {
    return createInitialised<Sprite>([name](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

// Only the texture is released: setBatchNode stores the batch node and its atlas without retaining
// them.
Sprite::~Sprite() {
    if (m_pTexture) m_pTexture->release();
}

// A null texture is never refused, so this gives an empty rectangle and the blend function for
// non-premultiplied colours.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture) {
    const Size size = texture ? texture->getContentSize() : Size();
    return initWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// The other init functions end up here. The texture is checked before anything is reset, so a
// refusal leaves the sprite as it was. Flips and offset are cleared before setTextureRect, which
// reads them.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (refusesTexture(texture)) return false;
    m_stQuad = V3F_C4B_T2F_Quad();
    m_bFlipX = m_bFlipY = false;
    m_stColor = Color3B();
    m_byOpacity = 255;
    m_pShaderProgram = nullptr;
    m_stOffsetPosition = m_stUnflippedOffsetPositionFromCenter = Vec2();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setTexture(texture);
    // setTexture returns early when the texture is the one already held, as with null on a new
    // sprite, so the blend function and opacity mode are reset here in that case too.
    applyTextureLook();
    setTextureRect(rect, rotated, rect.size);
    // The quad was replaced above and setTexture may have skipped its own update, so the colours
    // are filled in here.
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect())) return false;
    // The init above used the plain rectangle and a zero offset; this adds the frame's rotation,
    // offset and untrimmed size.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const char* name) {
    SpriteFrame* frame = name ? SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
    if (!frame) {
        log("Sprite: no sprite frame named %s", name ? name : "(null)");
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const char* file) {
    Texture2D* texture = textureOfFile(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const char* file, const Rect& rect) {
    Texture2D* texture = textureOfFile(file);
    return texture && initWithTexture(texture, rect);
}

// Null passes even in a batch node, and a sprite outside one may take whatever texture it is
// given.
bool Sprite::refusesTexture(const Texture2D* texture) const {
    if (!m_pBatchNode || !texture || texture == m_pBatchNode->getTexture()) return false;
    log("Sprite: refused texture %p: a sprite of a batch node shows the batch node's texture",
        static_cast<const void*>(texture));
    return true;
}

// A real change also overwrites the blend function and whatever setOpacityModifyRGB chose, because
// both follow the texture's alpha format. The colours are then rebuilt, since they depend on that
// mode.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_pTexture || refusesTexture(texture)) return;
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
    applyTextureLook();
    updateColor();
}

// Premultiplied colours already contain their alpha, so they need a blend function that does not
// multiply by it again.
BlendFunc Sprite::blendFuncForTexture(const Texture2D* texture) {
    return texture && texture->hasPremultipliedAlpha() ? kBlendFuncAlphaPremultiplied
                                                       : kBlendFuncAlphaNonPremultiplied;
}

BlendFunc Sprite::additiveBlendFuncForTexture(const Texture2D* texture) {
    return texture && texture->hasPremultipliedAlpha() ? kBlendFuncAdditivePremultiplied : kBlendFuncAdditive;
}

// Both values come from the same texture property and must change together: with premultiplied
// texels, the vertex colour has to carry the opacity in its red, green and blue as well.
void Sprite::applyTextureLook() {
    m_stBlendFunc = blendFuncForTexture(m_pTexture);
    m_bOpacityModifyRGB = m_pTexture && m_pTexture->hasPremultipliedAlpha();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The rectangle's size is the one shown upright, even when rotated is true. The rotated flag and
// the rectangle are stored first because the texture coordinates and corners are computed from
// them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    m_stRect = rect;
    setTextureCoords(rect);
    // The offset is measured between centres and becomes the lower left corner of the trimmed
    // part. An untrimmed width of 100, a rectangle width of 60 and an offset of 5 give 5 + 20 =
    // 25; flipped in x, it is -5 + 20 = 15.
    Vec2 relative = m_stUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relative.x = -relative.x;
    if (m_bFlipY) relative.y = -relative.y;
    m_stOffsetPosition = Vec2(relative.x + (untrimmedSize.width - rect.size.width) / 2.0f,
                              relative.y + (untrimmedSize.height - rect.size.height) / 2.0f);
    if (m_pBatchNode)
        markDirtyInBatch();
    else
        updateLocalVertices();
}

void Sprite::setTextureCoords(const Rect& rect) { applyTextureCoords(rect, false); }

void Sprite::applyTextureCoords(const Rect& rect, bool insetRows) {
    // In a batch node the atlas's texture is the one that counts. With no texture there is no size
    // to divide by, and the old coordinates stay.
    const Texture2D* texture = m_pBatchNode ? (m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr) : m_pTexture;
    if (!texture) return;
    const float wide = texelDivisor(texture->getPixelsWide());
    const float high = texelDivisor(texture->getPixelsHigh());
    // A rotated rectangle covers its height across the texture and its width down.
    const float across = m_bRectRotated ? rect.size.height : rect.size.width;
    const float down = m_bRectRotated ? rect.size.width : rect.size.height;
    // A rectangle at (32, 16) of 64 by 32 on a 256 by 128 texture gives l 0.125, right 0.375, t
    // 0.125 and bottom 0.375.
    float l = rect.origin.x / wide;
    float right = (rect.origin.x + across) / wide;
    float t = rect.origin.y / high;
    float bottom = (rect.origin.y + down) / high;
    // Moves the top and bottom edges half a texel inwards, to the centres of the first and last
    // rows, so that filtering does not mix in neighbouring rows. With origin y 16, down 32 and
    // high 128, t is 16.5 / 128 and bottom is 47.5 / 128. Columns keep their full width.
    if (insetRows) {
        t = (2.0f * rect.origin.y + 1.0f) / (2.0f * high);
        bottom = t + (2.0f * down - 2.0f) / (2.0f * high);
    }
    // Here the sprite's left to right runs down the texture and its bottom to top runs across it.
    // A flip in x therefore swaps the vertical coordinates, and a flip in y the horizontal ones.
    if (m_bRectRotated) {
        if (m_bFlipX) std::swap(t, bottom);
        if (m_bFlipY) std::swap(l, right);
        m_stQuad.bl.texCoords = {l, t};
        m_stQuad.br.texCoords = {l, bottom};
        m_stQuad.tl.texCoords = {right, t};
        m_stQuad.tr.texCoords = {right, bottom};
        return;
    }
    if (m_bFlipX) std::swap(l, right);
    if (m_bFlipY) std::swap(t, bottom);
    m_stQuad.bl.texCoords = {l, bottom};
    m_stQuad.br.texCoords = {right, bottom};
    m_stQuad.tl.texCoords = {l, t};
    m_stQuad.tr.texCoords = {right, t};
}

void Sprite::updateLocalVertices() { placeVertices(AffineTransform::identity(), false, nullptr); }

// Maps the corners of the trimmed rectangle through the transform and stores them in the sprite's
// quad and, if copy is not null, there too. The products are worked out once, as each is used by
// two corners.
void Sprite::placeVertices(const AffineTransform& transform, bool roundUp, V3F_C4B_T2F_Quad* copy) {
    const float a = transform.a, b = transform.b, c = transform.c, d = transform.d;
    const float tx = transform.tx, ty = transform.ty;
    const float x1 = m_stOffsetPosition.x;
    const float y1 = m_stOffsetPosition.y;
    const float x2 = x1 + m_stRect.size.width;
    const float y2 = y1 + m_stRect.size.height;
    const float ax1 = a * x1, bx1 = b * x1, ax2 = a * x2, bx2 = b * x2;
    const float cy1 = c * y1, dy1 = d * y1, cy2 = c * y2, dy2 = d * y2;
    // The pairs of x and y are in the order bottom left, bottom right, top left, top right, which
    // storeCorners expects.
    float corners[8] = {ax1 + cy1 + tx, bx1 + dy1 + ty, ax2 + cy1 + tx, bx2 + dy1 + ty,
                        ax1 + cy2 + tx, bx1 + dy2 + ty, ax2 + cy2 + tx, bx2 + dy2 + ty};
    if (roundUp)
        for (float& v : corners) v = std::ceil(v);
    for (V3F_C4B_T2F_Quad* quad : {&m_stQuad, copy})
        if (quad)
            storeCorners(*quad, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                         corners[7]);
}

// The offset and texture are set before the rectangle, because setTextureRect reads the offset and
// divides by the texture's size. A refused texture leaves the current frame whole.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame || refusesTexture(frame->getTexture())) return;
    m_stUnflippedOffsetPositionFromCenter = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_pTexture && frame->getRect() == m_stRect;
}

void Sprite::setFlipX(bool flipX) {
    if (flipX == m_bFlipX) return;
    m_bFlipX = flipX;
    // A flip changes both the texture coordinates and the offset of a trimmed frame, so the whole
    // rectangle is applied again, with the content size standing for the untrimmed size.
    setTextureRect(m_stRect, m_bRectRotated, getContentSize());
}

void Sprite::setFlipY(bool flipY) {
    if (flipY == m_bFlipY) return;
    m_bFlipY = flipY;
    setTextureRect(m_stRect, m_bRectRotated, getContentSize());
}

void Sprite::setColor(const Color3B& color) {
    m_stColor = color;
    updateColor();
}

void Sprite::setOpacity(uint8_t opacity) {
    m_byOpacity = opacity;
    updateColor();
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (modify == m_bOpacityModifyRGB) return;
    m_bOpacityModifyRGB = modify;
    updateColor();
}

// Works from the stored colour, which stays unmultiplied, so fading out and in again loses no
// precision.
void Sprite::updateColor() {
    Color4B color(m_stColor.r, m_stColor.g, m_stColor.b, m_byOpacity);
    if (m_bOpacityModifyRGB) {
        // The product is computed as int and cannot overflow: red 200 at opacity 128 gives 25600 /
        // 255, cut to 100.
        color.r = uint8_t(color.r * m_byOpacity / 255);
        color.g = uint8_t(color.g * m_byOpacity / 255);
        color.b = uint8_t(color.b * m_byOpacity / 255);
    }
    m_stQuad.bl.colors = m_stQuad.br.colors = m_stQuad.tl.colors = m_stQuad.tr.colors = color;
    // A stale index (the order is rebuilt before the next draw) is left alone.
    if (m_pBatchNode && m_pTextureAtlas && m_dwAtlasIndex < m_pTextureAtlas->getTotalQuads())
        m_pTextureAtlas->updateQuad(m_stQuad, m_dwAtlasIndex);
}

GLProgram* Sprite::getShaderProgram() const { return m_pShaderProgram ? m_pShaderProgram : defaultShaderProgram(); }

GLProgram* Sprite::defaultShaderProgram() {
    return GLProgramCache::getInstance()->programForKey(GLProgramCache::kPositionTextureColor);
}

void Sprite::setDirtyRecursively(bool dirty) {
    m_bRecursiveDirty = dirty;
    setDirty(dirty);
    // Children of a sprite in a batch node are sprites (addChild lets no other in).
    for (Node* child : getChildren())
        if (Sprite* sprite = child->asSprite()) sprite->setDirtyRecursively(dirty);
}

void Sprite::setRotation(float degrees) {
    Node::setRotation(degrees);
    markMovedInBatch();
}

void Sprite::setScaleX(float scale) {
    Node::setScaleX(scale);
    markMovedInBatch();
}

void Sprite::setScaleY(float scale) {
    Node::setScaleY(scale);
    markMovedInBatch();
}

void Sprite::setScale(float scale) {
    Node::setScale(scale);
    markMovedInBatch();
}

void Sprite::setAnchorPoint(const Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    markMovedInBatch();
}

void Sprite::setVisible(bool visible) {
    Node::setVisible(visible);
    markDirtyInBatch();
}

void Sprite::ignoreAnchorPointForPosition(bool ignore) {
    if (m_pBatchNode) {
        log("Sprite: ignoreAnchorPointForPosition is refused for a sprite of a batch node");
        return;
    }
    Node::ignoreAnchorPointForPosition(ignore);
}

void Sprite::addChild(Node* child, int zOrder, int tag) {
    if (m_pBatchNode && !m_pBatchNode->acceptsSprite(child)) return;
    Node::addChild(child, zOrder, tag);
    // Node::addChild may not have taken the child, so its parent is checked before the batch node
    // is told. The cast relies on acceptsSprite having let the child through.
    if (!m_pBatchNode || child->getParent() != this) return;
    m_pBatchNode->spriteTreeAdded(static_cast<Sprite*>(child));
    // Written without children, this sprite kept no transform for them.
    markDirtyInBatch();
}

void Sprite::removeChild(Node* child, bool cleanup) {
    // The batch node is told while the child is still attached. The parent test keeps out nodes
    // that belong elsewhere.
    if (m_pBatchNode && child && child->getParent() == this)
        m_pBatchNode->spriteTreeRemoved(static_cast<Sprite*>(child));
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    // This has to come before the base call, which empties the list being walked.
    if (m_pBatchNode)
        for (Node* child : getChildren()) m_pBatchNode->spriteTreeRemoved(static_cast<Sprite*>(child));
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int zOrder) {
    Node::reorderChild(child, zOrder);
    // The order of siblings decides the order of quads in the atlas, so the batch node has to sort
    // again.
    if (m_pBatchNode) m_pBatchNode->markOrderDirty();
}

void Sprite::draw() {
    if (m_pBatchNode) {
        log("Sprite::draw: a sprite of a batch node is drawn by its batch node");
        return;
    }
    const GLProgram* program = getShaderProgram();
    if (!program || !program->isLinked()) return;
    QuadRenderer::drawQuad(*program, m_pTexture ? m_pTexture->getName() : 0, m_stBlendFunc, m_stQuad);
    RenderStats::addUploadBytes(sizeof(m_stQuad));
}

// Joining takes over the batch node's atlas but sets no index. Leaving clears the index and the
// flags, which have a meaning only inside a batch.
void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    m_pBatchNode = batchNode;
    if (batchNode) {
        m_stTransformToBatch = AffineTransform::identity();
        m_pTextureAtlas = batchNode->getTextureAtlas();
        return;
    }
    m_pTextureAtlas = nullptr;
    m_dwAtlasIndex = kIndexNotInitialized;
    m_bDirty = m_bRecursiveDirty = m_bOnlyMoved = m_bShouldBeHidden = false;
    // The corners were last written in the batch node's space, and draw needs them in the sprite's
    // own.
    updateLocalVertices();
}

void Sprite::writeBatchQuad() {
    // Colours and texture coordinates go to the atlas first (unless only the
    // geometry changed and the atlas holds them); the corners are then stored
    // into both quads. The hook first, while nothing else is held in
    // registers across its call.
    const bool roundUp = roundsBatchVertices();
    // A quad below the total is within the capacity: a moved sprite's index
    // is checked once.
    V3F_C4B_T2F_Quad* slot = nullptr;
    // Without an atlas, or with an index outside its capacity, slot stays null and only the
    // sprite's own quad is written. With 10 quads in a capacity of 16, a merely moved sprite at
    // index 4 skips updateQuad, index 12 goes through it and index 20 gets no slot.
    if (TextureAtlas* atlas = m_pTextureAtlas) {
        const bool held = m_bOnlyMoved && m_dwAtlasIndex < atlas->getTotalQuads();
        if (held || m_dwAtlasIndex < atlas->getCapacity()) {
            if (!held) atlas->updateQuad(m_stQuad, m_dwAtlasIndex);
            slot = atlas->getQuads() + m_dwAtlasIndex;
        }
    }
    m_bRecursiveDirty = false;
    setDirty(false);
    // The batch node is no sprite: a parent sprite is one of the tree.
    const Sprite* parentSprite = getParent() == m_pBatchNode ? nullptr : static_cast<const Sprite*>(getParent());
    // The parent's flag already includes its own ancestors, so one look upwards is enough,
    // provided the parent was written first.
    m_bShouldBeHidden = !isVisible() || (parentSprite && parentSprite->m_bShouldBeHidden);
    // The transform is not brought up to date for a hidden sprite; its sprite children are hidden
    // with it and return here as well.
    if (m_bShouldBeHidden) return hideBatchQuad(slot);
    if (parentSprite || getRotation() != 0.0f) return writeNestedOrTurnedQuad(parentSprite, roundUp, slot);
    // An unturned child of the batch node, the common case, written out: this
    // runs for every moved sprite of every batch node every frame. The node's
    // transform without its rotation's cosine and sine (1 and 0), and the
    // corners of placeVertices without the terms that are 0 then, kept in
    // registers and stored once into each quad (a load of what was just
    // stored in other widths would wait for the stores to finish).
    const Vec2& anchor = getAnchorPointInPoints();
    // When the anchor is ignored, the position names the node's origin, so the anchor is added to
    // get the point that scaling leaves in place.
    const Vec2 pivot = isIgnoreAnchorPointForPosition() ? getPosition() + anchor : getPosition();
    const float a = getScaleX(), d = getScaleY();
    // Chosen so that the anchor lands on the pivot: with pivot 100, anchor 20 and scale 2, tx is
    // 60, and 2 * 20 + 60 is 100 again.
    const float tx = pivot.x - a * anchor.x, ty = pivot.y - d * anchor.y;
    // Only sprite children read the transform (addChild rewrites a sprite
    // that takes its first one).
    if (!getChildren().empty()) {
        AffineTransform& t = m_stTransformToBatch;
        t.a = a;
        t.b = 0.0f;
        t.c = 0.0f;
        t.d = d;
        t.tx = tx;
        t.ty = ty;
    }
    const float x1 = m_stOffsetPosition.x;
    const float y1 = m_stOffsetPosition.y;
    float left = a * x1 + tx, right = a * (x1 + m_stRect.size.width) + tx;
    float bottom = d * y1 + ty, top = d * (y1 + m_stRect.size.height) + ty;
    if (roundUp) {
        left = std::ceil(left);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        top = std::ceil(top);
    }
    storeCorners(m_stQuad, left, bottom, right, bottom, left, top, right, top);
    if (slot) storeCorners(*slot, left, bottom, right, bottom, left, top, right, top);
}

// Putting all corners on one point gives the quad no area, so it draws nothing while keeping its
// slot, and the indices of other sprites stay valid.
void Sprite::hideBatchQuad(V3F_C4B_T2F_Quad* slot) {
    setCorners(m_stQuad, Vec2(), Vec2(), Vec2(), Vec2());
    if (slot) setCorners(*slot, Vec2(), Vec2(), Vec2(), Vec2());
}

void Sprite::writeNestedOrTurnedQuad(const Sprite* parentSprite, bool roundUp, V3F_C4B_T2F_Quad* slot) {
    AffineTransform toBatch = nodeToParentTransform();
    // The sprite's own transform comes first and the parent's second, taking a point to the
    // parent's space and from there to the batch node's. The parent's stored transform must be
    // current.
    if (parentSprite) toBatch = toBatch.concat(parentSprite->m_stTransformToBatch);
    m_stTransformToBatch = toBatch;
    placeVertices(toBatch, roundUp, slot);
}

// Children are visited even when this sprite is unchanged, because one of them may have been
// marked alone. Writing this sprite before the recursion gives them an up-to-date transform and
// hidden flag.
void Sprite::updateTransform() {
    if (!m_pBatchNode) {
        log("Sprite::updateTransform: the sprite is in no batch node");
        return;
    }
    if (m_bDirty) writeBatchQuad();
    for (Node* child : getChildren()) static_cast<Sprite*>(child)->updateTransform();
}

}  // namespace eng
