#pragma once
// The engine's sprite batch node: one texture, one texture atlas, and sprites of
// that texture as its children, all drawn with one draw call.
//
// Children must be sprites whose texture is the batch node's texture (the same
// object); anything else is refused with a log line, and so is a sprite that
// would take the atlas past TextureAtlas::kMaxQuads. Sprites may have sprite
// children of their own (the same rule holds for them). Every sprite of the
// tree has one quad in the atlas; the atlas index follows the drawing order of
// a visit (by z, then arrival; a sprite's children with z < 0 before it, the
// others after). The batch node keeps these sprites, the descendants, in that
// order; after children are added, removed or reordered the order and the atlas
// are rebuilt once, before the next use (visit, draw, getDescendants). The atlas
// grows as needed.
//
// Visiting a batch node never visits its children: it applies its own transform
// and draws. Drawing: every child sprite updates its quad when dirty (see
// Sprite::updateTransform), then the program and the blend function are set and
// the atlas draws all quads in one call. The blend function follows the texture
// as a sprite's does; setBlendFunc overrides it.
//
// Derived batch nodes (the game's pooled batch node) override the
// initialisations, addChild/removeChild, visit and draw, and build their draw
// from the protected steps. GL thread only.
#include <vector>

#include "engine/2d/Node.h"
#include "engine/gl/VertexTypes.h"

namespace eng {

class GLProgram;
class Sprite;
class Texture2D;
class TextureAtlas;

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    // Initialised, autoreleased batch nodes; null when the initialisation fails.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    // The image file through the texture cache.
    static SpriteBatchNode* create(const char* file, unsigned capacity = kDefaultCapacity);

    SpriteBatchNode();
    // Lets go of the children and the atlas.
    ~SpriteBatchNode() override;

    // Without a texture: initWithTexture(NULL, kDefaultCapacity).
    bool init() override;
    // A new atlas of the texture (NULL allowed: nothing can join or draw until
    // the atlas has one; an empty texture object that is filled later is fine)
    // with room for `capacity` quads (0 is taken as the default). The blend
    // function follows the texture; the program is the engine's textured one.
    // False (logged) when the atlas cannot be made. Children held before are let
    // go first.
    virtual bool initWithTexture(Texture2D* texture, unsigned capacity);
    // The file's texture from the texture cache; false (logged) without one.
    virtual bool initWithFile(const char* file, unsigned capacity);

    // NULL after releaseBatch() until the next initialisation.
    TextureAtlas* getTextureAtlas() const { return m_pTextureAtlas; }
    // The atlas's texture; NULL without atlas.
    Texture2D* getTexture() const;
    // The atlas takes the texture; the blend function follows it.
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blendFunc) { m_stBlendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return m_stBlendFunc; }
    // Not owned; NULL: the engine's textured program (Sprite::getShaderProgram).
    void setShaderProgram(GLProgram* program) { m_pShaderProgram = program; }
    GLProgram* getShaderProgram() const;

    // Every sprite of the tree in atlas order (rebuilt first when stale).
    const std::vector<Sprite*>& getDescendants();

    // Children (see above). A child refused is left as it was.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    // The sprite and its sprites leave the atlas (their quads go back to node
    // space) before the node's removal, so a clean-up finds them let go.
    void removeChild(Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int zOrder) override;

    // Own transform and draw, never the children's visit.
    void visit() override;
    void draw() override;

    // Lets go of every child (without clean-up), empties and releases the atlas
    // and forgets the descendants: the node must be initialised again before it
    // takes children or draws. The pooled batch node's take-back runs this.
    void releaseBatch();

    // Hooks of the sprites of the tree.
    // Whether `child` may join the tree (a sprite of this texture, with room in
    // the atlas); logs why not.
    bool acceptsSprite(const Node* child) const;
    // A sprite (with its sprite children) joined the tree: they take this batch
    // node and are dirty; the order is rebuilt before the next use.
    void spriteTreeAdded(Sprite* sprite);
    // A sprite (with its sprite children) leaves the tree.
    void spriteTreeRemoved(Sprite* sprite);
    // A sprite of the tree changed its z.
    void markOrderDirty() { m_bOrderDirty = true; }

protected:
    // Steps of draw(), for derived draws.
    // Rebuilds descendants, atlas indices and atlas quads when the order is stale.
    void updateOrder();
    // Every child sprite writes its quad when dirty (children-array order).
    void updateChildrenTransforms();
    // The node's program made current with its built-in uniforms; false (nothing
    // done) when it is not linked.
    bool useShaderProgram() const;
    // Blend function, then all quads of the atlas in one draw call.
    void drawAtlasQuads() const;

private:
    // Appends the sprite and its sprite children in visit order.
    void collectDescendants(Sprite* sprite);
    // Grows the atlas to hold `count` quads; false (logged) when it cannot.
    bool reserveQuads(unsigned count);
    // Whether the subtree holds sprites of the texture only; counts them.
    static bool isSpriteTreeOf(const Node* node, const Texture2D* texture, unsigned& count);
    // Sets the batch node on the sprite and every sprite below it.
    static void setBatchNodeOfTree(Sprite* sprite, SpriteBatchNode* batchNode);
    void letGoOfChildren(bool cleanup);

    TextureAtlas* m_pTextureAtlas = nullptr;  // retained
    std::vector<Sprite*> m_aDescendants;       // not retained: the tree holds them
    BlendFunc m_stBlendFunc = kBlendFuncAlphaNonPremultiplied;
    GLProgram* m_pShaderProgram = nullptr;     // not owned
    unsigned m_dwSpriteCount = 0;              // sprites of the tree
    bool m_bOrderDirty = false;
};

}  // namespace eng
