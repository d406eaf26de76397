// A 200 x 300 vertical scroll bar flinging its content from end to end and
// back, over a list of 1,000 rows (a picture each, 200 x 30) and over a grid
// of 1,000 rows in one column (a button each: an icon picture and a caption
// "Row n"). Every iteration is one frame: the player's finger (a drag of 300
// over 4 ticks whenever the content stands still, so that it flings at the
// greatest speed; turned round at either end), the logic tick and the draw.
//
// The library's own time: the GL calls of the drawing answered by a counting
// stub, so that what is left is the library's work (the bar lays its content
// out every draw, the container shows and ticks the rows overlapping the bar
// and hides the others, each shown row is drawn). The goal: under 1 % of a
// 16.7 ms frame (counter frame_pct; us_per_tick is the whole frame).
//
// Counted over a fixed run after the timing: the rows drawn a frame (rows_avg,
// rows_max), of them those wholly outside the bar (rows_outside_max: 0) and
// those that only touch its top or bottom edge (rows_edge_max: the culling
// keeps a row whose edge lies on the bar's, which the clip then hides), the
// draw calls a frame (draw_calls, with the engine merging consecutive quads:
// the list's rows share one; a grid row's caption is of the glyph page), and
// the glyphs rendered and render strings taken during the timed frames
// (glyphs_made, strings_made: both 0, every caption is made at set-up).
//
// The plain alternative doing the same work: the same 1,000 rows as a vector
// of rectangles, laid out from the content position of each frame (the
// library's own positions, recorded), culled by the viewport by the same
// closed rule, and the quads of the rows kept (a picture's four corners; for
// the grid also the caption's glyph quads, five an outlined glyph, moved with
// the row) written into a quad array, as a batch would take them. What bounds
// it: the walk of all 1,000 rows a frame, which both sides make (the library
// twice: the layout in the draw and the culling in the tick), and the quads
// of the ten or so rows in view.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "XUI/Control/XButton.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/base/Touch.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/VertexTypes.h"
#include "engine/text/TextRasterizer.h"

namespace {

constexpr int kRows = 1000;
constexpr float kBarW = 200.0f;
constexpr float kBarH = 300.0f;
constexpr float kRowH = 30.0f;
constexpr float kIcon = 16.0f;
constexpr int kDragTicks = 4;
constexpr float kDragStep = 75.0f;
constexpr int kCountedFrames = 2000;
constexpr int kOutlined = 5;  // quads of an outlined glyph

const char* const kCells = "bench_scroll_cell_";

std::string CellName(int i) { return xbench::SheetFrameName(kCells, i); }

// The view, the screen globals and the sheet's frames, made once.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_pView && m_pTexture; }

private:
    Stage() : m_pView(eng::GLView::create(int(kBarW), int(kBarH))) {
        if (!m_pView) return;
        XSetScreenGlobals(uint16_t(kBarW), uint16_t(kBarH));
        m_pTexture = xbench::MakeSheetTexture();
        if (m_pTexture) xbench::AddSheetFrames(m_pTexture, kCells);
    }

    std::unique_ptr<eng::GLView> m_pView;
    eng::Texture2D* m_pTexture = nullptr;  // kept for the process
};

// The player's finger: a drag of kDragTicks moves whenever the content
// stands still, towards the end it has not reached yet.
class Finger {
public:
    explicit Finger(XScrollBar& bar) : m_oBar(bar) {}

    // The touches of the coming frame, before its tick.
    void Play(const XBaseWindow& content) {
        if (!m_nMoves) {
            if (m_oBar.m_fSpeed != 0.0f || m_oBar.m_byGliding) return;
            if (content.m_fY >= 0.0f) m_fSign = -1.0f;
            if (content.m_fY <= kBarH - content.m_fH) m_fSign = 1.0f;
            m_fY = kBarH / 2;
            Send(Phase::Began);
        }
        m_fY += m_fSign * kDragStep;
        Send(Phase::Moved);
        if (++m_nMoves < kDragTicks) return;
        Send(Phase::Ended);
        m_nMoves = 0;
    }

private:
    enum class Phase { Began, Moved, Ended };

    void Send(Phase phase) {
        m_oTouch.setTouchInfo(0, kBarW / 2, m_fY);
        if (phase == Phase::Began) m_oBar.ccTouchBegan(&m_oTouch, nullptr);
        if (phase == Phase::Moved) m_oBar.ccTouchMoved(&m_oTouch, nullptr);
        if (phase == Phase::Ended) m_oBar.ccTouchEnded(&m_oTouch, nullptr);
    }

