/*
 * Manages a pbuffer surface on the shared GL context and fits the design area into it.
 * setFrameSize() makes the surface, updateFit() derives scale and viewport from the frame and
 * design sizes, and makeCurrent() binds the surface and applies both to GL and the projection
 * stack. Clearing and reading go through makeCurrent() first, so they work even when another view
 * was current; swapBuffers() instead does nothing unless this view is current. Held quads are
 * flushed before the surface is switched, swapped or destroyed.
 */
#include "engine/gl/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Director.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/gl/GLContext.h"
#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/base/Log.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "platform/JavaSide.h"

namespace eng {
namespace {

// Depth range of the 2D projection: room for z orders either side of 0.
constexpr float kProjectionDepth = 1024.0f;
// Larger than any screen; EGL refuses far smaller surfaces on most drivers anyway.
constexpr float kMaxFrameSide = 16384.0f;

// What the director's purge empties of the GL side, and how it reads GL errors.
void registerPurgeHooks() {
    Director::setPurgeHook(PurgeStep::DrawPrimitives, &DrawPrimitives::reset);
    Director::setPurgeHook(PurgeStep::ShaderCache, &GLProgramCache::purge);
    Director::setPurgeHook(PurgeStep::GLStateCache, &GLStateCache::invalidate);
    Director::setGLErrorHook([] { return unsigned(glGetError()); });
}

}  // namespace

GLView* GLView::getInstance() {
    // The initialiser runs once, so the purge hooks are registered a single time; views from
    // create() register none.
    static GLView* s_pShared = [] {
        registerPurgeHooks();
        return new GLView();
    }();
    return s_pShared;
}

std::unique_ptr<GLView> GLView::create(int frameWidth, int frameHeight) {
    auto view = std::make_unique<GLView>();
    if (!view->setFrameSize(float(frameWidth), float(frameHeight))) return nullptr;
    return view;
}

GLView::~GLView() {
    releaseSurface();
}

bool GLView::setFrameSize(float width, float height) {
    // Written as a negated condition so that NaN, which fails every comparison, is refused as
    // well.
    if (!(width >= 1.0f && height >= 1.0f && width <= kMaxFrameSide && height <= kMaxFrameSide)) {
        log("GLView: refused frame size %.1f x %.1f", double(width), double(height));
        return false;
    }
    const int pixelsWide = int(std::lround(width));
    const int pixelsHigh = int(std::lround(height));
    GLContext* context = GLContext::getInstance();
    if (!context) {
        log("GLView: no GL context, so no %d x %d view; nothing will be drawn", pixelsWide, pixelsHigh);
        return false;
    }
    // Refusals above leave the old surface in use. From here on it is gone, and if createPbuffer
    // fails the view has no surface while the frame size and fit keep their old values.
    releaseSurface();
    m_pSurface = context->createPbuffer(pixelsWide, pixelsHigh);
    if (m_pSurface == EGL_NO_SURFACE) return false;
    m_stFrameSize = Size(float(pixelsWide), float(pixelsHigh));
    // The fit has to be computed before makeCurrent(), which applies the viewport and projection
    // derived from it.
    updateFit();
    return makeCurrent();
}

void GLView::setDesignResolutionSize(float width, float height) {
    if (!(width > 0.0f && height > 0.0f)) {
        log("GLView: refused design resolution %.1f x %.1f", double(width), double(height));
        return;
    }
    m_stDesignSize = Size(width, height);
    m_bDesignSet = true;
    updateFit();
}

void GLView::updateFit() {
    if (!m_bDesignSet) m_stDesignSize = m_stFrameSize;
    // The smaller ratio lets the whole design area fit. A 1280 x 720 frame with a 960 x 640 design
    // gives min(1.333, 1.125) = 1.125, so the area is 1080 x 720 and the viewport starts at x =
    // 100, y = 0. The check for positive sizes avoids a division by zero.
    const float scale = m_stDesignSize.width > 0.0f && m_stDesignSize.height > 0.0f
                            ? std::min(m_stFrameSize.width / m_stDesignSize.width,
                                       m_stFrameSize.height / m_stDesignSize.height)
                            : 1.0f;
    m_fScaleX = m_fScaleY = scale;
    const float wide = m_stDesignSize.width * scale;
    const float high = m_stDesignSize.height * scale;
    m_stViewPort = Rect(std::round((m_stFrameSize.width - wide) / 2.0f), std::round((m_stFrameSize.height - high) / 2.0f),
                        std::round(wide), std::round(high));
    GLContext* context = GLContext::getInstance();
    // When another surface is current, its viewport must not be overwritten; makeCurrent() applies
    // this fit later.
    if (context && context->isCurrent(m_pSurface)) applyViewportAndProjection();
}

void GLView::applyViewportAndProjection() const {
    glViewport(GLint(m_stViewPort.origin.x), GLint(m_stViewPort.origin.y), GLsizei(m_stViewPort.size.width),
               GLsizei(m_stViewPort.size.height));
    // The projection stack is shared by all views. Loading it also raises its version, which makes
    // the quad renderer start a new run.
    MatrixStack::projection().load(Mat4::orthographic(0.0f, m_stDesignSize.width, 0.0f, m_stDesignSize.height,
                                                      -kProjectionDepth, kProjectionDepth));
}

Vec2 GLView::convertFrameToDesign(const Vec2& framePoint) const {
    // Height of the bar above the design area. For a 720 x 1280 frame and a 640 x 960 design the
    // scale is 1.125 and the viewport spans y 100 to 1180, so top is 100 and the frame point (360,
    // 640) becomes (320, 480). Points in the bars come out beyond the design area.
    const float top = m_stFrameSize.height - m_stViewPort.getMaxY();
    return Vec2((framePoint.x - m_stViewPort.origin.x) / m_fScaleX, (framePoint.y - top) / m_fScaleY);
}

bool GLView::makeCurrent() {
    // Held quads belong to the surface and projection of the moment they came.
    GLStateCache::flush();
    GLContext* context = GLContext::getInstance();
    if (!context || m_pSurface == EGL_NO_SURFACE || !context->makeCurrent(m_pSurface)) return false;
    applyViewportAndProjection();
    return true;
}

void GLView::clear() {
    if (!makeCurrent()) return;
    // glClear ignores the viewport, so the bars are cleared too.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLView::swapBuffers() {
    GLContext* context = GLContext::getInstance();
    if (!context || !context->isCurrent(m_pSurface)) return;
    // Flushed before endFrame() so that the last batch counts towards this frame's draw calls.
    GLStateCache::flush();
    RenderStats::endFrame();
    // A pbuffer has no front buffer: the swap is EGL's no-op and the finish
    // completes the frame for whoever reads it.
    context->swapBuffers(m_pSurface);
    glFinish();
}

void GLView::end() {
    releaseSurface();
    plat::javaSide().terminateProcess();
}

void GLView::releaseSurface() {
    if (m_pSurface == EGL_NO_SURFACE) return;
    GLStateCache::flush();
    if (GLContext* context = GLContext::getInstance()) context->destroySurface(m_pSurface);
    // Reset even when there is no context, so a second call, such as the destructor's after end(),
    // returns at once.
    m_pSurface = EGL_NO_SURFACE;
}

bool GLView::readPixels(std::vector<unsigned char>& out) {
    out.clear();
    if (!makeCurrent()) return false;
    try {
        copyFrame(out);
        return true;
    } catch (...) {
        // Reached when the pixel buffers cannot be allocated, for one; the caller then gets false
        // and an empty vector.
        log("GLView::readPixels: Catch c++ exception");
    }
    out.clear();
    return false;
}

void GLView::copyFrame(std::vector<unsigned char>& out) const {
    const size_t wide = size_t(m_stFrameSize.width);
    const size_t high = size_t(m_stFrameSize.height);
    const size_t rowBytes = wide * 4;
    std::vector<unsigned char> bottomUp(rowBytes * high);
    // Rows of four-byte pixels are always a multiple of 4 long, so GL adds no padding and rowBytes
    // is the true distance between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(wide), GLsizei(high), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are copied in reverse: with three rows, output row
    // 0 comes from GL row 2.
    for (size_t row = 0; row < high; ++row)
        std::memcpy(out.data() + row * rowBytes, bottomUp.data() + (high - 1 - row) * rowBytes, rowBytes);
}

Color4B GLView::readPixel(int x, int y) {
    // makeCurrent() is tested last, so a point outside the frame causes no surface switch or
    // flush. Here y counts from the bottom: the pixel is in row height - 1 - y of readPixels().
    if (x < 0 || y < 0 || x >= int(m_stFrameSize.width) || y >= int(m_stFrameSize.height) || !makeCurrent())
        return Color4B(0, 0, 0, 0);
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return Color4B(pixel[0], pixel[1], pixel[2], pixel[3]);
}

}  // namespace eng
