/*
 * Gives pooled sprites their texture, at once or later, and draws them one quad at a time. A
 * background load runs from initWithFileThread through the loader to ResHandle, and ends in
 * Deliver, which installs the textures, or in DeliveryFailed, which drops them. Until it ends,
 * draws and look sets do nothing and a clean-up is put off. A sprite loaded at once holds a
 * registration with the loader instead, which CleanupNow gives up before the sprite goes back to
 * its pool. OnCreate wipes what the previous use left, so a new field needs its reset there.
 */
#include "XRender/XSprite.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XGLProgram.h"
#include "XRender/XImageRes.h"
#include "XRender/XPoolCreate.h"
#include "XRender/XShaderPal.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResName.h"
#include "XRender/XLoader/XResXA8.h"
#include "XRender/XLoader/XSprCallback.h"
#include "XRender/XTexture2D.h"
#include "engine/gl/GLProgram.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/base/Log.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/2d/TextureAtlas.h"

namespace {

// Bytes of one quad, counted as sent to the GPU by every drawn sprite.
const uint32_t kQuadBytes = sizeof(eng::V3F_C4B_T2F_Quad);

// Gives back one reference and nulls the caller's own pointer, so a second call on the same field
// releases nothing more.
void ReleaseTexture(eng::Texture2D*& texture) {
    if (texture) texture->release();
    texture = nullptr;
}

// The palette program of every palettised frame, current with its samplers
// on units 1 and 2; null while it has no program.
const eng::GLProgram* PalProgram() {
    // Constructed on the first call, which comes with the first palettised draw, and shared by all
    // sprites from then on.
    static XShaderPal s_oPal;
    s_oPal.UseShader();
    s_oPal.RunBeforeDraw();
    return s_oPal.m_pProgram;
}

}  // namespace

XSprite::XSprite() { XMemLog::m_dwNew += sizeof(XSprite); }

XSprite::~XSprite() { XMemLog::m_dwNew -= sizeof(XSprite); }

XSprite* XSprite::create() {
    return XPoolCreate<XSprite>([](XSprite& s) { return s.init(); });
}

XSprite* XSprite::create(const char* path, bool threaded) {
    return XPoolCreate<XSprite>([&](XSprite& s) {
        if (threaded) return s.initWithFileThread(path);
        if (!s.initWithFile(path)) return false;
        // A threaded sprite has left above, as its texture is still to come; Deliver passes
        // m_byAntiAlias on for it instead. Here that flag stays 0, so only the filter changes, not
        // the texture coordinates.
        if (s.m_pTexture) s.m_pTexture->setAntiAliasTexParameters();
        return true;
    });
}

XSprite* XSprite::create(const char* path, const eng::Rect& rect) {
    return XPoolCreate<XSprite>([&](XSprite& s) { return s.initWithFile(path, rect); });
}

XSprite* XSprite::createWithTexture(eng::Texture2D* texture) {
    return XPoolCreate<XSprite>([&](XSprite& s) { return s.initWithTexture(texture); });
}

XSprite* XSprite::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect, uint8_t antiAlias) {
    return XPoolCreate<XSprite>([&](XSprite& s) {
        // Set before the initialisation, so that setTextureCoords already finds it; OnCreate has
        // left it 0.
        s.m_byAntiAlias = antiAlias;
        return s.initWithTexture(texture, rect);
    });
}

XSprite* XSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    // A null frame counts as a failed initialisation, so the caller gets null and the sprite
    // returns to the pool.
    return XPoolCreate<XSprite>([&](XSprite& s) { return frame && s.initWithSpriteFrame(frame); });
}

