// 2,000 pooled sprites of one sheet, every one moved every frame, drawn through
// one batch node against the same 2,000 sprites drawn one by one (which the
// engine's quad renderer merges), on the headless GL view. Each iteration moves
// the whole set, draws it once and waits for GL to finish, as a frame does.
// The counter draw_calls is what one iteration asks of GL.
//
// Three times of the same frame:
//  - wall time (Mesa's software rasteriser included, which does the same
//    per-triangle vertex work for both and so bounds their ratio);
//  - the GL thread's own CPU time (the "GLThread" pair: what the game loop's
//    thread spends, the rasteriser's worker threads left out, as a GPU would
//    take that part);
//  - the library's own time ("Own"): the same frame with the GL calls of the
//    drawing answered by a counting stub, so that what is left is the
//    library's work; counter ns_per_sprite. Its alternative is a plain loop
//    that a C++ programmer would write for the same result: positions moved
//    in an array and each sprite's four corners computed into a quad array.
// The rasteriser runs with a fixed number of threads (LP_NUM_THREADS, 2 unless
// the environment sets it) for both sides. The last lines printed are the
// first time of each pair divided by the second (below 1.0: the first is faster).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "XBenchGL.h"
#include "XBenchRatio.h"
#include "XBenchSheet.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/Texture2D.h"
#include "engine/gl/VertexTypes.h"

namespace {

// While set, the drawing's GL calls below do nothing but count.
bool g_bStubGL = false;
long g_nStubbedCalls = 0;

template <class F>
F RealGL(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The GL calls a batch node's or a sprite's frame makes past the state cache,
// taken before the driver's: with the stub on they only count.
extern "C" {
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto s_pfnReal = RealGL<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    if (g_bStubGL) {
        ++g_nStubbedCalls;
        return;
    }
    s_pfnReal(mode, count, type, indices);
}
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
    static auto s_pfnReal =
        RealGL<void (*)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)>("glVertexAttribPointer");
    if (g_bStubGL) {
        ++g_nStubbedCalls;
        return;
    }
    s_pfnReal(index, size, type, normalized, stride, pointer);
}
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    static auto s_pfnReal = RealGL<void (*)(GLint, GLsizei, GLboolean, const GLfloat*)>("glUniformMatrix4fv");
    if (g_bStubGL) {
        ++g_nStubbedCalls;
        return;
    }
    s_pfnReal(location, count, transpose, value);
}
}

namespace {

constexpr int kSprites = 2000;
constexpr int kCells = xbench::kSheetCells;  // frames of the sheet
constexpr int kView = 64;   // the view, in pixels; sprites are drawn at a quarter of their size,
                            // so that the rasteriser's pixel work stays small next to the calls
constexpr float kScale = 0.25f;

// The sheet's texture and its frames in the engine's frame cache, made once.
class Sheet {
public:
    static Sheet& Get() {
        static Sheet s_oSheet;
        return s_oSheet;
    }

    bool Ok() const { return m_pView && m_pTexture; }
    eng::Texture2D* Texture() const { return m_pTexture; }
    std::string FrameName(int i) const { return "bench_cell_" + std::to_string(i % kCells); }

private:
    Sheet() : m_pView(eng::GLView::create(kView, kView)) {
        if (!m_pView) return;
        m_pTexture = xbench::MakeSheetTexture();
        if (!m_pTexture) return;
        for (int i = 0; i < kCells; ++i) {
            eng::SpriteFrame* frame = eng::SpriteFrame::create(m_pTexture, xbench::SheetCell(i));
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, FrameName(i).c_str());
        }
    }

    std::unique_ptr<eng::GLView> m_pView;
    eng::Texture2D* m_pTexture = nullptr;  // kept for the process
};

// Where the sprites stand in even and odd frames: spread over the view, one
// pixel further every other frame, so that every sprite moves every frame.
// Worked out once, so that the frames time the sprites and not the placing.
const std::vector<eng::Vec2>& Places(int64_t frame) {
    static const auto s_aPlaces = [] {
        std::vector<std::vector<eng::Vec2>> places(2);
        for (int i = 0; i < kSprites; ++i)
            for (int step = 0; step < 2; ++step)
                places[size_t(step)].emplace_back(float(i * 37 % kView + step), float(i * 53 % kView + step));
        return places;
    }();
    return s_aPlaces[size_t(frame & 1)];
}

// The 2,000 sprites, each a frame of the sheet, 4 x 4 pixels as drawn.
std::vector<XSprite*> MakeSprites() {
    std::vector<XSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        XSprite* sprite = XSprite::createWithSpriteFrameName(Sheet::Get().FrameName(i).c_str());
        if (!sprite) break;
        sprite->setPosition(Places(0)[size_t(i)]);
        sprite->setScale(kScale);
        sprites.push_back(sprite);
    }
    return sprites;
}

