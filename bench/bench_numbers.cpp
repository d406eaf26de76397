// One hit's floating number (-123456: the sign and six digits) drawn once per
// iteration on the headless GL view: through the number's own drawing, whose
// glyphs go through the quad batch, against the plain alternative of the same
// work, each shared glyph sprite placed, scaled, faded and drawn on its own
// (which the engine's quad renderer merges where it can; "Unmerged" shows the
// same with its merging off, a draw call a glyph). The counter draw_calls is
// what one number asks of GL.
//
// Two times of the same frame: wall time with GL finished (Mesa's software
// rasteriser included), and the GL thread's own CPU time ("GLThread": what the
// game loop's thread spends). The last lines printed are the first time of
// each pair divided by the second (below 1.0: the first is faster).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <time.h>

#include <cstdlib>
#include <memory>

#include "XBenchGL.h"
#include "XBenchRatio.h"
#include "XBenchSheet.h"
#include "XCamera/XCamera.h"
#include "XNumEffect/XNumEffect.h"
#include "XRender/XSprite.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"

namespace {

constexpr int kViewW = 160, kViewH = 48;
constexpr float kCell = 16.0f;  // the sheet's cells are the glyphs

// The view, the sheet and the glyph set of others' damage cut from it, made once.
class Glyphs {
public:
    static Glyphs& Get() {
        static Glyphs s_oGlyphs;
        return s_oGlyphs;
    }
    bool Ok() const { return m_pView && m_pTexture && XNumEffect::m_apNumSprite[XNumEffect::kGlyphs - 1]; }

private:
    Glyphs() : m_pView(eng::GLView::create(kViewW, kViewH)) {
        if (!m_pView) return;
        m_pTexture = xbench::MakeSheetTexture();
        if (!m_pTexture) return;
        for (int i = 0; i < XNumEffect::kGlyphs; ++i) {
            XSprite* glyph = XSprite::createWithTexture(m_pTexture, xbench::SheetCell(i), 0);
            if (!glyph) return;
            glyph->setAnchorPoint(eng::Vec2(0, 0));
            XNumEffect::m_apNumSprite[i] = glyph;
        }
        XNumEffect::m_fNUM_SIZE_W = XNumEffect::m_fNUM_SIZE_H = kCell;
        XCamera::Instance()->SetViewSize(kViewW, kViewH);
    }

    std::unique_ptr<eng::GLView> m_pView;
    eng::Texture2D* m_pTexture = nullptr;  // kept for the process
};

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

enum class Clock { Wall, GLThread };

// Draws the number once per iteration and reports its draw calls.
template <class Draw>
void Measure(benchmark::State& state, Clock clock, Draw draw) {
    if (!Glyphs::Get().Ok()) return state.SkipWithError("no headless GL view or glyphs");
    XNumEffect* number = XNumEffect::Create(-123456, 8, 8);
    if (!number) return state.SkipWithError("no number");
    number->m_fScale = 1.1f;
    number->m_byAlpha = 200;
    const uint32_t before = eng::RenderStats::getDrawCalls();
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        eng::MatrixStack::modelView().loadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        draw(*number);
        eng::GLStateCache::flush();
        glFinish();
        if (clock == Clock::GLThread) state.SetIterationTime(ThreadCpuSeconds() - start);
    }
    state.counters["draw_calls"] = double(eng::RenderStats::getDrawCalls() - before) / double(state.iterations());
    state.counters["glyphs"] = number->m_byNumLen;
    number->Cleanup();
}

void OwnDraw(XNumEffect& number) { number.OnDraw(); }

// The same placing through the camera, then each glyph sprite moved, scaled,
// faded and drawn.
void GlyphByGlyph(XNumEffect& number) {
    float x = number.m_fX, y = number.m_fY + number.m_fH + number.m_fRise;
    if (!XCamera::Instance()->GetRenderPos(x, y, 0, 0, 1000)) return;
    for (int i = 0; i < XNumEffect::kGlyphs && number.m_apNum[i]; ++i) {
        XSprite* glyph = number.m_apNum[i];
        glyph->setPosition(eng::Vec2(x + float(i) * XNumEffect::m_fNUM_SIZE_W, y));
        glyph->setScale(number.m_fScale);
        glyph->setOpacity(number.m_byAlpha);
        glyph->visit();
    }
}

void BM_NumberQuadBatch(benchmark::State& state) { Measure(state, Clock::Wall, OwnDraw); }
void BM_NumberGlyphByGlyph(benchmark::State& state) { Measure(state, Clock::Wall, GlyphByGlyph); }
void BM_NumberGlyphByGlyphUnmerged(benchmark::State& state) {
    eng::QuadRenderer::setMerging(false);
    Measure(state, Clock::Wall, GlyphByGlyph);
    eng::QuadRenderer::setMerging(true);
}
void BM_NumberQuadBatchGLThread(benchmark::State& state) { Measure(state, Clock::GLThread, OwnDraw); }
void BM_NumberGlyphByGlyphGLThread(benchmark::State& state) { Measure(state, Clock::GLThread, GlyphByGlyph); }

BENCHMARK(BM_NumberQuadBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberGlyphByGlyph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberGlyphByGlyphUnmerged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberQuadBatchGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberGlyphByGlyphGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_NumberQuadBatch", "BM_NumberGlyphByGlyph"},
                                  {"BM_NumberQuadBatch", "BM_NumberGlyphByGlyphUnmerged"},
                                  {"BM_NumberQuadBatchGLThread", "BM_NumberGlyphByGlyphGLThread"}});
}
