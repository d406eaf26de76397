// 500 animated sprites stepped and drawn once a frame on the headless GL view:
// each an XAnimation playing one of eight four-frame animations of a 16-cell
// sheet, stepped with OnFrame and drawn through the animation's normal path
// (XDrawAnimation::OnDraw, XDrawTex::Draw, the texture's pooled sprite),
// against the plain alternative a C++ programmer would write for the same
// pictures: a vector of engine sprites and a table worked out beforehand of
// each animation frame's texture rectangle and offset, the frame counters
// advanced, then setTextureRect and setPosition and the same draw per sprite.
// Each iteration steps and draws the whole set and waits for GL to finish, as
// a frame does. The last line printed is the first time divided by the second
// (below 1.0: the animations are faster).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Role/Animation/XAnimation.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/Animation/XTexInitThread.h"
#include "XBenchGL.h"
#include "XBenchRatio.h"
#include "XBenchSheet.h"
#include "XRender/XSprite.h"
#include "engine/2d/Sprite.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Texture2D.h"

namespace {

constexpr int kSprites = 500;
constexpr int kCells = xbench::kSheetCells;  // textures: the cells of the sheet
constexpr int kAnimations = 8;  // of four frames each
constexpr int kFrames = 4;
constexpr int kView = 64;       // sprites drawn at a quarter of their size, so that the
constexpr float kScale = 0.25f; // rasteriser's pixel work stays small next to the calls
const eng::Color3B kWhite(255, 255, 255);

// What frame f of animation a shows: its cell and its offset.
int Cell(int a, int f) { return (a * 3 + f * 5) % kCells; }
int16_t OffsetX(int a, int f) { return int16_t((a + f) % 5 - 2); }
int16_t OffsetH(int a, int f) { return int16_t((a * f) % 3); }
eng::Vec2 Place(int i) { return eng::Vec2(float(i * 37 % kView), float(i * 53 % kView)); }

// The sheet's texture, its 16 textures in the texture table (each with its
// sprite, as a loaded texture has) and the eight animations, made once.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_pView && m_pTexture; }
    eng::Texture2D* Texture() const { return m_pTexture; }

private:
    Stage() : m_pView(eng::GLView::create(kView, kView)) {
        if (!m_pView) return;
        m_pTexture = xbench::MakeSheetTexture();
        if (!m_pTexture) return;
        for (int cell = 0; cell < kCells; ++cell) {
            XDrawTex* tex = new XDrawTex(uint16_t(cell), 16, 16);
            tex->m_pSprite = XSprite::createWithTexture(m_pTexture, xbench::SheetCell(cell), 255);
            if (!tex->m_pSprite) return;
            tex->m_pSprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
            XDrawTex::m_oapTex[cell] = tex;
        }
        for (int a = 0; a < kAnimations; ++a) {
            XDrawAnimation* ani = new XDrawAnimation;
            ani->m_pFrames = new XFrameInfo[kFrames];
            ani->m_wFrameCount = kFrames;
            for (int f = 0; f < kFrames; ++f) {
                ani->m_pFrames[f].m_wTexID = uint16_t(Cell(a, f));
                ani->m_pFrames[f].m_sOffX = OffsetX(a, f);
                ani->m_pFrames[f].m_sOffH = OffsetH(a, f);
            }
            XDrawAnimation::m_oapAni[a] = ani;
        }
    }

    std::unique_ptr<eng::GLView> m_pView;
    eng::Texture2D* m_pTexture = nullptr;  // the tables' objects are kept for the process
};

// Steps and draws the set once per iteration, as a frame does.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    for (auto _ : state) {
        eng::MatrixStack::modelView().loadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        step();
        eng::GLStateCache::flush();
        glFinish();
    }
    state.counters["sprites"] = kSprites;
}

void BM_Animations(benchmark::State& state) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    std::vector<XAnimation> animations(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        animations[size_t(i)].m_wAniID = uint16_t(i % kAnimations);
        for (int k = 0; k < i % kFrames; ++k) animations[size_t(i)].OnFrame();  // staggered starts
    }
    Measure(state, [&] {
        for (int i = 0; i < kSprites; ++i) {
            XAnimation& ani = animations[size_t(i)];
            ani.OnFrame();
            const eng::Vec2 at = Place(i);
            ani.OnDraw(at.x, at.y, kScale, kWhite, 255, false);
        }
    });
}

void BM_EngineSprites(benchmark::State& state) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no headless GL view or sheet");
    struct FrameLook {
        eng::Rect stRect;
        eng::Vec2 stOffset;  // already scaled
    };
    std::vector<FrameLook> looks;
    for (int a = 0; a < kAnimations; ++a)
        for (int f = 0; f < kFrames; ++f)
            looks.push_back({xbench::SheetCell(Cell(a, f)), eng::Vec2(OffsetX(a, f) * kScale, OffsetH(a, f) * kScale)});
    std::vector<eng::Sprite*> sprites;
    std::vector<int> frames;
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(Stage::Get().Texture(), looks[0].stRect);
        if (!sprite) return state.SkipWithError("no engine sprite");
        sprite->retain();
        sprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
        sprite->setScale(kScale);
        sprite->setBlendFunc(eng::kBlendFuncAlphaNonPremultiplied);
        sprites.push_back(sprite);
        frames.push_back(i % kFrames);
    }
    Measure(state, [&] {
        for (int i = 0; i < kSprites; ++i) {
            int& frame = frames[size_t(i)];
            frame = (frame + 1) % kFrames;
            const FrameLook& look = looks[size_t(i % kAnimations * kFrames + frame)];
            eng::Sprite* sprite = sprites[size_t(i)];
            sprite->setTextureRect(look.stRect);
            sprite->setPosition(Place(i) + look.stOffset);
            sprite->visit();
        }
    });
    for (eng::Sprite* sprite : sprites) sprite->release();
}

BENCHMARK(BM_Animations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    XTexInitThread::_byLoaded.store(255);  // the tables are filled by hand, no loader runs
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv, {{"BM_Animations", "BM_EngineSprites"}});
}