void Move(const std::vector<XSprite*>& sprites, int64_t frame) {
    const std::vector<eng::Vec2>& places = Places(frame);
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(places[i]);
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

enum class Clock { Wall, GLThread, Own };

// Moves and draws the set once per iteration and reports its draw calls; with
// the GL-thread clock an iteration's time is the thread's CPU time, with the
// own clock the drawing's GL calls are stubbed out.
template <class Draw>
void Measure(benchmark::State& state, Clock clock, const std::vector<XSprite*>& sprites, Draw draw) {
    const uint32_t before = eng::RenderStats::getDrawCalls();
    int64_t frame = 0;
    g_bStubGL = clock == Clock::Own;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        eng::MatrixStack::modelView().loadIdentity();
        if (clock != Clock::Own) glClear(GL_COLOR_BUFFER_BIT);
        Move(sprites, ++frame);
        draw();
        eng::GLStateCache::flush();
        if (clock != Clock::Own) glFinish();
        if (clock == Clock::GLThread) state.SetIterationTime(ThreadCpuSeconds() - start);
    }
    g_bStubGL = false;
    const uint32_t calls = eng::RenderStats::getDrawCalls() - before;
    state.counters["draw_calls"] = double(calls) / double(state.iterations());
    state.counters["sprites"] = kSprites;
    if (clock == Clock::Own)
        state.counters["ns_per_sprite"] =
            benchmark::Counter(double(state.iterations()) * kSprites, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}

void BatchNode(benchmark::State& state, Clock clock) {
    if (!Sheet::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    XSpriteBatchNode* batch = XSpriteBatchNode::createWithTexture(Sheet::Get().Texture(), kSprites);
    if (!batch) return state.SkipWithError("no batch node");
    std::vector<XSprite*> sprites = MakeSprites();
    for (XSprite* sprite : sprites) batch->addChild(sprite);
    if (int(batch->getChildrenCount()) != kSprites) state.SkipWithError("not every sprite joined the batch");
    Measure(state, clock, sprites, [&] { batch->visit(); });
    batch->cleanup();
}

void SingleSprites(benchmark::State& state, Clock clock) {
    if (!Sheet::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    std::vector<XSprite*> sprites = MakeSprites();
    if (int(sprites.size()) != kSprites) state.SkipWithError("not every sprite was made");
    Measure(state, clock, sprites, [&] {
        for (XSprite* sprite : sprites) sprite->visit();
    });
    for (XSprite* sprite : sprites) sprite->cleanup();
}

// The plain alternative of the own work: the same sprites as plain data, moved
// and turned into the quads a batch draws (4 x 4 pixels around the anchor).
void PlainQuads(benchmark::State& state) {
    struct Plain {
        eng::Vec2 stPosition;
        eng::Tex2F astCorner[4];
    };
    std::vector<Plain> sprites(kSprites);
    std::vector<eng::V3F_C4B_T2F_Quad> quads(kSprites);
    const float side = 16.0f * kScale;
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const std::vector<eng::Vec2>& places = Places(frame);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i].stPosition = places[i];
        for (int i = 0; i < kSprites; ++i) {
            const eng::Vec2& p = sprites[size_t(i)].stPosition;
            eng::V3F_C4B_T2F_Quad& q = quads[size_t(i)];
            const float x0 = p.x - side / 2, y0 = p.y - side / 2, x1 = x0 + side, y1 = y0 + side;
            q.bl.vertices = {x0, y0, 0};
            q.br.vertices = {x1, y0, 0};
            q.tl.vertices = {x0, y1, 0};
            q.tr.vertices = {x1, y1, 0};
        }
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = kSprites;
    state.counters["ns_per_sprite"] = benchmark::Counter(double(state.iterations()) * kSprites,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BatchNode(benchmark::State& state) { BatchNode(state, Clock::Wall); }
void BM_SingleSprites(benchmark::State& state) { SingleSprites(state, Clock::Wall); }
void BM_BatchNodeGLThread(benchmark::State& state) { BatchNode(state, Clock::GLThread); }
void BM_SingleSpritesGLThread(benchmark::State& state) { SingleSprites(state, Clock::GLThread); }
void BM_BatchNodeOwn(benchmark::State& state) { BatchNode(state, Clock::Own); }
void BM_PlainQuadsOwn(benchmark::State& state) { PlainQuads(state); }

BENCHMARK(BM_BatchNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchNodeGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleSpritesGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchNodeOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQuadsOwn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_BatchNode", "BM_SingleSprites"},
                                  {"BM_BatchNodeGLThread", "BM_SingleSpritesGLThread"},
                                  {"BM_BatchNodeOwn", "BM_PlainQuadsOwn"}});
}
