/*
 * Simulates and draws snow, rain and lightning with a fixed array of particle slots, the first
 * WEATHER_SLOTS for flakes and drops, the rest for sparks. SetType and Lightning build textures
 * and batch nodes on first use. Run then moves the slots each tick, and a landed particle restarts
 * from the top, splashes or changes to the current type. A bolt spans both sides: Run starts it,
 * DrawFront counts its frames down and stores the strike point, and Run throws sparks from there.
 */
#include "XMap/XWeather.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"
#include "platform/Random.h"

namespace {

constexpr unsigned kTypeCapacity = 512;
constexpr unsigned kLightningCapacity = 32;
constexpr uint8_t kHighestType = 3;
constexpr int kSparksPerTick = 3;     // beside the glow
constexpr float kGravity = 90.0f;     // taken off a drop's or spark's vy each tick
constexpr unsigned kLeafSize = 4;     // segments shorter are drawn
const eng::Color4B kFlash(128, 192, 255, 255);
const eng::Color3B kSparkColour(176, 208, 255);

}  // namespace

XWeather::XWeather() {
    try {
        for (eng::Texture2D*& pTex : m_apTypeTex) pTex = new eng::Texture2D;
        m_pSplashTex = new eng::Texture2D;
        m_pLightningTex = new eng::Texture2D;
        eng::SpriteBatchNode** apBatch[] = {&m_apTypeBatch[0], &m_apTypeBatch[1], &m_apTypeBatch[2],
                                            &m_apTypeBatch[3], &m_pSplashBatch, &m_pLightningBatch};
        for (eng::SpriteBatchNode** ppBatch : apBatch) {
            *ppBatch = new eng::SpriteBatchNode;
            (*ppBatch)->init();
        }
        for (XParticle& stParticle : m_astParticle) {
            stParticle.m_pSprite = new eng::Sprite;
            stParticle.m_pSprite->init();
            // With a ground of 0 this position lies below the ground, so the first RunParticles
            // with a type set sends the slot through Land, which starts it.
            stParticle.m_pSprite->setPosition(eng::Vec2(0, -1));
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

XWeather::~XWeather() {
    try {
        // The sprites leave their batch nodes before either goes.
        for (XParticle& stParticle : m_astParticle) {
            if (!stParticle.m_pSprite) continue;
            Leave(stParticle.m_pSprite);
            stParticle.m_pSprite->release();
        }
        for (eng::SpriteBatchNode* pBatch : m_apTypeBatch)
            if (pBatch) pBatch->release();
        for (eng::SpriteBatchNode* pBatch : {m_pSplashBatch, m_pLightningBatch})
            if (pBatch) pBatch->release();
        for (eng::Texture2D* pTex : m_apTypeTex)
            if (pTex) pTex->release();
        for (eng::Texture2D* pTex : {m_pSplashTex, m_pLightningTex})
            if (pTex) pTex->release();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Hands out the image that both snow types and the sparks are built from; after an exception the
// size is 0 and the pointer null.
const unsigned char* XWeather::GetDataSnow(unsigned long& size) {
    try {
        size = szDataSnow_SIZE;
        return szDataSnow;
    } catch (...) {
        X_LOG_CATCH();
    }
    size = 0;
    return nullptr;
}

// A type above 3 is logged and the current one stays. Particles in the air are not touched here;
// they change over in Fly or when they land.
void XWeather::SetType(unsigned char type) {
    try {
        if (type == m_byType) return;
        if (type > kHighestType) {
            XDirector::DebugLog("XWeather::SetType type %d is not a weather", type);
            return;
        }
        // RunParticles returns at once while the count is 0, so a new type needs a non-zero start.
        if (type && !m_wAlive) m_wAlive = 1;
        m_byType = type;
        // Type 1 gives 0x40, type 2 0x20 and type 3 0x10. The bit is set before the build, so a
        // type is built once until Rebuild clears the mask.
        const uint8_t byBit = uint8_t(0x80u >> type);
        if (!type || (m_byBuiltTypes & byBit)) return;
        m_byBuiltTypes |= byBit;
        // Rain needs two layers, splashes and drops. Types 1 and 2 share one image, but each has
        // its own texture and batch node.
        if (type == STATE_DROP) {
            if (BuildTexture(m_pSplashTex, szDataBGRain, szDataBGRain_SIZE))
                SetUpBatch(m_pSplashBatch, m_pSplashTex, kTypeCapacity);
            if (BuildTexture(m_apTypeTex[type], szDataRain, szDataRain_SIZE))
                SetUpBatch(m_apTypeBatch[type], m_apTypeTex[type], kTypeCapacity);
        } else if (BuildTexture(m_apTypeTex[type], szDataSnow, szDataSnow_SIZE)) {
            SetUpBatch(m_apTypeBatch[type], m_apTypeTex[type], kTypeCapacity);
        }
        Built();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// StartBolt reads the value as odds of one in value per tick; 0 also ends a bolt under way. The
// first call builds the texture even for 0.
void XWeather::Lightning(unsigned short value) {
    try {
        m_wLightning = value;
        if (!value) m_byBoltFrames = 0;
        if (m_byLightningBuilt) return;
        m_byLightningBuilt = 255;
        if (BuildTexture(m_pLightningTex, szDataSnow, szDataSnow_SIZE) &&
            SetUpBatch(m_pLightningBatch, m_pLightningTex, kLightningCapacity)) {
            m_pLightningBatch->setBlendFunc(eng::Sprite::additiveBlendFuncForTexture(m_pLightningTex));
            // The batch node has just been set up, so every spark slot is taken out of its node
            // and starts free.
            for (unsigned i = WEATHER_SLOTS; i < SLOTS; ++i) {
                Leave(m_astParticle[i].m_pSprite);
                m_astParticle[i].m_byState = STATE_FREE;
            }
        }
        Built();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::Rebuild() {
    try {
        m_byReloading = 255;
        // Lightning and SetType return early for what is marked built, so the marks go first. The
        // type is set to 0 because SetType also ignores the type already in force. Types other
        // than the current one are built again when next chosen.
        m_byLightningBuilt = 0;
        Lightning(m_wLightning);
        const uint8_t byFormer = m_byType;
        m_byType = 0;
        m_byBuiltTypes = 0;
        SetType(byFormer);
        m_byReloading = 0;
        ++m_dwRebuilds;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::Built() {
    if (m_byReloading) ++m_dwBuiltReloading;
}

bool XWeather::BuildTexture(eng::Texture2D* texture, const unsigned char* data, unsigned int size) {
    eng::Image oImage;
    if (oImage.initWithImageData(data, size, eng::Image::Format::Png) && texture->initWithImage(&oImage))
        return true;
    XDirector::DebugLog("XWeather: a weather image did not become a texture");
    return false;
}

// False also means that nothing had to be done. During a rebuild the node keeps its sprites and
// only the texture is filled again; a node already on this texture is left alone as well, as when
// a type is chosen again after Rebuild.
bool XWeather::SetUpBatch(eng::SpriteBatchNode* batch, eng::Texture2D* texture, unsigned capacity) {
    if (m_byReloading || batch->getTexture() == texture) return false;
    return batch->initWithTexture(texture, capacity);
}

// A non-negative draw gives 0 to n - 1. The generator advances even when n is 0 or less, which
// gives 0.
long XWeather::Below(long n) {
    const long nDraw = plat::nextRandom();
    return n > 0 ? nDraw % n : 0;
}

// The overshoot is dropped: -7 becomes SCR_W, not SCR_W - 7.
float XWeather::Wrap(float x) {
    if (x <= 0) x = SCR_W;
    if (x > SCR_W) x = 0;
    return x;
}

void XWeather::Leave(eng::Sprite* sprite) {
    if (eng::SpriteBatchNode* pBatch = sprite->getBatchNode()) pBatch->removeChild(sprite, false);
}

// A sprite can have only one parent, so it leaves the old node first. Callers set scale, position
// and opacity after this call.
void XWeather::Join(eng::Sprite* sprite, eng::SpriteBatchNode* batch, eng::Texture2D* texture) {
    Leave(sprite);
    if (sprite->initWithTexture(texture)) batch->addChild(sprite);
}

// Sparks are moved before new ones are filled in, so a fresh spark is neither faded nor moved in
// the tick that makes it.
void XWeather::Run(short scrollX, float step) {
    try {
        StartBolt();
        RunSparks(scrollX, step);
        FillSparks();
        RunParticles(scrollX, step);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::StartBolt() {
    // No number is drawn while lightning is off or a bolt is running. A value of 1 starts a bolt
    // as soon as none is running.
    if (!m_wLightning || m_byBoltFrames || Below(m_wLightning) != 0) return;
    m_byBoltFrames = BOLT_FRAMES;
    // The bolt keeps 204 px away from either side of the screen.
    m_wBoltX = uint16_t(Below(long(SCR_W) - 408) + 204);
    m_wBoltY = uint16_t(Below(SCR_H / 2));
}

void XWeather::RunSparks(short scrollX, float step) {
    if (!m_bySparksAlive) return;
    // Counted afresh on each run, which replaces the full count FillSparks may have left.
    m_bySparksAlive = 0;
    for (unsigned i = WEATHER_SLOTS; i < SLOTS; ++i) {
        XParticle& stParticle = m_astParticle[i];
        if (stParticle.m_byState == STATE_FREE) continue;
        eng::Sprite* pSprite = stParticle.m_pSprite;
        const uint8_t byOpacity = pSprite->getOpacity();
        // The limit of 9 keeps the subtraction below from wrapping: a spark at 254 loses 8 per
        // tick, stands at 6 after 31 ticks and is freed on the next.
        if (byOpacity < 9) {
            Leave(pSprite);
            stParticle.m_byState = STATE_FREE;
            continue;
        }
        ++m_bySparksAlive;
        pSprite->setOpacity(uint8_t(byOpacity - 8));
        eng::Vec2 stPos = pSprite->getPosition();
        // A ground of 0 marks the glow, which only follows the scroll and shrinks fast, 50 to 40
        // to 32; other sparks fly and shrink by 2 percent per tick.
        if (stParticle.m_shGround) {
            stPos.x = Wrap(stPos.x + step * stParticle.m_fVx + scrollX);
            stParticle.m_fVy -= kGravity;
            stPos.y += step * stParticle.m_fVy;
            pSprite->setScale(0.98f * pSprite->getScaleY());
        } else {
            stPos.x = Wrap(stPos.x + scrollX);
            pSprite->setScale(0.8f * pSprite->getScaleY());
        }
        pSprite->setPosition(stPos);
    }
}

void XWeather::FillSparks() {
    if (!m_byBoltFrames) return;
    // An upper bound, not a count: it makes DrawFront draw the sparks and the next RunSparks count
    // them.
    m_bySparksAlive = LIGHTNING_SLOTS;
    int nFilled = 0;
    // The comparison includes kSparksPerTick, so one glow and three sparks start per tick, or
    // fewer when free slots run out.
    for (unsigned i = WEATHER_SLOTS; i < SLOTS && nFilled <= kSparksPerTick; ++i) {
        XParticle& stParticle = m_astParticle[i];
        if (stParticle.m_byState != STATE_FREE) continue;
        eng::Sprite* pSprite = stParticle.m_pSprite;
        Join(pSprite, m_pLightningBatch, m_pLightningTex);
        stParticle.m_byState = STATE_SPARK;
        const eng::Vec2 stStrike(m_wStrikeX, m_wStrikeY);
        if (nFilled++ == 0) {
            stParticle.m_fVx = stParticle.m_fVy = 0.0f;
            stParticle.m_shGround = 0;
            // The glow starts at scale 10 to 50 and opacity 15 to 29; even from 29 it goes 21, 13,
            // 5 and is then freed.
            pSprite->setScale(float(Below(41) + 10));
            pSprite->setPosition(stStrike);
            pSprite->setOpacity(uint8_t(15 + Below(15)));
            continue;
        }
        stParticle.m_shGround = int16_t(m_wStrikeY);
        // Sideways speed is -200 to 200 and upward speed 500 to 1000, so gravity turns a spark
        // downwards after 6 to 12 ticks.
        stParticle.m_fVx = float(200 - Below(401));
        stParticle.m_fVy = float(500 + Below(501));
        pSprite->setScale(0.5f + 0.1f * float(Below(6)));
        pSprite->setPosition(stStrike);
        pSprite->setOpacity(uint8_t(Below(64) - 65));  // 191-254
        pSprite->setColor(kSparkColour);
    }
}

void XWeather::RunParticles(short scrollX, float step) {
    if (!m_wAlive) return;
    // Without a type nothing starts again: the count of what is still in the
    // air stops the updates once all have landed.
    const bool bCounting = m_byType == 0;
    if (bCounting) m_wAlive = 0;
    for (unsigned i = 0; i < WEATHER_SLOTS; ++i) {
        XParticle& stParticle = m_astParticle[i];
        // With a type set, free slots are not skipped: they lie below their ground, so Land takes
        // them up again.
        if (stParticle.m_byState == STATE_FREE && bCounting) continue;
        eng::Sprite* pSprite = stParticle.m_pSprite;
        float x = pSprite->getPosition().x;
        // Height is measured from the particle's own ground. Land may choose a new ground, so the
        // position is put together again only after the call.
        float h = pSprite->getPosition().y - stParticle.m_shGround;
        int o = pSprite->getOpacity();
        if (h >= 0)
            Fly(stParticle, x, h, o, scrollX, step);
        else
            Land(stParticle, x, h, o);
        pSprite->setPosition(eng::Vec2(x, stParticle.m_shGround + h));
        pSprite->setOpacity(uint8_t(o));
        // A drop that has just splashed has height 0.1 and still counts; a freed slot keeps its
        // negative height and does not.
        if (bCounting && h >= 0) ++m_wAlive;
    }
}

void XWeather::Fly(XParticle& particle, float& x, float& h, int& o, short scrollX, float step) {
    eng::Sprite* pSprite = particle.m_pSprite;
    switch (particle.m_byState) {
        case STATE_SNOW:
        case STATE_DRIVING:
            // Snow turns into driving snow in mid-air, but the sprite stays in the batch node of
            // type 1 until a later change of state moves it.
            if (particle.m_byState == STATE_SNOW && m_byType == STATE_DRIVING) {
                particle.m_fVx = float(800 - Below(400));
                particle.m_fVy = float(-50 - Below(50));
                particle.m_byState = STATE_DRIVING;
            }
            x += step * particle.m_fVx;
            h += step * particle.m_fVy;
            // A new flake fades in from 0 to 255 in seven ticks.
            o = std::min(o + 40, 255);
            break;
        case STATE_DROP:
            x += step * particle.m_fVx;
            particle.m_fVy -= kGravity;
            h += step * particle.m_fVy;
            // From 0, steps of 5 meet 255 exactly after 51 ticks, so the value does not wrap.
            if (o != 255) o = uint8_t(o + 5);
            break;
        // A splash grows on the spot and fades from 127 to 7 in eight ticks; the ninth sets height
        // -1, which sends it to Land on the next tick.
        case STATE_SPLASH: {
            const bool bFaint = o < 15;
            pSprite->setScale(pSprite->getScaleY() + 0.1f);
            if (!bFaint) o -= 15;
            if (bFaint || o == 0) {
                h = -1;
                o = 0;
            }
            break;
        }
        default:
            break;
    }
    x = Wrap(x + scrollX);
}

// Two in ten landing drops become a splash, even when rain is still the current type. A finished
// splash is no longer a drop, so it cannot splash again and takes the current type or frees its
// slot.
void XWeather::Land(XParticle& particle, float& x, float& h, int& o) {
    const bool bSplash = particle.m_byState == STATE_DROP && Below(10) < 2;
    if (particle.m_byState != m_byType || bSplash) {
        if (bSplash) {
            particle.m_byState = STATE_SPLASH;
            Join(particle.m_pSprite, m_pSplashBatch, m_pSplashTex);
        } else if (m_byType) {
            particle.m_byState = m_byType;
            Join(particle.m_pSprite, m_apTypeBatch[m_byType], m_apTypeTex[m_byType]);
        } else {
            // Out of every batch node, the slot is free: a type set later
            // must see it as not its own and put it back in its layer.
            Leave(particle.m_pSprite);
            particle.m_byState = STATE_FREE;
        }
    }
    if (bSplash) {
        // The splash stays where its drop landed.
        particle.m_fVx = particle.m_fVy = 0.0f;
        // Just above the ground, so the next tick goes to Fly and not straight back here.
        h = 0.1f;
        particle.m_pSprite->setScale(0.1f * float(5 + Below(11)));
        o = 127;
        return;
    }
    switch (m_byType) {
        case STATE_SNOW:
            // Speeds come to -49 to 50 across and -10 to -99 down, with scales 0.1 to 2.0. Driving
            // snow gets 401 to 800 across, -50 to -99 down and scales up to 1.2.
            RestartFlake(particle, x, h, o, 50, 100, -10, 90, 20);
            break;
        case STATE_DRIVING:
            RestartFlake(particle, x, h, o, 800, 400, -50, 50, 12);
            break;
        case STATE_DROP:
            RestartDrop(particle, x, h, o);
            break;
        default:
            break;
    }
}

// Each flake falls one full screen height to a ground somewhere in the lower half, so it starts at
// or above the top edge, unseen at opacity 0.
void XWeather::RestartFlake(XParticle& particle, float& x, float& h, int& o, long vxBase, long vxRange,
                            long vyBase, long vyRange, long scales) {
    x = float(Below(SCR_W));
    h = SCR_H;
    particle.m_shGround = int16_t(Below(SCR_H / 2));
    particle.m_fVx = float(vxBase - Below(vxRange));
    particle.m_fVy = float(vyBase - Below(vyRange));
    particle.m_pSprite->setScale(0.1f * float(1 + Below(scales)));
    o = 0;
}

void XWeather::RestartDrop(XParticle& particle, float& x, float& h, int& o) {
    x = float(Below(SCR_W));
    h = SCR_H;
    particle.m_shGround = int16_t(Below(SCR_H / 2));
    particle.m_fVx = float(Below(100));
    particle.m_fVy = float(-Below(100));
    // The slot may have been a flake or a splash with another scale, so the width is set back to
    // 1; the length becomes 1.0 to 2.0.
    particle.m_pSprite->setScaleX(1.0f);
    particle.m_pSprite->setScaleY(0.1f * float(10 + Below(11)));
    o = 0;
}

void XWeather::DrawFront() {
    try {
        const bool bBolt = m_wLightning && m_byBoltFrames;
        if (m_bySparksAlive || bBolt) {
            eng::DrawPrimitives::setBlendFunc(eng::kBlendFuncAdditive);
            if (bBolt) DrawBolt();
            if (m_bySparksAlive) m_pLightningBatch->visit();
            // The bolt and sparks add light to the picture; without going back to normal alpha
            // blending, what is drawn next would do so too.
            eng::DrawPrimitives::setBlendFunc(eng::kBlendFuncAlphaNonPremultiplied);
            eng::GLStateCache::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (!m_wAlive || !m_byType) return;
        // All type layers are visited, not just the current one, because flakes from an earlier
        // type can still hang in their old node.
        for (eng::SpriteBatchNode* pBatch : m_apTypeBatch)
            if (!pBatch->getChildren().empty()) pBatch->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::DrawSplashes() {
    try {
        if (IsRaining()) m_pSplashBatch->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Called only while frames are left, so the count cannot wrap below 0. The ends stay fixed, but
// the path between them is drawn at random again each frame.
void XWeather::DrawBolt() {
    --m_byBoltFrames;
    LightningTo(m_wBoltX, SCR_H, m_wBoltX, m_wBoltY, uint16_t(100 + Below(100)));
    // Dark in the bolt's middle frame, brightest at its ends.
    eng::Color4B stFlash = kFlash;
    // A count of 6 gives opacity 16, 4 gives 0 and 0 gives 32.
    stFlash.a = uint8_t(std::abs(int(m_byBoltFrames) - 4) * 8);
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(0, 0), eng::Vec2(SCR_W, SCR_H), eng::Color4F(stFlash));
}

void XWeather::LightningTo(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                           unsigned short size) {
    try {
        // A budget of 0 to 78 side branches, shared by the whole recursion of this bolt.
        m_byBranches = uint8_t(Below(79));
        // FillSparks starts its glow and sparks at this point.
        m_wStrikeX = x2;
        m_wStrikeY = y2;
        // GLES 2 has no line smoothing: the bolt is drawn with plain wide lines.
        DrawLightning(x1, y1, x2, y2, size, float(4 + Below(5)), 0.0f);
        eng::DrawPrimitives::setLineWidth(1.0f);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Splits the line at a shifted midpoint and draws both halves with half the size until it is below
// kLeafSize. Size 100 goes 50, 25, 12, 6, 3, giving 32 segments before branches. Both halves share
// the mean width at the midpoint, so the bolt tapers without a jump.
void XWeather::DrawLightning(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                             unsigned short size, float w1, float w2) {
    try {
        const float w = (w1 + w2) * 0.5f;
        if (size < kLeafSize) {
            DrawSegment(x1, y1, x2, y2, w);
            return;
        }
        const int mx = Displaced(x1, x2, size);
        const int my = Displaced(y1, y2, size);
        const unsigned short h = uint16_t(size / 2);
        DrawLightning(x1, y1, uint16_t(mx), uint16_t(my), h, w1, w);
        DrawLightning(uint16_t(mx), uint16_t(my), x2, y2, h, w, w2);
        if (m_byBranches && Below(8) == 0) {
            --m_byBranches;
            DrawBranch(mx, my, x2, y2, h, w);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Four strokes lie on the same line, from a wide faint blue to a thin white core: w 4 gives widths
// 16, 8, 4 and 2.
void XWeather::DrawSegment(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2, float w) {
    struct Stroke {
        float fWidth;
        eng::Color4B stColour;
    } const astStrokes[] = {{4 * w, eng::Color4B(0, 0, 255, 32)},
                            {2 * w, eng::Color4B(128, 192, 255, 64)},
                            {w, eng::Color4B(128, 192, 255, 96)},
                            {w / 2, eng::Color4B(255, 255, 255, 255)}};
    for (const Stroke& stStroke : astStrokes) {
        eng::DrawPrimitives::setLineWidth(stStroke.fWidth);
        eng::DrawPrimitives::setDrawColor(stStroke.stColour);
        eng::DrawPrimitives::drawLine(eng::Vec2(x1, y1), eng::Vec2(x2, y2));
    }
}

// The midpoint moves by 10 to 30 percent of size either way, 10 to 30 px for size 100. A negative
// result becomes a random value below size, and the top is capped because callers cast to 16 bits.
int XWeather::Displaced(int a, int b, unsigned short size) {
    const int nShift = int((10 + Below(21)) * 0.01 * size);
    int nMid = (a + b) / 2;
    nMid += (plat::nextRandom() & 1) ? nShift : -nShift;
    return nMid < 0 ? int(Below(size)) : std::min(nMid, 0xFFFF);
}

void XWeather::DrawBranch(int mx, int my, unsigned short x2, unsigned short y2, unsigned short h, float w) {
    // Towards the end point's side; a coordinate is kept off the negative side.
    const int nShiftX = int((10 + Below(21)) * 0.1 * h);
    const int nShiftY = int((10 + Below(21)) * 0.1 * h);
    const int bx = std::max(0, x2 >= mx ? mx + nShiftX : mx - nShiftX);
    const int by = std::max(0, y2 >= my ? my + nShiftY : my - nShiftY);
    // The size is h to 2h - 1, below the size of the line it leaves, so the recursion ends; the
    // width runs out to 0 at the tip.
    DrawLightning(uint16_t(mx), uint16_t(my), uint16_t(std::min(bx, 0xFFFF)), uint16_t(std::min(by, 0xFFFF)),
                  uint16_t(h + Below(h)), w, 0.0f);
}
