#pragma once
// The engine's sprite: a node that shows a rectangle of a texture as one quad.
//
// Geometry. The texture rectangle (in points, which are the texture's pixels:
// this engine has no content scale) is the part of the texture shown; a rotated
// rectangle is stored turned a quarter clockwise in the texture (it covers
// rect.size.height x rect.size.width pixels there, see SpriteFrame). The content
// size is the untrimmed size; the quad covers the rectangle's size, placed at
// the offset position: the untrimmed offset from the centre (flipped with the
// sprite) plus half the difference between content size and rectangle. The
// anchor point starts at (0.5, 0.5).
//
// Look. Flips mirror the texture coordinates (the quad stays in place). The
// vertex colour is the colour with the opacity as alpha; with opacity-modify-RGB
// the colour is also multiplied by the opacity, as premultiplied texels are.
// Both the blend function and opacity-modify-RGB follow the texture: with
// premultiplied alpha (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) and on, otherwise
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) and off; setBlendFunc and
// setOpacityModifyRGB override them until the next texture change. Without a
// program of its own the sprite draws with the engine's textured program.
//
// Alone, a sprite hands its quad (in node space) to the quad renderer, which
// draws runs of quads of one program, texture and blend function in one draw
// call. Inside a
// batch node (SpriteBatchNode, or a sprite that is in one) it draws nothing
// itself: its quad, transformed into the batch node's space, lives in the batch
// node's atlas at its atlas index, and the batch node draws all quads at once.
// Every change of geometry, look or visibility marks the sprite dirty (and its
// sprite children, whose transform hangs on it); the batch node's draw runs
// updateTransform on its children, which rewrites the dirty quads. Children of
// a sprite in a batch node must be sprites of the batch node's texture.
//
// Derived sprites (the game's pooled sprite) override the virtual operations:
// the initialisations, draw, texture and texture-rectangle setting, the
// texture-coordinate computation, the batch-node hooks (setBatchNode,
// updateTransform), the setters of geometry and look. The state below
// is theirs to read; setters keep it consistent. GL thread only.
#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

namespace eng {

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

class Sprite : public Node {
public:
    // The atlas index of a sprite that sits in no batch node.
    static constexpr unsigned kIndexNotInitialized = 0xFFFFFFFFu;