    XScrollBar& m_oBar;
    eng::Touch m_oTouch;
    int m_nMoves = 0;
    float m_fSign = 1.0f;
    float m_fY = 0.0f;
};

// A scroll bar over its content, laid to the top by a first frame.
class Scroller {
public:
    explicit Scroller(XBaseWindow* content)
        : m_pBar(static_cast<XScrollBar*>(XScrollBar::Create())), m_pContent(content), m_oFinger(*m_pBar) {
        m_pBar->SetSize(kBarW, kBarH);
        m_pBar->ShowWindow(true);
        m_pContent->ShowWindow(true);
        m_pBar->AddChild(m_pContent);
        m_pBar->LaytoTop();
        Tick();
    }
    ~Scroller() { m_pBar->Cleanup(); }
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    // One frame: the finger, the logic tick, the draw.
    void Tick() {
        m_oFinger.Play(*m_pContent);
        m_pBar->OnFrame();
        eng::MatrixStack::modelView().loadIdentity();
        m_pBar->OnDraw(0.0f, 0.0f, 1.0f, 255);
        eng::GLStateCache::flush();
    }
    float ContentY() const { return m_pContent->m_fY; }

    // Rows shown (so drawn by the next draw); of them those that only touch
    // an edge of the bar, and those wholly outside it.
    void CountRows(int& drawn, int& touching, int& outside) const {
        drawn = touching = outside = 0;
        for (XBaseWindow* row = m_pContent->m_pHead; row; row = row->m_pLinkNext) {
            if (!row->IsShown()) continue;
            ++drawn;
            const float y = m_pContent->m_fY + row->m_fY;
            if (y > kBarH || y + row->m_fH < 0.0f) ++outside;
            if (y == kBarH || y + row->m_fH == 0.0f) ++touching;
        }
    }

private:
    XScrollBar* m_pBar;
    XBaseWindow* m_pContent;
    Finger m_oFinger;
};

XBaseWindow* MakeList() {
    auto* list = static_cast<XList*>(XList::Create());
    if (!list) return nullptr;
    for (int i = 0; i < kRows; ++i) {
        XBaseWindow* row = XBaseWindow::Create();
        row->SetSprByFrameName(CellName(i).c_str());
        row->SetSize(kBarW, kRowH);
        row->ShowWindow(true);
        list->AddChild(row);
    }
    return list;
}

std::string Caption(int i) { return "Row " + std::to_string(i); }

XBaseWindow* MakeGrid() {
    auto* grid = static_cast<XDataGrid*>(XDataGrid::Create());
    if (!grid) return nullptr;
    grid->m_dwColum = 1;
    grid->m_dwRow = kRows;
    for (int i = 0; i < kRows; ++i) {
        auto* row = static_cast<XButton*>(XButton::Create());
        row->SetUpSprFrameName(CellName(i).c_str());
        row->SetSize(kBarW, kRowH);
        row->setText(Caption(i).c_str());
        row->ShowWindow(true);
        grid->AddChild(row);
    }
    return grid;
}

// What the glyph pages hold and the render strings in use.
struct TextCounts {
    unsigned long dwRenders = eng::TextRasterizer::renderCalls();
    uint32_t dwStrings = XMemPool<XRenderString>::GetMemPoolInst()->GetCapacity() -
                         XMemPool<XRenderString>::GetMemPoolInst()->GetFreeCount();
};

void Own(benchmark::State& state, XBaseWindow* (*make)()) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    XBaseWindow* content = make();
    if (!content) return state.SkipWithError("no content");
    Scroller scroller(content);
    const TextCounts before;
    {
        xbench::StubbedGL stub;
        xbench::RunTicks(state, scroller);
    }
    const TextCounts after;
    state.counters["glyphs_made"] = double(after.dwRenders - before.dwRenders);
    state.counters["strings_made"] = double(after.dwStrings) - double(before.dwStrings);
    xbench::StubbedGL stub;
    int drawn = 0, touching = 0, outside = 0, most = 0, mostTouching = 0, mostOutside = 0;
    long total = 0;
    const uint32_t calls = eng::RenderStats::getDrawCalls();
    for (int i = 0; i < kCountedFrames; ++i) {
        scroller.Tick();
        scroller.CountRows(drawn, touching, outside);
        total += drawn;
        most = std::max(most, drawn);
        mostTouching = std::max(mostTouching, touching);
        mostOutside = std::max(mostOutside, outside);
    }
    state.counters["draw_calls"] = double(eng::RenderStats::getDrawCalls() - calls) / kCountedFrames;
    state.counters["rows_avg"] = double(total) / kCountedFrames;
    state.counters["rows_max"] = most;
    state.counters["rows_edge_max"] = mostTouching;
    state.counters["rows_outside_max"] = mostOutside;
}