XSprite* XSprite::createWithSpriteFrameName(const char* name) {
    eng::SpriteFrame* frame = nullptr;
    // A null name, an unknown name and an exception all leave frame null, which
    // createWithSpriteFrame below turns into a null sprite.
    try {
        frame = name ? eng::SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
        if (!frame) {
            XDirector::DebugLog("%s is not exit!!!!", name ? name : "");
            eng::log("Invalid spriteFrameName: %s", name ? name : "");
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return createWithSpriteFrame(frame);
}

XSprite* XSprite::createWithXA8(const char* path, uint16_t frame) {
    return XPoolCreate<XSprite>([&](XSprite& s) {
        // Chosen before the request, because Deliver reads it to pick the frame out of the loaded
        // file.
        s.m_wXA8Frame = frame;
        return s.initWithFileThread(path);
    });
}

bool XSprite::initWithFile(const char* path) {
    try {
        // The engine loads first: RegisterFile hands the resulting m_pTexture to the loader.
        if (!eng::Sprite::initWithFile(path)) return false;
        RegisterFile(path);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XSprite::initWithFile(const char* path, const eng::Rect& rect) {
    try {
        if (!eng::Sprite::initWithFile(path, rect)) return false;
        RegisterFile(path);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSprite::RegisterFile(const char* path) {
    XResLoader* loader = XResLoader::Instance();
    // A sprite initialised twice holds one registration, of its latest file.
    if (m_pSprCallback) loader->DelSpr(m_pSprCallback);
    m_pSprCallback = loader->RegSpr(path, m_pTexture);
    // A refused registration is only logged: initWithFile still returns true and the sprite keeps
    // the texture it has just loaded.
    if (!m_pSprCallback) {
        XDirector::DebugLog("【 - ERROR - 】file %s reg failed!", path);
        return;
    }
    // When the registration already has a texture for this path, the sprite switches to it, so
    // sprites of one file share one texture instead of each keeping its own.
    if (m_pSprCallback->m_pTexture != m_pTexture) {
        XDirector::DebugLog("【 - ERROR - 】file %s reload!", path);
        setTexture(m_pSprCallback->m_pTexture);
    }
}

bool XSprite::initWithFileThread(const char* path) {
    try {
        const int len = path ? int(std::strlen(path)) : 0;
        bool accepted = false;
        // The name decides the route, and each route refuses in its own way: NO_SLOT for an XA8
        // file, null for an image. Both report back to ResHandle.
        if (path && IsXA8(path, len))
            accepted = XResLoader::Instance()->AddResLoad(XResType::TYPE_XA8, this, xevent_selector(XSprite::ResHandle),
                                                          path) != XResLoader::NO_SLOT;
        else
            accepted = XImageRes::Request(this, xevent_selector(XSprite::ResHandle), path) != nullptr;
        if (!accepted) {
            XDirector::DebugLog("[ERROR]XSprite::initWithFile %s failed!", path ? path : "");
            return false;
        }
        // The wait starts only after an accepted request. A sprite that waited without one would
        // put off its clean-up for a delivery that never comes.
        LoadRequested();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XSprite::initWithTexture(eng::Texture2D* texture, eng::Texture2D* alpha, eng::Texture2D* palette) {
    try {
        if (!eng::Sprite::initWithTexture(texture)) return false;
        // The new textures are retained before the old ones are released. If the same texture is
        // passed again and this sprite holds its last reference, the other order would destroy it
        // in between.
        if (alpha) alpha->retain();
        if (palette) palette->retain();
        ReleaseTexture(m_pTexAlpha);
        ReleaseTexture(m_pTexPal);
        m_pTexAlpha = alpha;
        m_pTexPal = palette;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// The loader calls this through a selector; an exception from the delivery is logged here and does
// not reach the loader.
void XSprite::ResHandle(long index) {
    try {
        OnDelivery(index);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::DeliveryFailed() {
    // Works however far Deliver came, since textures that were not set yet are null and are
    // skipped.
    OnRelease();
    XDirector::DebugLog("[ERROR]XSprite::ResHandle load res failed.");
}

bool XSprite::Deliver(long index) {
    XTexture2D* alpha = nullptr;
    XTexture2D* palette = nullptr;
    // The slot tells the kind of resource. An XA8 file fills in alpha, palette and the offset of
    // frame m_wXA8Frame; for an image, alpha and palette stay null and the offset keeps its value.
    XResXA8* xa8 = XResXA8::AtSlot(index);
    eng::Texture2D* texture = xa8 ? xa8->Frame(m_wXA8Frame, alpha, palette, m_wOffX, m_wOffY)
                                  : XImageRes::Delivered(index, m_byAntiAlias);
    if (!texture) return false;
    // An anchor point set during the wait is not dropped as a position is, so both are saved here
    // and put back after the initialisation.
    const eng::Vec2 position = getPosition();
    const eng::Vec2 anchor = getAnchorPoint();
    // Ready first, so that the initialisation's own look sets are taken.
    m_byLoaded = 1;
    if (!initWithTexture(texture, alpha, palette)) return false;
    setAnchorPoint(anchor);
    // Goes through the override, which adds the offset just read: a sprite waiting at (0, 0) with
    // offset (4, -3) and scale 1 ends up at (4, -3).
    setPosition(position);
    return true;
}

// With m_byScalePer 50, a set of 1.5 gives 0.75. At 100 the value comes back untouched, without a
// trip through double arithmetic.
float XSprite::ScaleFor(float value) const {
    return m_byScalePer == 100 ? value : float(value * (m_byScalePer * 0.01));
}

void XSprite::setPosition(const eng::Vec2& position) {
    try {
        if (!IsReady()) return;
        // Most sprites have no frame offset: no products to cut then.
        const eng::Vec2 target = (m_wOffX | m_wOffY) == 0
                                     ? position
                                     : eng::Vec2(position.x + std::trunc(m_wOffX * getScaleX()),
                                                 position.y + std::trunc(m_wOffY * getScaleY()));
        eng::Sprite::setPosition(target);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::setOpacity(uint8_t opacity) {
    try {
        if (!IsReady() || opacity == getOpacity()) return;
        eng::Sprite::setOpacity(opacity);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::setColor(const eng::Color3B& color) {
    try {
        // The lock covers colour alone; a locked sprite can still fade through setOpacity.
        if (!IsReady() || color == getColor() || m_byLockColor) return;
        eng::Sprite::setColor(color);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::setFlipX(bool flipX) { Flip(m_bFlipX, flipX); }

void XSprite::setFlipY(bool flipY) { Flip(m_bFlipY, flipY); }

// A flip shows only in the quad's texture coordinates. The flag is therefore changed first, and
// setting the same rectangle again then works the coordinates out anew; rectangle, rotation and
// size stay as they were.
void XSprite::Flip(bool& flag, bool value) {
    try {
        if (!IsReady() || flag == value) return;
        flag = value;
        setTextureRect(m_stRect, m_bRectRotated, getContentSize());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::setTextureCoords(const eng::Rect& rect) {
    try {
        if (m_pBatchNode && !m_pBatchNode->getTextureAtlas()) {
            XDirector::DebugLog("【 - ERROR - 】无效的m_pobTextureAtlas");
            return;
        }
        // This engine has no content scale: points are pixels.
        if (m_pTexPal) m_byAntiAlias = 0;
        applyTextureCoords(rect, m_byAntiAlias != 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XSprite::roundsBatchVertices() const { return m_byAntiAlias != 0; }

// Binding 0 for a missing texture keeps the alpha or palette of an earlier sprite off these units.
void XSprite::BindTextures() const {
    eng::GLStateCache::bindTexture2DN(1, m_pTexAlpha ? m_pTexAlpha->getName() : 0);
    eng::GLStateCache::bindTexture2DN(2, m_pTexPal ? m_pTexPal->getName() : 0);
}

const eng::GLProgram* XSprite::TakeDrawProgram() {
    // Both textures are needed for the palette program; with only one of them the sprite is drawn
    // by the ordinary choice below. This early return is also what leaves m_pDrawProgram set for a
    // later draw.
    if (m_pTexAlpha && m_pTexPal) {
        const eng::GLProgram* pal = PalProgram();
        return pal && pal->isLinked() ? pal : nullptr;
    }
    // The quad renderer gives the node's program its built-ins when it draws
    // the quad (uploading them here would draw every held quad first).
    const eng::GLProgram* program = getShaderProgram();
    if (!program) eng::log("No shader program set for this node");
    // The one-draw program goes with this draw, whichever program draws; its
    // uniforms draw the quads held under other values first.
    if (m_pDrawProgram) {
        m_pDrawProgram->UseForDraw();
        program = m_pDrawProgram;
    }
    // Cleared before the link check, so a program that cannot draw is not tried again next time.
    m_pDrawProgram = nullptr;
    return program && program->isLinked() ? program : nullptr;
}

void XSprite::draw() {
    try {
        if (!m_byLoaded) return;
        if (m_pBatchNode) eng::log("XSprite::draw: a sprite in a batch node is drawn by its batch node");
        // Taking the program can draw quads still held from earlier sprites, so this sprite's
        // textures are bound only afterwards. Without a usable program nothing is bound, drawn or
        // counted.
        const eng::GLProgram* program = TakeDrawProgram();
        if (!program) return;
        BindTextures();
        eng::QuadRenderer::drawQuad(*program, m_pTexture ? m_pTexture->getName() : 0, m_stBlendFunc, m_stQuad);
        // The error flag belongs to the whole GL context, so what is logged here may stem from an
        // earlier GL call and not from this sprite.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) eng::log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, "draw", __LINE__);
        XMemLog::m_dwUpdate += kQuadBytes;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in the pool
        // While a delivery is due the loader still has this sprite as its target. Returning it to
        // the pool now could let the delivery land in a sprite already reused for something else.
        if (!CleanupWaits()) CleanupNow();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSprite::CleanupNow() {
    if (m_pSprCallback) XResLoader::Instance()->DelSpr(m_pSprCallback);
    m_pSprCallback = nullptr;
    m_byLoaded = 0;
    eng::Sprite::cleanup();
    // Children were cleaned up above; what is left of them (and the parent's
    // link to this sprite) must not outlive the hand-back.
    removeAllChildrenWithCleanup(false);
    removeFromParentAndCleanup(false);
    // A sprite that did not come from a pool stops here, cleaned and detached, and its memory
    // stays with its owner.
    if (!m_pMemPoolData) return;
    XSprite* self = this;
    // Has to be the last step, because the pool may hand the object out again from here on.
    ReleaseToPool(self, __FILE__, __LINE__);
}

void XSprite::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XSprite::OnException]\n%s(%d) : %s", file, line, text);
}

bool XSprite::OnCreate() {
    try {
        m_pDrawProgram = nullptr;
        m_byScalePer = 100;
        m_byAntiAlias = 0;
        // This and the texture pointers below are overwritten, not released. CleanupNow and
        // OnRelease must have let go of them before, or their references would be lost.
        m_pSprCallback = nullptr;
        m_byLockColor = 0;
        m_wXA8Frame = kNoXA8Frame;
        m_pTexPal = nullptr;
        m_pTexAlpha = nullptr;
        m_wOffX = 0;
        m_wOffY = 0;
        // A sprite counts as ready from the start; only an accepted background request makes it
        // wait.
        m_byLoaded = 1;
        m_byDelayCleanup = 0;
        m_byPending = 0;
        // Each pair sets another value first: the setters skip an unchanged one.
        eng::Sprite::setPosition(eng::Vec2(1.0f, 1.0f));
        // The qualified calls reach the engine's setters directly, past the frame offset and the
        // checks in the overrides.
        eng::Sprite::setPosition(eng::Vec2(0.0f, 0.0f));
        eng::Sprite::setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        eng::Sprite::setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        SetEngineScale(0.5f);
        SetEngineScale(1.0f);
        eng::Sprite::setRotation(1.0f);
        eng::Sprite::setRotation(0.0f);
        eng::Sprite::setOpacity(0);
        eng::Sprite::setOpacity(255);
        // A reused sprite shows and sorts like a new one.
        eng::Sprite::setVisible(true);
        setZOrder(0);
        setTag(kTagInvalid);
        // A sprite that last hung in a batch node must forget the node, the atlas and its place
        // there. With m_pBatchNode left set, draw would log an error and setTextureCoords would
        // look for the old node's atlas.
        m_pBatchNode = nullptr;
        m_pTextureAtlas = nullptr;
        m_dwAtlasIndex = kIndexNotInitialized;
        m_stOffsetPosition = eng::Vec2();
        m_stUnflippedOffsetPositionFromCenter = eng::Vec2();
        m_stQuad = eng::V3F_C4B_T2F_Quad();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XSprite::OnRelease() {
    ReleaseTexture(m_pTexture);
    ReleaseTexture(m_pTexPal);
    ReleaseTexture(m_pTexAlpha);
}
