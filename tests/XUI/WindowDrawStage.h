#pragma once
// The stage of the window drawing tests: the sprite stage's director on a
// 128 x 128 headless view (one design unit a pixel, SCR_SCALE 1), with one
// node whose visit draws the root window the way the UI manager draws a
// layer's top window, in immediate mode. Pictures are solid PNGs made by the
// image maker and put into the test's pack; windows come from the pool and go
// back to it after the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XSprite/SpriteStage.h"
#include "XUI/WindowStage.h"
#include "XUI/XShowUILine.h"
#include "engine/2d/Node.h"
#include "engine/gl/GLStateCache.h"

namespace xtest {

class WindowDrawStage : public SpriteStage {
protected:
    static constexpr int kSide = 128;

    WindowDrawStage() : SpriteStage(kSide, kSide) {
        XSetScreenGlobals(800, 600);  // SCR_SCALE 1
        UIRoot* node = new UIRoot(*this);
        m_pLayer->addChild(node);
        node->release();
    }
    ~WindowDrawStage() override {
        for (XBaseWindow* window : m_aMade) window->Cleanup();
        g_ShowUILine = 0;
    }

    // A solid w x h PNG of one colour in the pack (StartPacks before use).
    std::string Solid(const std::string& name, int w, int h, const eng::Color4B& colour) {
        return AddPng(name, Picture("size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " +
                                    std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(colour.r) +
                                    " " + std::to_string(colour.g) + " " + std::to_string(colour.b) + "\n"));
    }

    // A shown plain window, in `parent` when given, else the root that the
    // frames draw (the last one made without a parent).
    XBaseWindow* Make(float x, float y, float w, float h, XBaseWindow* parent = nullptr) {
        XBaseWindow* window = NewWindow(x, y, w, h, parent);
        if (!window) return nullptr;
        m_aMade.push_back(window);
        if (!parent) m_pRoot = window;
        return window;
    }

    // The colour fills the frame rectangle (x0, y0)-(x1, y1): a pixel inside
    // each corner shows it, and a pixel beyond the middle of each side (when in
    // the frame) shows the black clear colour.
    void ExpectFilled(int x0, int y0, int x1, int y1, const eng::Color4B& colour) const {
        const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        const int inside[4][2] = {{x0 + 1, y0 + 1}, {x1 - 2, y0 + 1}, {x0 + 1, y1 - 2}, {x1 - 2, y1 - 2}};
        for (const auto& p : inside) EXPECT_TRUE(Shows(p[0], p[1], colour)) << "at " << p[0] << ", " << p[1];
        const int beyond[4][2] = {{x0 - 2, my}, {x1 + 1, my}, {mx, y0 - 2}, {mx, y1 + 1}};
        for (const auto& p : beyond) {
            if (p[0] < 0 || p[0] >= kSide || p[1] < 0 || p[1] >= kSide) continue;
            EXPECT_TRUE(Shows(p[0], p[1], eng::Color4B(0, 0, 0, 255))) << "beyond, at " << p[0] << ", " << p[1];
        }
    }

    // Whether the frame pixel shows the colour (rgb within 2).
    bool Shows(int x, int y, const eng::Color4B& colour) const {
        const eng::Color4B pixel = Pixel(x, y);
        return std::abs(pixel.r - colour.r) <= 2 && std::abs(pixel.g - colour.g) <= 2 &&
               std::abs(pixel.b - colour.b) <= 2;
    }

    XBaseWindow* m_pRoot = nullptr;
    size_t m_dwScissorDepthAfterDraw = 0;

private:
    class UIRoot : public eng::Node {
    public:
        explicit UIRoot(WindowDrawStage& stage) : m_rStage(stage) {}
        void visit() override {
            if (m_rStage.m_pRoot) m_rStage.m_pRoot->OnDraw(0.0f, 0.0f, 1.0f, 255);
            m_rStage.m_dwScissorDepthAfterDraw = eng::GLStateCache::scissorDepth();
        }

    private:
        WindowDrawStage& m_rStage;
    };

    std::vector<XBaseWindow*> m_aMade;
};

const eng::Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

}  // namespace xtest
