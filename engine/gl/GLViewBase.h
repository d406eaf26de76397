#pragma once
// What the director needs of the GL view, so that the director itself makes no
// GL call. The GL side (eng::GLView) implements it. The view also keeps the
// projection stack (MatrixStack::projection()) matching its design area: it
// loads an orthographic projection of (0, 0)-(width, height) whenever the design
// resolution changes, so that node coordinates are design units.
#include "engine/base/Types.h"

namespace eng {

class GLViewBase {
public:
    virtual ~GLViewBase() = default;

    // Clears the colour and depth buffers.
    virtual void clear() = 0;
    // Shows the drawn frame.
    virtual void swapBuffers() = 0;
    // Ends the view; the process is asked to end through the platform. The
    // director forgets the view right after.
    virtual void end() = 0;
    // The design resolution in logical units: the director's window size.
    virtual Size getDesignResolutionSize() const = 0;
};

}  // namespace eng
