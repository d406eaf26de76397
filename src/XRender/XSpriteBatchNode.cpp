/*
 * Draws many sprites from one texture and builds them from queued records once a background load
 * delivers that texture. initWithFile sets up the atlas and requests the file, AddChildInfo fills
 * the queue, and ResHandle leads to Deliver, which turns the records into child sprites. The node
 * remembers the last opacity and colour it passed on and compares new sets with these, not with
 * the children. Clean-up waits for a delivery still due; CleanupNow then empties node and queue
 * before the pool takes the node back.
 */
#include "XRender/XSpriteBatchNode.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XGLProgram.h"
#include "XRender/XImageRes.h"
#include "XRender/XPoolCreate.h"
#include "XRender/XSprite.h"
#include "XRender/XTexture2D.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/Texture2D.h"
#include "engine/2d/TextureAtlas.h"

XSpriteBatchNode::XSpriteBatchNode() {
    XMemLog::m_dwNew += sizeof(XSpriteBatchNode);
    // Gives a node built outside the pool the same starting state as a pooled one. A virtual call
    // inside a constructor runs this class's own version.
    OnCreate();
}

// Records still queued at exit are not given back: their pool may be gone.
XSpriteBatchNode::~XSpriteBatchNode() { XMemLog::m_dwNew -= sizeof(XSpriteBatchNode); }

XSpriteBatchNode* XSpriteBatchNode::create(const char* path, unsigned capacity) {
    return XPoolCreate<XSpriteBatchNode>([&](XSpriteBatchNode& n) { return n.initWithFile(path, capacity); });
}

XSpriteBatchNode* XSpriteBatchNode::createWithTexture(eng::Texture2D* texture, unsigned capacity) {
    return XPoolCreate<XSpriteBatchNode>([&](XSpriteBatchNode& n) {
        if (!n.initWithTexture(texture, capacity)) return false;
        // No file is on its way here, so records queued with AddChildInfo wait for a later file
        // request or are dropped by the clean-up.
        n.m_byLoaded = 1;
        return true;
    });
}

