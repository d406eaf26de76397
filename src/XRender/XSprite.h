#pragma once
// The sprite the whole system draws with: the engine's sprite, pooled (64 per
// block) and able to load its image in the background.
//
// - A sprite made with create(path, true) exists at once but is not ready: the
//   resource loader decodes the file on its thread and ResHandle, on the GL
//   thread, gives the sprite its texture. Until then it draws nothing, drops
//   position, opacity, colour and flip sets, and a clean-up only marks itself
//   for after the delivery.
// - Every scale set is multiplied by m_byScalePer percent, every position set
//   shifted by the frame offset (m_wOffX, m_wOffY) times the current scale.
// - m_byAntiAlias chooses linear filtering for a delivered texture, insets the
//   vertical texture coordinates by half a texel and rounds batch vertices up
//   to whole units.
// - m_pDrawProgram is a program for the next draw only, with its shader's
//   values; a frame with alpha and palette textures draws through the shared
//   palette shader instead and leaves it. m_byLockColor keeps colour sets out
//   (glyph outlines).
// - Files loaded at once are registered with the loader, which rebuilds their
//   texture after a GL context loss.
//
// A sprite is let go by cleanup(), which returns it to its pool; engine
// reference counting never destroys it. GL thread only.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XRender/XLoadWait.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XScaledNode.h"
#include "engine/2d/Sprite.h"

namespace eng {
class GLProgram;
class SpriteFrame;
class Texture2D;
}  // namespace eng
class XGLProgram;
class XSprCallback;

class XSprite;
template <>
struct XMemPoolBlock<XSprite> {
    static constexpr uint16_t value = 64;
};

class XSprite : public XEventObj, public XScaledNode<eng::Sprite>, public XMemPool<XSprite>, public XLoadWait {
public:
    static constexpr uint16_t kNoXA8Frame = 0xFFFF;

    // Pooled sprites (their OnCreate has run); null, with the object back in
    // the pool, when the pool gives none or the initialisation fails. None is
    // handed to the autorelease pool.
    // No texture.
    static XSprite* create();
    // threaded: loaded in the background (png, jpg, jpeg, xa8 names); else at
    // once, with linear filtering.
    static XSprite* create(const char* path, bool threaded);
    static XSprite* create(const char* path, const eng::Rect& rect);
    static XSprite* createWithTexture(eng::Texture2D* texture);
    static XSprite* createWithTexture(eng::Texture2D* texture, const eng::Rect& rect, uint8_t antiAlias);
    static XSprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    // A frame of the sprite-frame cache; a missing one is logged.
    static XSprite* createWithSpriteFrameName(const char* name);
    // One frame of a palettised multi-frame file, loaded in the background.
    static XSprite* createWithXA8(const char* path, uint16_t frame);

    XSprite();
    ~XSprite() override;

    // The engine's file initialisations, then the registration of the file for
    // rebuilding after a context loss; a registration that holds another
    // texture for the path gives the sprite that texture.
    bool initWithFile(const char* path) override;
    bool initWithFile(const char* path, const eng::Rect& rect) override;
    // Requests the file from the loader; true when the request is accepted,
    // and the sprite then waits for ResHandle.
    bool initWithFileThread(const char* path);
    // The whole first texture, then the alpha and palette textures (retained).
    using eng::Sprite::initWithTexture;
    virtual bool initWithTexture(eng::Texture2D* texture, eng::Texture2D* alpha, eng::Texture2D* palette);

    // The loader's completion (GL thread) with the resource's slot.
    void ResHandle(long index);

    using eng::Sprite::setPosition;
    void setPosition(const eng::Vec2& position) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const eng::Color3B& color) override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;

    void draw() override;
    // Ready: lets go of the registration, cleans the node and its children up,
    // leaves the parent and returns to the pool. Loading: only marks the
    // clean-up for after the delivery.
    void cleanup() override;

    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    eng::Texture2D* GetAlphaTexture() const { return m_pTexAlpha; }
    XSprCallback* GetSprCallback() const { return m_pSprCallback; }

    XGLProgram* m_pDrawProgram = nullptr;  // for the next draw only
    uint8_t m_byScalePer = 100;                // percent applied to every scale set
    uint8_t m_byAntiAlias = 0;                 // 0 or 255: smoothing
    uint8_t m_byLockColor = 0;                 // non-zero: colour sets are ignored

protected:
    float ScaleFor(float value) const override;
    bool Deliver(long index) override;
    void DeliveryFailed() override;
    // Lets go of the registration, then of the node (back to the pool).
    void CleanupNow() override;
    void setTextureCoords(const eng::Rect& rect) override;
    bool roundsBatchVertices() const override;
    // Pooled sprites outlive their engine references.
    void onLastRelease() override {}
    // The program of this draw, current with its uniforms: the shared palette
    // program for a palettised frame (the one-draw program stays for a later
    // draw), else the one-draw program when set (cleared), else the node's
    // own; null when there is none to draw with.
    const eng::GLProgram* TakeDrawProgram();

private:
    // Registers the file of the texture just loaded.
    void RegisterFile(const char* path);
    void Flip(bool& flag, bool value);
    // Units 1 and 2: the alpha and palette textures (0 when none).
    void BindTextures() const;

    // Next to the flags above: a position set reads them with the readiness.
    int16_t m_wOffX = 0;                    // frame offset, times the scale on every position set
    int16_t m_wOffY = 0;
    XSprCallback* m_pSprCallback = nullptr;  // registration of a file loaded at once
    uint16_t m_wXA8Frame = kNoXA8Frame;     // the frame shown of an XA8 file
    eng::Texture2D* m_pTexPal = nullptr;    // palette, texture unit 2 (retained)
    eng::Texture2D* m_pTexAlpha = nullptr;  // alpha, texture unit 1 (retained)
};
