#pragma once
// The window-outline switch: 255 draws every window's rectangle, 0 does not.
// Toggled by the script function ShowUILine, read by the windows' drawing.
#include <cstdint>

extern uint8_t g_ShowUILine;
