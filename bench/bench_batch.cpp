// 2,000 pooled sprites of one sheet drawn through one batch node against the
// same 2,000 sprites drawn one by one, on the headless GL view. Each iteration
// draws the whole set once and waits for GL to finish, as a frame does. The
// counter draw_calls is what one iteration asks of GL.
//
// Two times of the same drawing: the wall time of the whole frame (Mesa's
// software rasteriser included, which does the same per-triangle work for both
// and so bounds their ratio), and the GL thread's own CPU time (the
// "GLThread" pair: what the game loop's thread spends, the rasteriser's worker
// threads left out, as a GPU would take that part). The last lines printed are
// the batch's time divided by the single sprites' for each pair (below 1.0:
// the batch is faster).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "XBenchRatio.h"
#include "XImageWriter.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "engine/gl/GLView.h"
#include "engine/io/Image.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kCells = 16;  // frames of the sheet, 16 x 16 pixels each, in a 64 x 64 sheet
constexpr int kView = 64;   // the view, in pixels; sprites are drawn at a quarter of their size,
                            // so that the rasteriser's pixel work stays small next to the calls

// The sheet's texture and its frames in the engine's frame cache, made once.
class Sheet {
public:
    static Sheet& Get() {
        static Sheet s_oSheet;
        return s_oSheet;
    }

    bool Ok() const { return m_pView && m_pTexture; }
    std::string FrameName(int i) const { return "bench_cell_" + std::to_string(i % kCells); }

private:
    Sheet() : m_pView(eng::GLView::create(kView, kView)) {
        if (!m_pView) return;
        std::string description = "size 64 64\n";
        for (int i = 0; i < kCells; ++i)
            description += "block " + std::to_string(i % 4 * 16) + " " + std::to_string(i / 4 * 16) + " 16 16 " +
                           std::to_string(40 + i * 12) + " 120 " + std::to_string(255 - i * 10) + " 200\n";
        ximage::Image image;
        std::string png, error;
        if (!ximage::parseDescription(description, image, error) || !ximage::encodePng(image, png, error)) return;
        eng::Image decoded;
        auto texture = std::make_unique<eng::Texture2D>();
        if (!decoded.initWithImageData(png.data(), png.size()) || !texture->initWithImage(&decoded)) return;
        m_pTexture = texture.release();
        for (int i = 0; i < kCells; ++i) {
            eng::SpriteFrame* frame =
                eng::SpriteFrame::create(m_pTexture, eng::Rect(float(i % 4 * 16), float(i / 4 * 16), 16, 16));
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, FrameName(i).c_str());
        }
    }

    std::unique_ptr<eng::GLView> m_pView;
    eng::Texture2D* m_pTexture = nullptr;  // kept for the process
};

// The 2,000 sprites, spread over the view, each a frame of the sheet, 4 x 4
// pixels as drawn.
std::vector<XSprite*> MakeSprites() {
    std::vector<XSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        XSprite* sprite = XSprite::createWithSpriteFrameName(Sheet::Get().FrameName(i).c_str());
        if (!sprite) break;
        sprite->setPosition(eng::Vec2(float(i * 37 % kView), float(i * 53 % kView)));
        sprite->setScale(0.25f);
        sprites.push_back(sprite);
    }
    return sprites;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

enum class Clock { Wall, GLThread };

// Runs one drawing of the set per iteration and reports its draw calls; with
// the GL-thread clock an iteration's time is the thread's CPU time.
template <class Draw>
void Measure(benchmark::State& state, Clock clock, Draw draw) {
    const uint32_t before = eng::RenderStats::getDrawCalls();
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        eng::MatrixStack::modelView().loadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        glFinish();
        if (clock == Clock::GLThread) state.SetIterationTime(ThreadCpuSeconds() - start);
    }
    const uint32_t calls = eng::RenderStats::getDrawCalls() - before;
    state.counters["draw_calls"] = double(calls) / double(state.iterations());
    state.counters["sprites"] = kSprites;
}

void BatchNode(benchmark::State& state, Clock clock) {
    if (!Sheet::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    XSpriteBatchNode* batch = XSpriteBatchNode::createWithTexture(
        eng::SpriteFrameCache::getInstance()->spriteFrameByName(Sheet::Get().FrameName(0).c_str())->getTexture(),
        kSprites);
    if (!batch) return state.SkipWithError("no batch node");
    std::vector<XSprite*> sprites = MakeSprites();
    for (XSprite* sprite : sprites) batch->addChild(sprite);
    if (int(batch->getChildrenCount()) != kSprites) state.SkipWithError("not every sprite joined the batch");
    Measure(state, clock, [&] { batch->visit(); });
    batch->cleanup();
}

void SingleSprites(benchmark::State& state, Clock clock) {
    if (!Sheet::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    std::vector<XSprite*> sprites = MakeSprites();
    if (int(sprites.size()) != kSprites) state.SkipWithError("not every sprite was made");
    Measure(state, clock, [&] {
        for (XSprite* sprite : sprites) sprite->visit();
    });
    for (XSprite* sprite : sprites) sprite->cleanup();
}

void BM_BatchNode(benchmark::State& state) { BatchNode(state, Clock::Wall); }
void BM_SingleSprites(benchmark::State& state) { SingleSprites(state, Clock::Wall); }
void BM_BatchNodeGLThread(benchmark::State& state) { BatchNode(state, Clock::GLThread); }
void BM_SingleSpritesGLThread(benchmark::State& state) { SingleSprites(state, Clock::GLThread); }

BENCHMARK(BM_BatchNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchNodeGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleSpritesGLThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_BatchNode", "BM_SingleSprites"},
                                  {"BM_BatchNodeGLThread", "BM_SingleSpritesGLThread"}});
}
