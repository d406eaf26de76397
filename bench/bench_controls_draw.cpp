// The draw calls of one frame of a panel of 100 mixed controls, every skin a
// frame of one sheet (one texture) and every caption of one glyph page: 30
// captioned buttons, 10 extended buttons with a nine-slice frame over the up
// picture, 20 captioned radio buttons with backgrounds, 10 sliders (track and
// knob), 20 item windows with background, icon and count, and 10 linkers
// (background and underline),
// each read from its own layout element by its class's reader, on a panel
// with a background, on the headless GL view.
//
// Counted once at set-up (the engine's draw-call counter over one drawn
// frame): draw_calls with the engine's merging of consecutive quads of one
// texture, program, blend and clip switched off (one call per sprite,
// nine-slice and line, one per glyph page of each caption, one for the panel:
// 221 expected) and merged_calls with it on (goal: at most 2 per control,
// 200), and calls_<kind>: the unmerged calls of each kind's controls, drawn
// alone, to tell where a total differs.
//
// Timed: the frame drawn with the merging on and off, each iteration clearing,
// drawing and waiting for GL (Mesa's software rasteriser, the same pixels for
// both, bounds the ratio); the last line printed is merged over unmerged.
// And the library's own time of the merged frame, its GL calls answered by a
// counting stub (counter frame_pct: the share of a 16.7 ms frame), against
// the strongest plain alternative doing the same work: the same number of
// quads a window (counted through the stub), kept in each window's own space
// and written moved to its place into one quad array a frame. What bounds
// it: the quads themselves (a nine-slice is nine, a caption one a glyph).
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XBase/XScreenGlobals.h"
#include "XBenchGL.h"
#include "XBenchGLStub.h"
#include "XBenchRatio.h"
#include "XBenchSheet.h"
#include "XBenchTicks.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/Control/XPanel.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XWindowType.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/VertexTypes.h"

namespace {

constexpr int kViewW = 400;
constexpr int kViewH = 300;
constexpr int kColumns = 10;
constexpr float kCellW = 40.0f;
constexpr float kCellH = 30.0f;

// The sheet's cells, by what they skin.
enum Skin { PANEL, BUTTON_UP, EX_UP, EX_FRAME, RADIO_BG, RADIO_SELECTED, TRACK, KNOB, ITEM_BG, ITEM_ICON, LINK_BG };

const char* const kSkins = "bench_skin_";

std::string SkinName(int skin) { return xbench::SheetFrameName(kSkins, skin); }

// One kind of control of the panel: how many, its class and the attributes
// of its layout element beyond the place and size.
struct Kind {
    const char* m_szName;
    int m_nCount;
    const char* m_szType;
    std::string m_strAttributes;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> s_aKinds = {
        {"button", 30, "XButton", " up=\"" + SkinName(BUTTON_UP) + "\" text=\"OK\" size=\"12\""},
        {"button_ex", 10, "XButtonEx", " up=\"" + SkinName(EX_UP) + "\""},
        {"radio", 20, "XRadioButton",
         " bg=\"" + SkinName(RADIO_BG) + "\" selected=\"" + SkinName(RADIO_SELECTED) + "\" text=\"On\" size=\"12\""},
        {"slider", 10, "XSlider", " bg=\"" + SkinName(TRACK) + "\" up=\"" + SkinName(KNOB) + "\""},
        {"item", 20, "XItemWindow", " bg=\"" + SkinName(ITEM_BG) + "\" Item=\"" + SkinName(ITEM_ICON) + "\" size=\"12\""},
        {"linker", 10, "XLinker", " bg=\"" + SkinName(LINK_BG) + "\" color=\"4278190335\""},
    };
    return s_aKinds;
}

// The control read from its element; null when its reader refuses it.
XBaseWindow* MakeControl(const Kind& kind, int index) {
    const std::string xml = std::string("<") + kind.m_szType + " x=\"" + std::to_string(index % kColumns * kCellW) +
                            "\" y=\"" + std::to_string(index / kColumns * kCellH) + "\" w=\"36\" h=\"26\"" +
                            kind.m_strAttributes + "/>";
    tinyxml2::XMLDocument doc;
    const XWindowD* type = XWindowType::Find(kind.m_szType);
    if (doc.Parse(xml.c_str()) != tinyxml2::XML_SUCCESS || !type) return nullptr;
    XBaseWindow* control = type->m_pfnCreate();
    if (!control) return nullptr;
    if (!control->InitByXml(doc.RootElement())) {
        control->Cleanup();
        return nullptr;
    }
    control->ShowWindow(true);
    return control;
}

// What the readers leave to scripts: the frame of the extended buttons and
// the counts of the item windows.
void Complete(const Kind& kind, XBaseWindow& control) {
    const std::string name = kind.m_szName;
    if (name == "button_ex")
        static_cast<XButtonEx&>(control).SetUpScale9ByFrame(SkinName(EX_FRAME).c_str(), 4, 4, 8, 8);
    if (name == "item") static_cast<XItemWindow&>(control).SetCount(12);
}

// The view, the sheet's frames and the panel, made once.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_pView && m_pPanel && m_nControls == 100; }