bool XSpriteBatchNode::initWithFile(const char* path, unsigned capacity) {
    try {
        // The atlas first: once the request is accepted a completion is due to
        // this node, so nothing may fail after it.
        XTexture2D* texture = nullptr;
        if (initWithTexture(nullptr, capacity))
            texture = XImageRes::Request(this, xevent_selector(XSpriteBatchNode::ResHandle), path);
        if (!texture) {
            XDirector::DebugLog("[ERROR]XSpriteBatchNode::initWithFile %s failed!", path ? path : "");
            return false;
        }
        // The node takes the texture while it is still empty, so Deliver has only the children
        // left to make.
        setTexture(texture);
        LoadRequested();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSpriteBatchNode::AddChildInfo(bool flipX, float x, float y, const eng::Rect& rect) {
    try {
        XSBNChildInfo* record = XMemPool<XSBNChildInfo>::TakeFromPool();
        // With no record to be had the child is left out without a log entry, and the caller is
        // not told.
        if (!record) return;
        record->m_byFlipX = flipX ? 255 : 0;
        record->m_fX = x;
        record->m_fY = y;
        record->m_stRect = rect;
        // From here the queue holds the record until Deliver or DropQueue gives it back to the
        // record pool.
        m_lstChildInfo.AddObj(record);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Read when a delivery makes children; those already in the node keep their scale.
void XSpriteBatchNode::setChildrenScaleY(float y) { m_fChildScaleY = y; }

void XSpriteBatchNode::setAntiAliasTexParameters() {
    try {
        if (eng::Texture2D* texture = getTexture()) texture->setAntiAliasTexParameters();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::ResHandle(long index) {
    try {
        OnDelivery(index);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::DeliveryFailed() {
    OnRelease();
    XDirector::DebugLog("[ERROR]XSpriteBatchNode::ResHandle load res failed.");
}

bool XSpriteBatchNode::Deliver(long index) {
    eng::Texture2D* texture = XImageRes::Delivered(index, m_byAntiAlias);
    // A failed load returns before the queue is touched; its records stay until CleanupNow drops
    // them.
    if (!texture) return false;
    // Counts the children made, not the records read: if the second of three records fails, the
    // other two get tags 0 and 1.
    int tag = 0;
    while (XSBNChildInfo* record = m_lstChildInfo.m_pHead) {
        // Unlinked before use, since the loop reads the head again each round and ends when the
        // list is empty.
        m_lstChildInfo.DelObj(record);
        if (AddQueuedChild(texture, *record, tag))
            ++tag;
        else
            XDirector::DebugLog("XSprite::createWithTexture failed!");
        XMemPool<XSBNChildInfo>::ReleaseToPool(record, __FILE__, __LINE__);
    }
    m_lstChildInfo.Reset();
    // The child sprites have a readiness of their own, so the node itself can turn ready last.
    m_byLoaded = 1;
    return true;
}

bool XSpriteBatchNode::AddQueuedChild(eng::Texture2D* texture, const XSBNChildInfo& record, int tag) {
    XSprite* sprite = XSprite::createWithTexture(texture, record.m_stRect, m_byAntiAlias);
    if (!sprite) return false;
    // Made from an existing texture, the sprite is ready at once; one still waiting for its file
    // would drop the flip, position and opacity sets below.
    if (record.m_byFlipX) sprite->setFlipX(true);
    // The record's position is meant for a corner of the child, while a pooled sprite starts out
    // anchored at its centre.
    sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    sprite->setPosition(eng::Vec2(record.m_fX, record.m_fY));
    sprite->setScaleY(m_fChildScaleY);
    // An opacity set while the file loaded holds for the children it brings.
    sprite->setOpacity(m_byOpacity);
    addChild(sprite, sprite->getZOrder(), tag);
    return true;
}

void XSpriteBatchNode::DropQueue() {
    while (XSBNChildInfo* record = m_lstChildInfo.m_pHead) {
        m_lstChildInfo.DelObj(record);
        XMemPool<XSBNChildInfo>::ReleaseToPool(record, __FILE__, __LINE__);
    }
    m_lstChildInfo.Reset();
}

void XSpriteBatchNode::setPosition(const eng::Vec2& position) {
    try {
        if (position == getPosition()) return;
        eng::SpriteBatchNode::setPosition(position);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::setPosition(float x, float y) { setPosition(eng::Vec2(x, y)); }

// The field is a divisor: 50 doubles a set of 1.5 to 3, and 200 halves it to 0.75. 0 turns the
// scaling off and so never reaches the division.
float XSpriteBatchNode::ScaleFor(float value) const {
    return m_byScaleDiv ? float(value * (100.0 / m_byScaleDiv)) : value;
}

template <class Step>
void XSpriteBatchNode::ForEachSprite(Step step) {
    // Batch nodes take sprites only.
    for (eng::Node* child : getChildren()) step(*static_cast<eng::Sprite*>(child));
}

void XSpriteBatchNode::setOpacity(uint8_t opacity) {
    try {
        // An equal value ends here without a look at the children, so a child added later with
        // another opacity keeps it until a different value is set.
        if (opacity == m_byOpacity) return;
        m_byOpacity = opacity;
        ForEachSprite([&](eng::Sprite& sprite) { sprite.setOpacity(opacity); });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::setColor(const eng::Color3B& color) {
    try {
        if (!m_byLoaded) return;
        // m_byForceColor is the way to pass the current colour on to children added since the last
        // change.
        if (color == m_stColor && !m_byForceColor) return;
        m_stColor = color;
        ForEachSprite([&](eng::Sprite& sprite) { sprite.setColor(color); });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::visit() {
    try {
        // Skipping the visit leaves out the children as well as the node's own draw.
        if (!m_byLoaded) return;
        eng::SpriteBatchNode::visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::draw() {
    try {
        updateOrder();
        const eng::TextureAtlas* atlas = getTextureAtlas();
        // A node without quads returns before the one-draw program is used, so that program stays
        // set for the next draw that has some.
        if (!atlas || !atlas->getTotalQuads()) return;
        useShaderProgram();
        // Comes after useShaderProgram so that it replaces the node's own program, and is cleared
        // so that the following draw uses the node's own again.
        if (m_pDrawProgram) m_pDrawProgram->UseForDraw();
        m_pDrawProgram = nullptr;
        updateChildrenTransforms();
        drawAtlasQuads();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in the pool
        // The loader holds this node as the target of its completion, so the node must not go back
        // to the pool before that has arrived.
        if (!CleanupWaits()) CleanupNow();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSpriteBatchNode::CleanupNow() {
    m_byLoaded = 0;
    // The children's clean-up returns the pooled sprites to their pool.
    eng::SpriteBatchNode::cleanup();
    // False, because the children have just been cleaned up and pooled ones may already be back in
    // their pool; whatever is left is only unlinked.
    removeAllChildrenWithCleanup(false);
    removeFromParentAndCleanup(false);
    // Records queued after the delivery, or left by a failed one, would
    // otherwise never go back.
    DropQueue();
    if (!m_pMemPoolData) return;
    XSpriteBatchNode* self = this;
    // Nothing may touch the node after this, as the pool can hand it out again.
    ReleaseToPool(self, __FILE__, __LINE__);
}

void XSpriteBatchNode::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XSpriteBatchNode::OnException]\n%s(%d) : %s", file, line, text);
}

// Serves the constructor as well as each reuse. The queue is not reset here: CleanupNow has to
// leave it empty.
bool XSpriteBatchNode::OnCreate() {
    try {
        m_pDrawProgram = nullptr;
        m_byOpacity = 255;
        m_stColor = eng::Color3B(255, 255, 255);
        m_byLoaded = 1;
        m_byDelayCleanup = 0;
        m_byScaleDiv = 0;
        m_fChildScaleY = 1.0f;
        m_byAntiAlias = 0;
        m_byForceColor = 0;
        m_byPending = 0;
        // Each pair sets another value first: the setters skip an unchanged one.
        eng::SpriteBatchNode::setPosition(eng::Vec2(1.0f, 1.0f));
        eng::SpriteBatchNode::setPosition(eng::Vec2(0.0f, 0.0f));
        eng::SpriteBatchNode::setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        eng::SpriteBatchNode::setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        SetEngineScale(0.5f);
        SetEngineScale(1.0f);
        eng::SpriteBatchNode::setRotation(1.0f);
        eng::SpriteBatchNode::setRotation(0.0f);
        setOpacity(0);
        setOpacity(255);
        // A reused node shows and sorts like a new one.
        eng::SpriteBatchNode::setVisible(true);
        setZOrder(0);
        setTag(kTagInvalid);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Also runs after a failed delivery; it leaves the queued records alone.
void XSpriteBatchNode::OnRelease() {
    try {
        releaseBatch();
    } catch (...) {
        X_LOG_CATCH();
    }
}
