#pragma once
// The window-outline switch: 255 draws every window's rectangle, 0 does not.
// Toggled by the script function ShowUILine, read by the windows' drawing.
#include <cstdint>

#include "engine/base/Types.h"

extern uint8_t g_ShowUILine;

class XShowUILine {
public:
    XShowUILine() = delete;

    // The blue outline of a window drawn at `origin`, w x h on screen.
    static void DrawRect(const eng::Vec2& origin, float w, float h);
};
