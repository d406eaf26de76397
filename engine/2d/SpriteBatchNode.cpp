/*
 * Keeps a tree of sprites flattened into one atlas, so that one draw call shows them all. A
 * joining subtree is checked as a whole, then each sprite in it is pointed at this node, and the
 * order is marked stale. Drawing first rebuilds the stale order, which hands out atlas indices,
 * then lets dirty sprites rewrite their quads, and only then sends the atlas to GL. The sprite
 * count is kept apart from the descendants list because that list lags behind until the next
 * rebuild.
 */
#include "engine/2d/SpriteBatchNode.h"

#include <algorithm>

#include "engine/base/CreateInitialised.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLStateCache.h"
#include "engine/base/Log.h"
#include "engine/gl/MatrixStack.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TextureAtlas.h"
#include "engine/gl/TextureCache.h"

namespace eng {

// Every child of a batch node, and every child of a sprite in one, is a sprite:
// addChild lets nothing else in, so the walks below cast without checking.

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    return createInitialised<SpriteBatchNode>(
        [texture, capacity](SpriteBatchNode& node) { return node.initWithTexture(texture, capacity); });
}

SpriteBatchNode* SpriteBatchNode::create(const char* file, unsigned capacity) {
    return createInitialised<SpriteBatchNode>(
        [file, capacity](SpriteBatchNode& node) { return node.initWithFile(file, capacity); });
}

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode() {
    // Sprites that outlive the node (held elsewhere) must not point at it.
    for (Node* child : getChildren()) setBatchNodeOfTree(static_cast<Sprite*>(child), nullptr);
    if (m_pTextureAtlas) m_pTextureAtlas->release();
}

bool SpriteBatchNode::init() { return initWithTexture(nullptr, kDefaultCapacity); }

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    // The old atlas and children go before the new atlas is tried. When that fails, the node is
    // left without an atlas: it refuses children and draws nothing.
    releaseBatch();
    TextureAtlas* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity ? capacity : kDefaultCapacity)) {
        log("SpriteBatchNode: no atlas of %u quads", capacity);
        atlas->release();
        return false;
    }
    // The reference from new is kept here, so no retain is needed; releaseBatch or the destructor
    // gives it back.
    m_pTextureAtlas = atlas;
    m_stBlendFunc = Sprite::blendFuncForTexture(texture);
    m_pShaderProgram = nullptr;
    return true;
}

