#pragma once
// The GL view: the surface the director draws into. By default it is a headless
// pbuffer of the frame size on the process's one GL context (GLContext).
//
// Sizes: the frame size is the surface in physical pixels; the design
// resolution is the logical area the game lays out in. The fit is show-all:
// scale = min(frame.w / design.w, frame.h / design.h), and the design area,
// scaled, is centred in the frame (bars on two sides when the aspect ratios
// differ). Until a design resolution is set it follows the frame size (scale 1).
// The visible size is the design size: the whole design area shows.
//
// The view keeps the GL viewport and the projection stack matching its fit
// while it is current: an orthographic projection of (0, 0)-(design size), so
// that node coordinates are design units. GL thread only.
#include <EGL/egl.h>

#include <memory>
#include <vector>

#include "engine/gl/GLViewBase.h"
#include "engine/base/Types.h"

namespace eng {

class GLView : public GLViewBase {
public:
    // The engine's shared view, made on first use without a surface; setting its
    // frame size makes the surface. Never destroyed. Its making registers the GL
    // side's purge hooks with the director (primitives, programs, state cache,
    // the pending GL error).
    static GLView* getInstance();
    // A view of its own with a surface of the frame size, current on return;
    // NULL (and a log line) when no GL context or surface can be made.
    static std::unique_ptr<GLView> create(int frameWidth, int frameHeight);

    GLView() = default;
    ~GLView() override;
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // Makes a surface of the new size (the old one and its pixels go) and makes
    // the view current; a design resolution set before keeps its fit to the new
    // frame. Sizes below 1 or above 16,384 pixels are refused. False, with a log
    // line, when the surface cannot be made.
    bool setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_stFrameSize; }
    // Sets the design resolution with the show-all fit; sizes that are not
    // positive are refused (logged) and leave the fit as it was.
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const override { return m_stDesignSize; }
    Size getVisibleSize() const { return m_stDesignSize; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // The design area in frame pixels (origin lower left).
    const Rect& getViewPortRect() const { return m_stViewPort; }
    // A frame location (pixels, y from the top) in design units (y from the top).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    // Makes the view's surface current and applies its viewport and projection.
    bool makeCurrent();
    bool isOpenGLReady() const { return m_pSurface != EGL_NO_SURFACE; }

    // GLViewBase: the whole frame, bars included.
    void clear() override;
    // Finishes the frame (the quads held are drawn, the frame's draw calls
    // counted); the pixels stay readable until the next frame is drawn.
    void swapBuffers() override;
    // Lets the surface go and asks the Java side to end the process. The view can
    // be given a frame size again afterwards.
    void end() override;

    // The whole frame as RGBA bytes, rows from the top down; false (and out
    // emptied) without a surface.
    bool readPixels(std::vector<unsigned char>& out);
    // One frame pixel, (0, 0) at the lower left as in GL; (0, 0, 0, 0) outside
    // the frame or without a surface.
    Color4B readPixel(int x, int y);

private:
    void updateFit();
    void applyViewportAndProjection() const;
    void releaseSurface();
    // The current surface's pixels, rows from the top.
    void copyFrame(std::vector<unsigned char>& out) const;

    EGLSurface m_pSurface = EGL_NO_SURFACE;
    Size m_stFrameSize;
    Size m_stDesignSize;
    bool m_bDesignSet = false;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    Rect m_stViewPort;
};

}  // namespace eng
