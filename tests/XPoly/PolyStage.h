#pragma once
// Polygons on the UI manager's stage (64 x 48 design units, one a pixel,
// cleared to black): a shown polygon in no layer, drawn on the next frame from
// a probe window with the parent's origin, scale and alpha a test chooses, and
// the lit pixels of a box read back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XPoly.h"

namespace xtest {

// What a parent hands a child it draws.
struct ParentDraw {
    float x = 0.0f, y = 0.0f, scale = 1.0f;
    uint8_t alpha = 255;
};

class PolyStage : public UIMangerStage {
protected:
    ~PolyStage() override {
        for (XPoly* poly : m_aPolys) poly->Cleanup();
    }

    // A shown polygon at (x, y) with the colour and vertices given.
    XPoly* Poly(float x, float y, const eng::Color4B& color, std::initializer_list<eng::Vec2> vertices) {
        auto* poly = static_cast<XPoly*>(Place(XPoly::Create(), x, y, 0, 0, nullptr, -1));
        if (!poly) {
            ADD_FAILURE() << "the polygon pool gave nothing";
            return nullptr;
        }
        m_aPolys.push_back(poly);
        poly->SetLineColor(color.r, color.g, color.b, color.a);
        for (const eng::Vec2& v : vertices) poly->AddVertice(v.x, v.y);
        return poly;
    }

    // One frame that draws the polygon as a parent drawn as `draw` would.
    void DrawFrame(XPoly* poly, const ParentDraw& draw = ParentDraw()) {
        ProbeWindow* probe = Probe(0, 0, 0, 0);
        probe->m_fnOnDraw = [=] { poly->OnDraw(draw.x, draw.y, draw.scale, draw.alpha); };
        Frame();
        probe->m_fnOnDraw = nullptr;
        probe->ShowWindow(false);
    }

    static bool IsLit(const eng::Color4B& c) { return c.r > 0 || c.g > 0 || c.b > 0; }
    // Lit pixels in [x0, x1) x [y0, y1).
    int Lit(int x0, int y0, int x1, int y1) const {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) lit += IsLit(Pixel(x, y)) ? 1 : 0;
        return lit;
    }
    int LitAll() const { return Lit(0, 0, kScreenW, kScreenH); }

private:
    std::vector<XPoly*> m_aPolys;
};

}  // namespace xtest
