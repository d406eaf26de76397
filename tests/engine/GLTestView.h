#pragma once
// A headless GL view for tests that draw and read pixels back. It is current on
// construction, with the model-view stack reset and the frame cleared to the
// colour given. Without GL the construction fails the test loudly (the engine
// log says why); check ok() with ASSERT_TRUE before drawing.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/base/Types.h"

namespace xtest {

class GLTestView {
public:
    GLTestView(int width, int height, const eng::Color4B& clearColor = eng::Color4B(0, 0, 0, 255))
        : m_view(eng::GLView::create(width, height)) {
        if (!m_view) {
            ADD_FAILURE() << "no headless GL view of " << width << " x " << height
                          << " (see the GLContext/GLView lines of the engine log)";
            return;
        }
        eng::MatrixStack::modelView().loadIdentity();
        clear(clearColor);
    }

    bool ok() const { return m_view != nullptr; }
    eng::GLView* view() const { return m_view.get(); }
    eng::GLView* operator->() const { return m_view.get(); }

    // The whole frame, bars included.
    void clear(const eng::Color4B& color) {
        glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
        m_view->clear();
    }

    // Frame pixel, (0, 0) at the lower left.
    eng::Color4B pixel(int x, int y) const { return m_view->readPixel(x, y); }

    // Pixels of the frame rectangle [x0, x1) x [y0, y1) (lower-left origin) that
    // satisfy the test.
    int countPixels(int x0, int y0, int x1, int y1, const std::function<bool(const eng::Color4B&)>& test) const {
        std::vector<unsigned char> rgba;
        m_view->readPixels(rgba);
        const int wide = int(m_view->getFrameSize().width);
        const int high = int(m_view->getFrameSize().height);
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, high); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, wide); ++x) {
                const unsigned char* p = &rgba[(size_t(high - 1 - y) * size_t(wide) + size_t(x)) * 4];
                if (test(eng::Color4B(p[0], p[1], p[2], p[3]))) ++count;
            }
        return count;
    }

private:
    std::unique_ptr<eng::GLView> m_view;
};

// Channels r, g, b within the tolerance (alpha is not compared: blending
// writes it as GL's blend function says, not as the picture shows).
inline testing::AssertionResult rgbNear(const eng::Color4B& actual, const eng::Color4B& expected, int tolerance = 1) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rgb(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ") is not rgb(" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ") within " << tolerance;
}

}  // namespace xtest