void BM_ScrollListOwn(benchmark::State& state) { Own(state, MakeList); }
void BM_ScrollGridOwn(benchmark::State& state) { Own(state, MakeGrid); }

// The content positions of a fixed run of the library's frames, GL stubbed.
const std::vector<float>& Positions() {
    static const std::vector<float> s_aPositions = [] {
        std::vector<float> positions;
        if (!Stage::Get().Ok()) return positions;
        Scroller scroller(MakeList());
        xbench::StubbedGL stub;
        for (int i = 0; i < kCountedFrames * 4; ++i) {
            scroller.Tick();
            positions.push_back(scroller.ContentY());
        }
        return positions;
    }();
    return s_aPositions;
}

struct Row {
    float x, y, w, h;
};

eng::V3F_C4B_T2F_Quad Quad(float x, float y, float w, float h) {
    eng::V3F_C4B_T2F_Quad q{};
    q.bl.vertices = {x, y, 0};
    q.br.vertices = {x + w, y, 0};
    q.tl.vertices = {x, y + h, 0};
    q.tr.vertices = {x + w, y + h, 0};
    return q;
}

// The rows laid from the top of the content at `top`, those overlapping the
// viewport written as quads: the picture, then `glyphs` of the row moved to it.
void PlainFrame(std::vector<Row>& rows, float top, const std::vector<std::vector<eng::V3F_C4B_T2F_Quad>>* glyphs,
                std::vector<eng::V3F_C4B_T2F_Quad>& quads) {
    quads.clear();
    float y = top + float(rows.size()) * kRowH;
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        y -= row.h;
        row.y = y;
        if (y > kBarH || y + row.h < 0.0f) continue;
        quads.push_back(Quad(row.x, y, glyphs ? kIcon : row.w, glyphs ? kIcon : row.h));
        if (!glyphs) continue;
        for (eng::V3F_C4B_T2F_Quad q : (*glyphs)[i]) {
            for (eng::V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->vertices.y += y;
            quads.push_back(q);
        }
    }
}

// The plain side's frames, over the recorded positions in turn.
class PlainScreen {
public:
    PlainScreen(const std::vector<float>& positions, bool captions)
        : m_aPositions(positions), m_aRows(kRows), m_bCaptions(captions) {
        for (int i = 0; i < kRows; ++i) m_aRows[size_t(i)] = Row{0.0f, 0.0f, kBarW, kRowH};
        // Each caption's glyphs, 12 x 24 apart, beside the icon; outlined, as
        // a button's caption is unless told otherwise: four outline quads
        // behind each glyph.
        m_aGlyphs.resize(kRows);
        for (int i = 0; i < kRows; ++i) {
            const std::string caption = Caption(i);
            for (size_t c = 0; c < caption.size(); ++c)
                for (int layer = 0; caption[c] != ' ' && layer < kOutlined; ++layer)
                    m_aGlyphs[size_t(i)].push_back(Quad(kIcon + 12.0f * float(c), 3.0f, 12.0f, 24.0f));
        }
    }
    void Tick() {
        PlainFrame(m_aRows, m_aPositions[m_nFrame], m_bCaptions ? &m_aGlyphs : nullptr, m_aQuads);
        m_nFrame = m_nFrame + 1 == m_aPositions.size() ? 0 : m_nFrame + 1;
        benchmark::DoNotOptimize(m_aQuads.data());
    }

private:
    const std::vector<float>& m_aPositions;
    std::vector<Row> m_aRows;
    std::vector<std::vector<eng::V3F_C4B_T2F_Quad>> m_aGlyphs;
    std::vector<eng::V3F_C4B_T2F_Quad> m_aQuads;
    bool m_bCaptions;
    size_t m_nFrame = 0;
};

void Plain(benchmark::State& state, bool captions) {
    const std::vector<float>& positions = Positions();
    if (positions.empty()) return state.SkipWithError("no headless GL view or sheet");
    PlainScreen screen(positions, captions);
    xbench::RunTicks(state, screen);
}

void BM_PlainListRects(benchmark::State& state) { Plain(state, false); }
void BM_PlainGridRects(benchmark::State& state) { Plain(state, true); }

BENCHMARK(BM_ScrollListOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainListRects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollGridOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainGridRects)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_ScrollListOwn", "BM_PlainListRects"}, {"BM_ScrollGridOwn", "BM_PlainGridRects"}});
}
