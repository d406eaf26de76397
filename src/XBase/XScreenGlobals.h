#pragma once
// The screen globals, fixed once at launch and read everywhere: the design size
// in logical pixels (the height is always 600, the width follows the aspect
// ratio) and the GL view's landscape size in physical pixels.
#include <cstdint>

extern uint16_t SCR_W;     // design width, logical pixels (800 until launch)
extern uint16_t SCR_H;     // design height, logical pixels: 600
extern uint16_t SCRPIX_W;  // GL view width, physical pixels (800 until launch)
extern uint16_t SCRPIX_H;  // GL view height, physical pixels (600 until launch)
extern float SCR_SCALE;    // physical pixels per logical pixel (1.0 until launch)
// 255 when the device name begins with "MI" (the maps then skip the screen
// copy); 0 otherwise. The game layer sets it at launch.
extern uint8_t g_byMI;

// Sets SCRPIX_W/H, SCR_W and SCR_SCALE from the landscape view size w x h
// (w >= h). A size without area changes nothing and gives false.
bool XSetScreenGlobals(float w, float h);
