/*
 * Derives the design width from the view's aspect ratio, then the scale from that truncated width.
 */
#include "XBase/XScreenGlobals.h"

#include "XBase/XNumCast.h"

uint16_t SCR_W = 800;
uint16_t SCR_H = 600;
uint8_t g_byMI = 0;
uint16_t SCRPIX_W = 800;
uint16_t SCRPIX_H = 600;
float SCR_SCALE = 1.0f;

bool XSetScreenGlobals(float w, float h) {
    // Negated comparisons, so NaN is refused too.
    if (!(w > 0.0f) || !(h > 0.0f)) return false;
    SCRPIX_W = XNumCast<uint16_t, uint32_t>(w);
    SCRPIX_H = XNumCast<uint16_t, uint32_t>(h);
    // In float and in this order: 2560 x 1600 gives 959, just below 960.
    float fWidth = (1.0f / h) * w * float(SCR_H);
    SCR_W = XNumCast<uint16_t, uint32_t>(fWidth);
    // 1920 x 1080 gives width 1066 and scale about 1.801.
    if (SCR_W != 0) SCR_SCALE = w / float(SCR_W);
    return true;
}