bool SpriteBatchNode::initWithFile(const char* file, unsigned capacity) {
    Texture2D* texture = file ? TextureCache::getInstance()->addImage(file) : nullptr;
    // Returning here leaves the present atlas and children as they were, since releaseBatch runs
    // only in initWithTexture.
    if (!texture) {
        log("SpriteBatchNode: no texture from file %s", file ? file : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

Texture2D* SpriteBatchNode::getTexture() const { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!m_pTextureAtlas) return;
    m_pTextureAtlas->setTexture(texture);
    m_stBlendFunc = Sprite::blendFuncForTexture(texture);
}

GLProgram* SpriteBatchNode::getShaderProgram() const {
    return m_pShaderProgram ? m_pShaderProgram : Sprite::defaultShaderProgram();
}

const std::vector<Sprite*>& SpriteBatchNode::getDescendants() {
    updateOrder();
    return m_aDescendants;
}

// Adds one to count for each matching sprite and stops at the first mismatch, so count is a full
// total only when the result is true. The caller sets it to 0 first.
bool SpriteBatchNode::isSpriteTreeOf(const Node* node, const Texture2D* texture, unsigned& count) {
    const Sprite* sprite = node->asSprite();
    if (!sprite || sprite->getTexture() != texture) return false;
    ++count;
    for (const Node* child : node->getChildren())
        if (!isSpriteTreeOf(child, texture, count)) return false;
    return true;
}

bool SpriteBatchNode::acceptsSprite(const Node* child) const {
    unsigned count = 0;
    if (!m_pTextureAtlas || !child) {
        log("SpriteBatchNode: refused child %p: %s", static_cast<const void*>(child),
            child ? "the batch node has no atlas" : "no child");
        return false;
    }
    if (!isSpriteTreeOf(child, m_pTextureAtlas->getTexture(), count)) {
        log("SpriteBatchNode: refused child %p: only sprites of the batch node's texture join it",
            static_cast<const void*>(child));
        return false;
    }
    // The whole subtree must fit, not just its root: a sprite with two sprite children needs three
    // free quads.
    if (m_dwSpriteCount + count > TextureAtlas::kMaxQuads) {
        log("SpriteBatchNode: refused child %p: %u sprites more would pass the atlas's %u quads",
            static_cast<const void*>(child), count, TextureAtlas::kMaxQuads);
        return false;
    }
    return true;
}

void SpriteBatchNode::setBatchNodeOfTree(Sprite* sprite, SpriteBatchNode* batchNode) {
    sprite->setBatchNode(batchNode);
    for (Node* child : sprite->getChildren()) setBatchNodeOfTree(static_cast<Sprite*>(child), batchNode);
}

void SpriteBatchNode::spriteTreeAdded(Sprite* sprite) {
    unsigned count = 0;
    // Used here only to count: passing the sprite's own texture makes the root match.
    isSpriteTreeOf(sprite, sprite->getTexture(), count);
    m_dwSpriteCount += count;
    setBatchNodeOfTree(sprite, this);
    sprite->setDirtyRecursively(true);
    m_bOrderDirty = true;
}

void SpriteBatchNode::spriteTreeRemoved(Sprite* sprite) {
    unsigned count = 0;
    isSpriteTreeOf(sprite, sprite->getTexture(), count);
    // The count is unsigned; the clamp stops it at 0 instead of letting it wrap to a huge value
    // that would make acceptsSprite refuse every sprite.
    m_dwSpriteCount -= std::min(count, m_dwSpriteCount);
    setBatchNodeOfTree(sprite, nullptr);
    m_bOrderDirty = true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (!acceptsSprite(child)) return;
    Node::addChild(child, zOrder, tag);
    // The parent is checked after the call, so the sprite is counted and hooked up only when it
    // really hangs under this node.
    if (child->getParent() == this) spriteTreeAdded(static_cast<Sprite*>(child));
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    // This must come before the removal, which clears the parent and may drop the last reference
    // to the child.
    if (child && child->getParent() == this) spriteTreeRemoved(static_cast<Sprite*>(child));
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) { letGoOfChildren(cleanup); }

void SpriteBatchNode::letGoOfChildren(bool cleanup) {
    // The children are still held at this point; once the node has removed them they may be gone.
    // The count and order are reset outright below, so there is no need to go through
    // spriteTreeRemoved for each child.
    for (Node* child : getChildren()) setBatchNodeOfTree(static_cast<Sprite*>(child), nullptr);
    m_aDescendants.clear();
    m_dwSpriteCount = 0;
    m_bOrderDirty = false;
    if (m_pTextureAtlas) m_pTextureAtlas->removeAllQuads();
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
    Node::reorderChild(child, zOrder);
    m_bOrderDirty = true;
}

void SpriteBatchNode::releaseBatch() {
    letGoOfChildren(false);
    if (m_pTextureAtlas) m_pTextureAtlas->release();
    m_pTextureAtlas = nullptr;
}

// Relies on the children being sorted by z, as the first loop stops at the first z that is not
// negative. Children with z -1, 0 and 2 give the order -1, the sprite itself, 0, 2.
void SpriteBatchNode::collectDescendants(Sprite* sprite) {
    const std::vector<Node*>& children = sprite->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collectDescendants(static_cast<Sprite*>(children[i]));
    m_aDescendants.push_back(sprite);
    for (; i < children.size(); ++i) collectDescendants(static_cast<Sprite*>(children[i]));
}

bool SpriteBatchNode::reserveQuads(unsigned count) {
    const unsigned capacity = m_pTextureAtlas->getCapacity();
    if (count <= capacity) return true;
    // Grows by about a third to avoid resizing for each new sprite: from 29, a need of 30 gives 30
    // * 4 / 3 = 40, while a need of 100 gives 100.
    const unsigned grown = std::min(TextureAtlas::kMaxQuads, std::max(count, (capacity + 1) * 4 / 3));
    if (m_pTextureAtlas->resizeCapacity(grown)) return true;
    log("SpriteBatchNode: the atlas cannot grow to %u quads", grown);
    return false;
}

void SpriteBatchNode::updateOrder() {
    if (!m_bOrderDirty || !m_pTextureAtlas) return;
    m_bOrderDirty = false;
    m_aDescendants.clear();
    for (Node* child : getChildren()) collectDescendants(static_cast<Sprite*>(child));
    reserveQuads(unsigned(m_aDescendants.size()));
    // Emptying first drops the tail of a longer old order: going from five sprites to three would
    // otherwise leave quads 3 and 4 to be drawn.
    m_pTextureAtlas->removeAllQuads();
    const unsigned capacity = m_pTextureAtlas->getCapacity();
    for (unsigned i = 0; i < m_aDescendants.size(); ++i) {
        m_aDescendants[i]->setAtlasIndex(i);
        // A clean sprite is not rewritten by updateTransform, so its last quad has to be copied to
        // its new index here. Dirty ones are overwritten later in the same draw.
        if (i < capacity) m_pTextureAtlas->updateQuad(m_aDescendants[i]->getQuad(), i);
    }
}

void SpriteBatchNode::updateChildrenTransforms() {
    // Only direct children are called; each one updates its own sprite children.
    for (Node* child : getChildren()) static_cast<Sprite*>(child)->updateTransform();
}

bool SpriteBatchNode::useShaderProgram() const {
    const GLProgram* program = getShaderProgram();
    if (!program || !program->isLinked()) return false;
    program->use();
    program->setUniformsForBuiltins();
    return true;
}

void SpriteBatchNode::drawAtlasQuads() const {
    if (!m_pTextureAtlas) return;
    GLStateCache::blendFunc(m_stBlendFunc.src, m_stBlendFunc.dst);
    m_pTextureAtlas->drawQuads();
}

void SpriteBatchNode::draw() {
    if (!m_pTextureAtlas) return;
    updateOrder();
    // The total is current only after updateOrder. Leaving before the transforms are updated keeps
    // the sprites dirty for a later draw.
    if (m_pTextureAtlas->getTotalQuads() == 0 || !useShaderProgram()) return;
    updateChildrenTransforms();
    drawAtlasQuads();
}

void SpriteBatchNode::visit() {
    if (!isVisible()) return;
    MatrixStack& stack = MatrixStack::modelView();
    stack.push();
    // The quads are in this node's space, so its transform must be on the stack before drawing;
    // the pop restores the parent's matrix for the siblings.
    transform();
    draw();
    stack.pop();
}

}  // namespace eng