    // The draw calls of one frame of the panel, or of the controls of one kind
    // alone (the panel's own background left out).
    uint32_t CallsOfFrame(bool merging, const char* kind = nullptr) {
        eng::QuadRenderer::setMerging(merging);
        const uint32_t before = eng::RenderStats::getDrawCalls();
        if (kind) {
            for (const auto& shown : m_aControls)
                if (shown.first == std::string(kind)) Draw(*shown.second);
        } else {
            Draw(*m_pPanel);
        }
        const uint32_t calls = eng::RenderStats::getDrawCalls() - before;
        eng::QuadRenderer::setMerging(true);
        return calls;
    }
    void Frame(bool merging) {
        eng::QuadRenderer::setMerging(merging);
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(*m_pPanel);
        glFinish();
        eng::QuadRenderer::setMerging(true);
    }
    // The place of each window drawn (the panel first) and the quads it draws
    // itself, counted through the stub: the panel's own are those of the
    // whole frame less its controls'.
    std::vector<std::pair<eng::Vec2, long>> QuadsOfWindows() {
        xbench::StubbedGL stub;
        std::vector<std::pair<eng::Vec2, long>> quads{{eng::Vec2(m_pPanel->m_fX, m_pPanel->m_fY), QuadsOf(*m_pPanel)}};
        for (const auto& shown : m_aControls) {
            quads.emplace_back(eng::Vec2(shown.second->m_fX, shown.second->m_fY), QuadsOf(*shown.second));
            quads.front().second -= quads.back().second;
        }
        return quads;
    }
    // The frame as the library's own work: GL answered by the stub.
    void Tick() {
        Draw(*m_pPanel);
        benchmark::ClobberMemory();
    }

private:
    Stage() : m_pView(eng::GLView::create(kViewW, kViewH)) {
        if (!m_pView) return;
        XSetScreenGlobals(kViewW, kViewH);
        XWindowType::InitAllType();
        eng::Texture2D* texture = xbench::MakeSheetTexture();  // kept for the process
        if (!texture) return;
        xbench::AddSheetFrames(texture, kSkins);
        m_pPanel = XPanel::Create();
        m_pPanel->SetSprByFrameName(SkinName(PANEL).c_str());
        m_pPanel->SetSize(float(kViewW), float(kViewH));
        m_pPanel->ShowWindow(true);
        for (const Kind& kind : Kinds())
            for (int i = 0; i < kind.m_nCount; ++i) {
                XBaseWindow* control = MakeControl(kind, m_nControls);
                if (!control) continue;
                Complete(kind, *control);
                m_pPanel->AddChild(control);
                m_aControls.emplace_back(kind.m_szName, control);
                ++m_nControls;
            }
    }

