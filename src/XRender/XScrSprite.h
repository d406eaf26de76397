#pragma once
// The screen-copy sprite of the full-screen effects: the scene is drawn into an
// off-screen texture (or copied from the back buffer after it is drawn), and
// this sprite shows that picture over the whole screen, zoomed about the
// screen centre by m_fScrScale and passed through the bloom or heat-haze
// program chosen by m_byShaderType.
//
// Two capture modes, by SCR_EFFECT (XConfig::m_byScrEffect):
// - 0, render texture: the scene is drawn into a render texture of the logical
//   screen size (made at the first BeginRTT; m_byRTTState 255 made, 254 when it
//   cannot be made, and then nothing is captured or shown until a rebuild);
// - non-zero, back buffer: the scene goes to the screen as usual and only with
//   a zoom or an effect is it copied into a texture of the physical screen size
//   and drawn over it.
//
// Per frame: BeginRTT() before the scene, GetScreen() after it, OnDraw() to
// show it.
//
// After a GL context loss the game sets m_byReloadID to m_byScrSprNum: every
// screen sprite then rebuilds at its own next BeginRTT (in whatever order the
// maps draw) and counts the cursor down once, so the cursor reaches 0 when all
// have rebuilt. A sprite that is not drawn meanwhile keeps no other waiting.
//
// Not pooled: each map keeps one as a static object. GL thread only.
#include <cstdint>

#include "XRender/XScrTexture.h"
#include "XRender/XSprite.h"
#include "engine/2d/RenderTexture.h"

class XGLProgram;
class XShaderBloom;
class XShaderHeat;

// 1 / SCR_SCALE: maps the physical-size copy onto the logical screen; written
// by every construction and rebuild.
extern float fScrScale;

class XScrSprite : public XSprite {
public:
    XScrSprite();
    ~XScrSprite() override;

    void BeginRTT();
    void GetScreen();
    void OnDraw();

    // The picture through the effect's program; no ready check.
    void draw() override;

    // The effect programs shared by every screen sprite, made on first use.
    static XShaderBloom& Bloom();
    static XShaderHeat& Heat();

    uint8_t GetRTTState() const { return m_byRTTState; }
    uint8_t GetScrSprID() const { return m_byScrSprID; }
    eng::RenderTexture& GetRTT() { return m_stRTT; }
    XScrTexture& GetScrTex() { return m_stScrTex; }

    static float m_fScrScale;        // zoom of the captured screen, 1.0 none
    static uint8_t m_byShaderType;   // 0 none, 1 bloom, 2 heat haze
    static uint8_t m_byShaderParam;  // bloom strength 0-100; more is stored back as 100
    static uint8_t m_bySimpleMode;   // read by the maps with m_byShaderType
    static uint8_t m_byReloadID;     // rebuild cursor after a context loss
    static uint8_t m_byScrSprNum;    // screen sprites alive

private:
    // This sprite has not rebuilt since the cursor was last set.
    bool RebuildDue() const { return m_byReloadID != 0 && m_dwRebuiltIn != s_dwCountdowns; }
    // Shows the back-buffer copy again, as constructed, and lets go of the
    // render texture's GL objects.
    void Rebuild();
    // The back-buffer copy, shown at the screen centre.
    void ShowBackBuffer();
    // Makes the render texture and begins drawing into it; 254 on failure.
    void MakeRTT();
    // Scales for a zoom of `zoom` (mirrored vertically: GL's rows run upwards)
    // and visits the sprite.
    void DrawZoomed(float zoom);
    // The program of this draw, current with its uniforms; null when none can
    // draw.
    const eng::GLProgram* ChooseProgram();
    // Bloom with the strength of m_byShaderParam (0.5 at 0, 0.75 at 100 and
    // above; above 100 is stored back as 100) over the screen's pixel size.
    static const eng::GLProgram* BloomProgram();
    static const eng::GLProgram* HeatProgram();

    XScrTexture m_stScrTex;        // the back-buffer copy, physical screen size
    eng::RenderTexture m_stRTT;    // the off-screen target, logical screen size
    uint8_t m_byRTTState = 0;      // 0 not made, 255 made, 254 making failed
    uint8_t m_byScrSprID = 0;      // this sprite's number, 1, 2, ...
    uint32_t m_dwRebuiltIn = 0;    // the countdown this sprite last rebuilt in

    // Countdowns of the cursor finished; the one running has this number.
    static uint32_t s_dwCountdowns;
};
