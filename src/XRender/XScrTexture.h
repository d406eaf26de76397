#pragma once
// The back-buffer copy of the screen-copy sprite: a texture of the physical
// screen size (each side rounded up to a power of two on a GPU that needs it)
// that the frame buffer is copied into after the scene is drawn.
//
// A device whose first copy raises a GL error cannot copy the frame buffer
// into a texture: the screen effects are switched off for the rest of the run
// (SCR_EFFECT, which is XConfig::m_byScrEffect, and XScrSprite::m_byShaderType
// to 0), with one log line. Only the first copy after start is checked, since
// reading the GL error stalls the pipeline.
//
// Held by value by its sprite: reference counting never deletes it. GL thread
// only.
#include <cstdint>

#include "XRender/XTexture2D.h"

// The screen effects' back-buffer switch, read as XConfig::m_byScrEffect (the
// configuration sits above the renderer, the renderer turns it off); 255 at
// load: non-zero copies the back buffer, 0 draws the scene into a render texture.
extern uint8_t SCR_EFFECT;

class XScrTexture : public XTexture2D {
public:
    // (Re)made as an empty, zeroed RGBA8888 texture of SCRPIX_W x SCRPIX_H
    // (content size), nearest filtering. False, logged, when it cannot be made.
    bool InitWithBackBuffer();
    // Copies the frame buffer's (0, 0, SCRPIX_W, SCRPIX_H) into level 0.
    void GetBackBuffer();

    // The next copy is checked again, as the first after start is (tests).
    static void CheckNextCopy() { m_byCheckCopy = 255; }

protected:
    void onLastRelease() override {}

private:
    static uint8_t m_byCheckCopy;  // 255 until the first copy has been checked
};
