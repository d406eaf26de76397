#pragma once
// The engine's batch node (one texture, one draw call for all its sprites),
// pooled (256 per block) and able to load its texture file in the background.
// Children asked for before the texture exists are queued as XSBNChildInfo
// records and become pooled sprites when the loader delivers the texture, in
// request order, tagged 0, 1, 2, ...
//
// While the file loads the node is not visited, colour sets are ignored and a
// clean-up only marks itself for after the delivery; opacity, position and
// scale sets apply. Opacity and colour reach the children only when they
// change (m_byForceColor passes an unchanged colour on too). Every scale set is
// multiplied by 100 / m_byScaleDiv unless that is 0.
//
// A node is let go by cleanup(), which returns its child sprites and itself to
// their pools; engine reference counting never destroys it. GL thread only.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XBase/XSinglyLink.h"
#include "XRender/XLoadWait.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XSBNChildInfo.h"
#include "XRender/XScaledNode.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/base/Types.h"

namespace eng {
class Texture2D;
}  // namespace eng
class XGLProgram;

class XSpriteBatchNode;
template <>
struct XMemPoolBlock<XSpriteBatchNode> {
    static constexpr uint16_t value = 256;
};

class XSpriteBatchNode : public XEventObj,
                         public XScaledNode<eng::SpriteBatchNode>,
                         public XMemPool<XSpriteBatchNode>,
                         public XLoadWait {
public:
    // Pooled nodes; null, with the object back in its pool, on failure.
    // The file (png, jpg, jpeg) loaded in the background.
    static XSpriteBatchNode* create(const char* path, unsigned capacity);
    static XSpriteBatchNode* createWithTexture(eng::Texture2D* texture, unsigned capacity);

    XSpriteBatchNode();
    ~XSpriteBatchNode() override;

    // Requests the file from the loader and takes its (still empty) texture;
    // the node then waits for ResHandle. False, logged, for another kind of
    // name or a refused request.
    bool initWithFile(const char* path, unsigned capacity) override;

    // Queues a child for the next delivery (dropped when the record pool has
    // none).
    void AddChildInfo(bool flipX, float x, float y, const eng::Rect& rect);
    // The vertical scale of the children a delivery makes.
    virtual void setChildrenScaleY(float y);
    // Linear filtering on the atlas texture.
    virtual void setAntiAliasTexParameters();

    // The loader's completion (GL thread) with the resource's slot.
    void ResHandle(long index);

    using eng::SpriteBatchNode::setPosition;
    void setPosition(const eng::Vec2& position) override;
    virtual void setPosition(float x, float y);
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_byOpacity; }
    virtual void setColor(const eng::Color3B& color);

    void visit() override;
    void draw() override;
    // Ready: cleans the children up (back to their pools), lets them and the
    // parent go and returns to the pool. Loading: only marks the clean-up for
    // after the delivery.
    void cleanup() override;

    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    uint8_t GetOpacity() const { return m_byOpacity; }
    const eng::Color3B& GetColor() const { return m_stColor; }
    uint32_t GetQueuedChildren() const { return m_lstChildInfo.m_dwCount; }

    XGLProgram* m_pDrawProgram = nullptr;  // for the next draw only
    uint8_t m_byScaleDiv = 0;      // scale sets times 100 / this; 0: as given
    float m_fChildScaleY = 1.0f;   // vertical scale of the children a delivery makes
    uint8_t m_byAntiAlias = 0;     // linear filtering, also given to the children made
    uint8_t m_byForceColor = 0;    // colour sets reach the children even unchanged

protected:
    float ScaleFor(float value) const override;
    bool Deliver(long index) override;
    void DeliveryFailed() override;
    // Cleans the children up (back to their pools), lets them, the parent and
    // the queued records go and returns to the pool.
    void CleanupNow() override;
    // Pooled nodes outlive their engine references.
    void onLastRelease() override {}

private:
    // One queued record as a child sprite; false when the sprite cannot be made.
    bool AddQueuedChild(eng::Texture2D* texture, const XSBNChildInfo& record, int tag);
    // Gives every queued record back to its pool.
    void DropQueue();
    // Every child sprite, in the order of the children array.
    template <class Step>
    void ForEachSprite(Step step);

    uint8_t m_byOpacity = 255;  // last opacity passed to the children
    eng::Color3B m_stColor;     // last colour passed to the children
    XSinglyLink<XSBNChildInfo> m_lstChildInfo;  // queued for the next delivery
};