    // Initialised, autoreleased sprites; null when the initialisation fails.
    static Sprite* create();
    // The whole image file, through the texture cache.
    static Sprite* create(const char* file);
    static Sprite* create(const char* file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of the sprite-frame cache; null (logged) when it has none.
    static Sprite* createWithSpriteFrameName(const char* name);

    Sprite();
    // Releases the texture.
    ~Sprite() override;

    // No texture, an empty rectangle.
    bool init() override;
    // The texture's whole content; a NULL texture gives an empty sprite.
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    // The initialisation every other one ends in: resets the look (white, opaque,
    // unflipped, blend and opacity-modify-RGB for the texture), the anchor point
    // (0.5, 0.5), the offsets and the program, takes the texture and applies the
    // rectangle. The sprite may be initialised again; inside a batch node it
    // stays there and only the batch node's texture is taken (another: false,
    // logged, nothing changed). True otherwise.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    // The frame's texture, rectangle, rotation, offset and original size; false
    // for a NULL frame.
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    // False (logged) when the sprite-frame cache has no such frame.
    bool initWithSpriteFrameName(const char* name);
    // The whole image (or the rectangle of it) through the texture cache; false
    // (logged) when the file gives no texture.
    virtual bool initWithFile(const char* file);
    virtual bool initWithFile(const char* file, const Rect& rect);

    // Texture. Retains the new one and releases the old. Inside a batch node
    // only the batch node's texture (or none, to let go of it) is taken; any
    // other is refused with a log line. A changed texture sets the blend function
    // for it.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_pTexture; }
    // Unrotated, untrimmed: the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    // Content size = untrimmedSize; vertices and texture coordinates follow.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_stRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    // Where the quad's lower-left corner lies in node space.
    const Vec2& getOffsetPosition() const { return m_stOffsetPosition; }
    // The frame's offset from the centre, as set (before flips).
    const Vec2& getUnflippedOffsetPositionFromCenter() const { return m_stUnflippedOffsetPositionFromCenter; }
    // Shows a frame: its texture (when different), offset and rectangle.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // Whether the sprite shows this frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Look.
    virtual void setFlipX(bool flipX);
    virtual void setFlipY(bool flipY);
    bool isFlipX() const { return m_bFlipX; }
    bool isFlipY() const { return m_bFlipY; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_stColor; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_byOpacity; }
    virtual void setOpacityModifyRGB(bool modify);
    bool isOpacityModifyRGB() const { return m_bOpacityModifyRGB; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_stBlendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return m_stBlendFunc; }
    // The blend function that suits a texture (straight alpha without one).
    static BlendFunc blendFuncForTexture(const Texture2D* texture);
    // The additive blend function that suits a texture (straight alpha without one).
    static BlendFunc additiveBlendFuncForTexture(const Texture2D* texture);
    // Not owned (programs live in the program cache or with their owner); NULL
    // goes back to the engine's textured program.
    void setShaderProgram(GLProgram* program) { m_pShaderProgram = program; }
    // The program set, else the engine's textured program (looked up now, so
    // that nodes made before a GL context exists draw once one does).
    GLProgram* getShaderProgram() const;
    // The engine's textured program (position, texture coordinates, colour).
    static GLProgram* defaultShaderProgram();

    // Geometry and visibility: the node's, and dirty inside a batch node.
    using Node::setPosition;
    // Inline: pooled sprites move every frame through it. An equal position
    // leaves the quad clean.
    void setPosition(const Vec2& position) override {
        if (position == getPosition()) return;
        Node::setPosition(position);
        markMovedInBatch();
    }
    void setRotation(float degrees) override;
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void setVisible(bool visible) override;
    // Refused (logged) inside a batch node, whose quads assume the anchor.
    void ignoreAnchorPointForPosition(bool ignore) override;

    // Children. Inside a batch node a child must be a sprite of the batch node's
    // texture (anything else is refused with a log line) and joins the batch
    // node's quads; a child removed leaves them.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;

    // The quad in node space, through the quad renderer. Inside a batch
    // node nothing is drawn (logged: the batch node draws its sprites).
    void draw() override;
    Sprite* asSprite() override { return this; }

    // Batch-node hooks. The batch node sets itself (and its atlas) on the
    // sprites it takes and null on those it lets go; a sprite let go gets its
    // quad back in node space and atlas index kIndexNotInitialized.
    virtual void setBatchNode(SpriteBatchNode* batchNode);
    SpriteBatchNode* getBatchNode() const { return m_pBatchNode; }
    TextureAtlas* getTextureAtlas() const { return m_pTextureAtlas; }
    void setTextureAtlas(TextureAtlas* atlas) { m_pTextureAtlas = atlas; }
    unsigned getAtlasIndex() const { return m_dwAtlasIndex; }
    // The quad at the new index is not this sprite's: the next write is whole.
    void setAtlasIndex(unsigned index) {
        m_dwAtlasIndex = index;
        m_bOnlyMoved = false;
    }
    bool isDirty() const { return m_bDirty; }
    // Whatever made the sprite dirty, the next write is of the whole quad
    // (markMovedInBatch narrows it to the corners afterwards). Not a hook:
    // every moved sprite of a batch goes through it twice a frame.
    void setDirty(bool dirty) {
        m_bDirty = dirty;
        m_bOnlyMoved = false;
    }
    // This sprite and every sprite below it.
    void setDirtyRecursively(bool dirty);
    // Inside a batch node: when dirty, the quad in the batch node's space is
    // computed (all corners at 0 for a sprite that is invisible or under a
    // hidden sprite; rounded up when roundsBatchVertices) and written to the
    // atlas at the atlas index; then the sprite children update theirs. Outside a
    // batch node: nothing (logged).
    virtual void updateTransform();
    // Node space alone, batch space inside a batch node.
    const V3F_C4B_T2F_Quad& getQuad() const { return m_stQuad; }

protected:
    // The texture coordinates of the rectangle (points) on the texture: the
    // batch node's atlas texture inside a batch node, else the sprite's own;
    // none: nothing. Flips exchange the coordinates (rotated rectangles
    // exchange the other axis).
    virtual void setTextureCoords(const Rect& rect);
    // The same, with the rows inset by half a texel when asked (smoothed
    // sprites: linear filtering then takes nothing of the rows beside).
    void applyTextureCoords(const Rect& rect, bool insetRows);
    // Whether the corners of the batch quad are rounded up to whole units.
    virtual bool roundsBatchVertices() const { return false; }
    // The quad's vertices from the offset position and the rectangle's size
    // (node space; inside a batch node updateTransform places them).
    void updateLocalVertices();
    // The four vertex colours from colour, opacity and opacity-modify-RGB;
    // written to the atlas inside a batch node.
    void updateColor();
    // A change inside a batch node: this sprite (and, when it has sprite
    // children, every sprite below it) needs its quad rewritten.
    void markDirtyInBatch() {
        if (!m_pBatchNode) return;
        // Marked with its sprites already; the next write is whole all the same.
        if (m_bRecursiveDirty) {
            m_bOnlyMoved = false;
            return;
        }
        if (getChildren().empty())
            setDirty(true);
        else
            setDirtyRecursively(true);
    }
    // The same for a change of geometry alone (position, scale, rotation,
    // anchor): when nothing else is pending, the next write to the atlas
    // stores the corners only, the colours and texture coordinates there
    // being the sprite's already.
    void markMovedInBatch() {
        const bool onlyMoved = !m_bDirty || m_bOnlyMoved;
        markDirtyInBatch();
        m_bOnlyMoved = onlyMoved && m_bDirty;
    }

    // What a batch node's draw reads of a moved sprite first, next to the
    // node's geometry: every moved sprite of a batch is walked twice a frame.
    SpriteBatchNode* m_pBatchNode = nullptr;  // not retained: it owns the sprite through the tree
    TextureAtlas* m_pTextureAtlas = nullptr;  // the batch node's
    unsigned m_dwAtlasIndex = kIndexNotInitialized;
    bool m_bDirty = false;           // quad to be rewritten into the atlas
    bool m_bRecursiveDirty = false;  // and the children's
    bool m_bOnlyMoved = false;       // dirty by geometry alone: the atlas holds the rest
    bool m_bShouldBeHidden = false;  // invisible in the batch (own or an ancestor's flag)
    Rect m_stRect;                           // texture rectangle, points
    bool m_bRectRotated = false;
    Vec2 m_stOffsetPosition;                 // quad's lower-left corner, node space
    V3F_C4B_T2F_Quad m_stQuad;               // node space alone, batch space in a batch node
    AffineTransform m_stTransformToBatch;

    Texture2D* m_pTexture = nullptr;         // retained
    Vec2 m_stUnflippedOffsetPositionFromCenter;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    Color3B m_stColor;
    uint8_t m_byOpacity = 255;
    bool m_bOpacityModifyRGB = false;
    BlendFunc m_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
    GLProgram* m_pShaderProgram = nullptr;   // not owned; NULL: the default

private:
    // Inside a batch node a texture other than the batch node's is refused
    // (logged); true then.
    bool refusesTexture(const Texture2D* texture) const;
    // Blend function and opacity-modify-RGB for the texture.
    void applyTextureLook();
    // The dirty quad in the batch node's space, into the atlas too, through
    // the transform to the batch node (the node-to-parent one, after the
    // parent sprite's), which is kept for the sprite children.
    void writeBatchQuad();
    // Its steps away from the common case (kept out of it: its registers).
    // All corners at 0 in both quads (`slot` may be null).
    void hideBatchQuad(V3F_C4B_T2F_Quad* slot);
    // Through the node's transform after the parent sprite's (when any).
    void writeNestedOrTurnedQuad(const Sprite* parentSprite, bool roundUp, V3F_C4B_T2F_Quad* slot);
    // The quad's corners: the rectangle's size at the offset position, through
    // the transform, rounded up when asked; also into `copy` when given.
    void placeVertices(const AffineTransform& transform, bool roundUp, V3F_C4B_T2F_Quad* copy);
};

}  // namespace eng