    static long QuadsOf(XBaseWindow& window) {
        const long before = xbench::g_nDrawnIndices;
        Draw(window);
        return (xbench::g_nDrawnIndices - before) / 6;
    }
    static void Draw(XBaseWindow& window) {
        eng::MatrixStack::modelView().loadIdentity();
        window.OnDraw(0.0f, 0.0f, 1.0f, 255);
        eng::GLStateCache::flush();
    }

    std::unique_ptr<eng::GLView> m_pView;
    XBaseWindow* m_pPanel = nullptr;
    std::vector<std::pair<std::string, XBaseWindow*>> m_aControls;
    int m_nControls = 0;
};

void Panel(benchmark::State& state, bool merging) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no headless GL view, or a control was refused");
    state.counters["draw_calls"] = stage.CallsOfFrame(false);
    state.counters["merged_calls"] = stage.CallsOfFrame(true);
    for (const Kind& kind : Kinds())
        state.counters[std::string("calls_") + kind.m_szName] = stage.CallsOfFrame(false, kind.m_szName);
    for (auto _ : state) stage.Frame(merging);
}

void BM_PanelOwn(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no headless GL view, or a control was refused");
    xbench::StubbedGL stub;
    xbench::RunTicks(state, stage);
}

// The plain side of the own time: each window's quads kept in its own space
// and written, moved to its place, into one array a frame, as a renderer
// that knows the panel never changes would draw them.
class PlainPanel {
public:
    explicit PlainPanel(const std::vector<std::pair<eng::Vec2, long>>& windows) {
        for (const auto& window : windows) {
            m_aPlaces.push_back(window.first);
            std::vector<eng::V3F_C4B_T2F_Quad> local(size_t(window.second));
            for (size_t i = 0; i < local.size(); ++i) {
                const float x = float(i % 4) * 9.0f, y = float(i / 4 % 3) * 8.0f;
                local[i].bl.vertices = {x, y, 0};
                local[i].br.vertices = {x + 9, y, 0};
                local[i].tl.vertices = {x, y + 8, 0};
                local[i].tr.vertices = {x + 9, y + 8, 0};
            }
            m_aLocal.push_back(local);
            m_nQuads += local.size();
        }
        m_aQuads.resize(m_nQuads);
    }
    void Tick() {
        size_t at = 0;
        for (size_t w = 0; w < m_aLocal.size(); ++w) {
            const eng::Vec2& place = m_aPlaces[w];
            for (eng::V3F_C4B_T2F_Quad q : m_aLocal[w]) {
                for (eng::V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                    v->vertices.x += place.x;
                    v->vertices.y += place.y;
                }
                m_aQuads[at++] = q;
            }
        }
        benchmark::DoNotOptimize(m_aQuads.data());
        benchmark::ClobberMemory();
    }
    size_t Quads() const { return m_nQuads; }

private:
    std::vector<eng::Vec2> m_aPlaces;
    std::vector<std::vector<eng::V3F_C4B_T2F_Quad>> m_aLocal;
    std::vector<eng::V3F_C4B_T2F_Quad> m_aQuads;
    size_t m_nQuads = 0;
};

void BM_PlainQuadsOwn(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no headless GL view, or a control was refused");
    PlainPanel panel(stage.QuadsOfWindows());
    state.counters["quads"] = double(panel.Quads());
    xbench::RunTicks(state, panel);
}

void BM_PanelMerged(benchmark::State& state) { Panel(state, true); }
void BM_PanelUnmerged(benchmark::State& state) { Panel(state, false); }

BENCHMARK(BM_PanelMerged)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PanelUnmerged)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PanelOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQuadsOwn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv, {{"BM_PanelMerged", "BM_PanelUnmerged"}, {"BM_PanelOwn", "BM_PlainQuadsOwn"}});
}
