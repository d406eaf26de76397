// A touch began through the UI manager on a realistic screen of 1,004 windows,
// against a flat scan of the same screen rectangles.
//
// The screen: four top windows in layers 0 to 3 (a full-screen HUD, a dialog, a
// side bar and a top bar), each split into 10 panels, each panel into 4
// sub-panels, each sub-panel holding a row of 5 pooled buttons that take a
// touch inside their closed rectangle: 251 windows per top window, 800 buttons.
// Both sides find, for each of 256 fixed points spread over the 800 x 600
// screen, the button that takes the touch:
// - XUIManger::ccTouchBegan: the view point turned to UI units, the top layer,
//   then the ordinary layers from the highest down, each window testing its
//   rectangle and offering a fresh touch to its children from the tail back;
// - the strongest plain alternative: a vector of the buttons' screen-space
//   rectangles in touch order (highest layer first, each child list tail
//   first), scanned from the front with the same closed hit rule and the same
//   shown and enabled checks, stopping at the first hit.
// The goal: at most 2 times the flat scan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XBenchRatio.h"
#include "XUI/Control/XPooledWindow.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "engine/base/Touch.h"

class XBenchButton;
template <>
struct XMemPoolBlock<XBenchButton> {
    static constexpr uint16_t value = 128;
};

// A button's hit rule: shown, enabled and the point in its closed rectangle.
class XBenchButton : public XPooledWindow<XBenchButton> {
public:
    static constexpr const char* kControlName = "XBenchButton";
    static constexpr const char* kSourceFile = __FILE__;

    int ccTouchBegan(eng::Touch* touch, eng::Event*) override {
        if (!IsShown() || !m_byTouchEnable) return 0;
        const eng::Vec2 p = touch->getLocationInView();
        return p.x >= m_fX && p.x <= m_fX + m_fW && p.y >= m_fY && p.y <= m_fY + m_fH ? 1 : 0;
    }
};

namespace {

constexpr int kPoints = 256;

struct Box {
    float x, y, w, h;
};

// The flat side: one record per button, in touch order.
struct FlatRect {
    float x0, y0, x1, y1;
    uint8_t shown;
    uint8_t enabled;
};

XBaseWindow* Place(XBaseWindow* window, const Box& box) {
    window->m_fX = box.x;
    window->m_fY = box.y;
    window->SetSize(box.w, box.h);
    window->ShowWindow(true);
    return window;
}

// The cell (col, row) of a cols x rows grid over a w x h area, inset by 2.
Box Cell(float w, float h, int cols, int rows, int col, int row) {
    const float cw = w / cols, ch = h / rows;
    return Box{col * cw + 2, row * ch + 2, cw - 4, ch - 4};
}

void Fill(XBaseWindow* parent, int cols, int rows, int depth) {
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const Box box = Cell(parent->m_fW, parent->m_fH, cols, rows, col, row);
            if (depth == 2) {
                parent->AddChild(Place(XBenchButton::Create(), box));
                continue;
            }
            XBaseWindow* panel = Place(XBaseWindow::Create(), box);
            parent->AddChild(panel);
            if (depth == 0)
                Fill(panel, 2, 2, 1);
            else
                Fill(panel, 5, 1, 2);
        }
}

void Collect(XBaseWindow* window, float ox, float oy, std::vector<FlatRect>& out) {
    const float x = ox + window->m_fX, y = oy + window->m_fY;
    if (dynamic_cast<XBenchButton*>(window)) {
        out.push_back(FlatRect{x, y, x + window->m_fW, y + window->m_fH, uint8_t(window->IsShown()),
                               window->m_byTouchEnable});
        return;
    }
    for (XBaseWindow* child = window->m_pTail; child; child = child->m_pLinkPrev) Collect(child, x, y, out);
}

struct Screen {
    std::vector<FlatRect> rects;
    std::vector<eng::Vec2> points;  // in view, y from the top

    Screen() {
        const Box tops[] = {{0, 0, 800, 600}, {100, 50, 600, 500}, {600, 0, 200, 600}, {0, 520, 800, 80}};
        for (int layer = 0; layer < 4; ++layer) {
            XBaseWindow* top = Place(XBaseWindow::Create(), tops[layer]);
            Fill(top, 5, 2, 0);
            top->SetLayer(int8_t(layer));
        }
        for (int layer = XUIManger::LAYER_COUNT - 1; layer >= 0; --layer)
            if (XBaseWindow* top = XUIManger::GetLayerTop(uint8_t(layer))) Collect(top, 0, 0, rects);
        uint32_t seed = 12345;
        for (int i = 0; i < kPoints; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = float(seed >> 8 & 0xFFFF) / 65536.0f * SCR_W;
            seed = seed * 1664525u + 1013904223u;
            const float y = float(seed >> 8 & 0xFFFF) / 65536.0f * SCR_H;
            points.emplace_back(x, y);
        }
    }
};

const Screen& TheScreen() {
    static const Screen s_oScreen;
    return s_oScreen;
}

int FlatHit(const std::vector<FlatRect>& rects, const eng::Vec2& p) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const FlatRect& r = rects[i];
        if (r.shown && r.enabled && p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1) return int(i);
    }
    return -1;
}

void BM_UIManagerTouchBegan(benchmark::State& state) {
    const Screen& screen = TheScreen();
    eng::Touch touch;
    int taken = 0;
    for (auto _ : state)
        for (const eng::Vec2& p : screen.points) {
            touch.setTouchInfo(1, p.x, p.y);
            taken += XUIManger::ccTouchBegan(&touch, nullptr) ? 1 : 0;
        }
    benchmark::DoNotOptimize(taken);
    state.counters["windows"] = 1004;
    state.counters["hits"] = double(taken) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_FlatRectScan(benchmark::State& state) {
    const Screen& screen = TheScreen();
    int taken = 0;
    for (auto _ : state)
        for (const eng::Vec2& p : screen.points) {
            taken += FlatHit(screen.rects, eng::Vec2(p.x, float(SCR_H) - p.y)) >= 0 ? 1 : 0;
            benchmark::DoNotOptimize(taken);
        }
    state.counters["rects"] = double(screen.rects.size());
    state.counters["hits"] = double(taken) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_UIManagerTouchBegan);
BENCHMARK(BM_FlatRectScan);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_UIManagerTouchBegan", "BM_FlatRectScan"}});
}
