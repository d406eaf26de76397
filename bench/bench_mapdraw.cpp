// One drawn frame of the fixture town (tests/XMapLoad/fixtures) at its left
// edge, on a 1,280 x 720 headless surface whose design size is 1,066 x 600:
// the map's own visit (its eight decoration layers, each entry asking the
// camera whether it is on screen, the object passes, the weather and the
// combo counter) against the plain loop a C++ programmer would write for the
// same picture: the same entries copied once into one flat array with their
// texture objects, culled by a rectangle test with the parallax applied
// inline, and the visible ones drawn through the same texture objects.
//
// Counters: visible, the entries the camera reports on screen; quads, the
// draw calls of one frame with the engine's merging of quads off (one a
// quad); draw_calls, what a frame asks of GL as the game draws it, where the
// engine's quad renderer merges consecutive quads of one texture. The town's
// left edge shows 13 entries (1 sky, 3 hills, 5 ground, 3 front, 1 effect):
// the goal is 13 quads, one for each, and none for the copies off screen.
// The last line printed is the map's time divided by the plain loop's.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "XBase/XScreenGlobals.h"
#include "XBenchGL.h"
#include "XBenchRatio.h"
#include "XCamera/XCamera.h"
#include "XHelper/XPackage.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XTextureCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/TextureCache.h"
#include "engine/gl/QuadRenderer.h"

namespace {

constexpr int kSurfaceW = 1280;
constexpr int kSurfaceH = 720;
constexpr unsigned short kTownMap = 1;
constexpr uint16_t kEffectAni = 30001;  // the town's effect entry plays this animation
constexpr uint16_t kFrontTex = 3;       // ... whose one frame shows the front strip
const eng::Color3B kWhite(255, 255, 255);

std::string TownDir() { return XC_BINARY_DIR "/tests/XMapLoad/fixtures/town"; }

// The surface, the town's packs and tables, the effect's animation and the
// loaded town with its pictures delivered, made once.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    XMap* Map() const { return m_pMap; }
    const std::string& Error() const { return m_strError; }

private:
    Stage() : m_pView(eng::GLView::create(kSurfaceW, kSurfaceH)) {
        if (!m_pView) {
            m_strError = "no headless GL view";
            return;
        }
        XSetScreenGlobals(float(kSurfaceW), float(kSurfaceH));
        m_pView->setDesignResolutionSize(SCR_W, SCR_H);
        m_pView->makeCurrent();
        XDirector::sharedDirector();  // the pack-aware files and the loader's worker
        eng::TextureCache::setInstance(XSingleton<XTextureCache>::InstancePtr());
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo(TownDir().c_str(), "full", "patch", "");
        if (package->Start() != 1 || XTableFile::stMap.LoadTableFromFile((TownDir() + "/Map.xls").c_str()) != 1 ||
            XTableFile::stTblXSpr.LoadTableFromFile((TownDir() + "/Texture.xls").c_str()) != 1) {
            m_strError = "the fixture town is not built";
            return;
        }
        XDrawTex::Initialize();
        MakeEffectAni();
        XCamera::Instance()->SetViewSize(SCR_W, SCR_H);
        m_pMap = XMap::CreateByID(kTownMap);
        if (!m_pMap || !Deliver()) {
            m_strError = "the town did not load";
            return;
        }
        m_pMap->OnFrame();  // the effect on screen takes its first frame
    }

    static void MakeEffectAni() {
        XDrawAnimation* ani = new XDrawAnimation;
        ani->m_pFrames = new XFrameInfo[1];
        ani->m_wFrameCount = 1;
        ani->m_pFrames[0].m_wTexID = kFrontTex;
        XDrawAnimation::m_oapAni[kEffectAni] = ani;
    }

    // The pictures the decorations asked for, decoded and handed over.
    static bool Deliver() {
        XResLoader& loader = *XResLoader::Instance();
        for (int i = 0; i < 20000; ++i) {
            loader.UpdateCallback(1.0f);
            if (XResLoader::_dwLoaded == XResLoader::_dwTotal) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::unique_ptr<eng::GLView> m_pView;
    XMap* m_pMap = nullptr;  // kept for the process, as the tables are
    std::string m_strError;
};

// One frame: clear, draw, flush, wait for GL.
template <class Draw>
void OneFrame(Draw& draw) {
    eng::MatrixStack::modelView().loadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    eng::GLStateCache::flush();
    glFinish();
}

// The draw calls of one frame with the engine's merging of quads off: one
// for each quad drawn.
template <class Draw>
double QuadsOfFrame(Draw& draw) {
    eng::QuadRenderer::setMerging(false);
    const uint32_t before = eng::RenderStats::getDrawCalls();
    OneFrame(draw);
    const uint32_t calls = eng::RenderStats::getDrawCalls() - before;
    eng::QuadRenderer::setMerging(true);
    return double(calls);
}

// One frame per iteration, as the game draws it (quads merged).
template <class Draw>
void Measure(benchmark::State& state, Draw draw) {
    state.counters["quads"] = QuadsOfFrame(draw);
    const uint32_t before = eng::RenderStats::getDrawCalls();
    for (auto _ : state) OneFrame(draw);
    const double frames = double(state.iterations());
    if (frames > 0) state.counters["draw_calls"] = double(eng::RenderStats::getDrawCalls() - before) / frames;
}

// The entries of the town the camera reports on screen, and all of them.
int VisibleEntries(XMap& map, int& entries) {
    int visible = 0;
    entries = 0;
    for (int layer = 0; layer < XMap::LAYERS; ++layer)
        for (int i = 0; i < map.m_anSpriteNum[layer]; ++i) {
            const XMapSpriteObj& entry = map.m_astSprObj[layer][i];
            if (entry.m_byKind == XMapSpriteObj::KIND_EMPTY) continue;
            ++entries;
            float x = float(entry.m_nX + (entry.m_byKind == XMapSpriteObj::KIND_EFFECT ? entry.m_nOffX : 0));
            float y = float(entry.m_nY + entry.m_nOffY);
            visible += XCamera::Instance()->GetRenderPos(x, y, entry.m_nW, entry.m_nH,
                                                         entry.m_nParallax ? entry.m_nParallax : 1000);
        }
    return visible;
}

void BM_MapVisit(benchmark::State& state) {
    XMap* map = Stage::Get().Map();
    if (!map) return state.SkipWithError(Stage::Get().Error().c_str());
    Measure(state, [map] { map->visit(); });
    int entries = 0;
    state.counters["visible"] = VisibleEntries(*map, entries);
    state.counters["entries"] = entries;
}

// The plain side: one flat array of what the layers hold, in layer order.
struct PlainEntry {
    XDrawTex* m_pTex;    // a texture copy, or null for the effect
    XEffect* m_pEffect;
    float m_fX, m_fY;
    float m_fW, m_fH;    // an effect of no size is taken as half a screen
    float m_fParallax;   // 1.0 moves with the world
};

std::vector<PlainEntry> Flatten(XMap& map) {
    std::vector<PlainEntry> entries;
    for (int layer = 0; layer < XMap::LAYERS; ++layer)
        for (int i = 0; i < map.m_anSpriteNum[layer]; ++i) {
            const XMapSpriteObj& e = map.m_astSprObj[layer][i];
            const float parallax = (e.m_nParallax ? e.m_nParallax : 1000) * 0.001f;
            if (e.m_byKind == XMapSpriteObj::KIND_TEXTURE)
                entries.push_back({XDrawTex::m_oapTex[e.m_wTexID], nullptr, float(e.m_nX), float(e.m_nY + e.m_nOffY),
                                   float(e.m_nW), float(e.m_nH), parallax});
            if (e.m_byKind == XMapSpriteObj::KIND_EFFECT && e.m_pEffect)
                entries.push_back({nullptr, e.m_pEffect, float(e.m_nX + e.m_nOffX), float(e.m_nY + e.m_nOffY),
                                   float(e.m_nW ? e.m_nW : SCR_W / 2), float(e.m_nH ? e.m_nH : SCR_H / 2), parallax});
        }
    return entries;
}

void BM_PlainLoop(benchmark::State& state) {
    XMap* map = Stage::Get().Map();
    if (!map) return state.SkipWithError(Stage::Get().Error().c_str());
    const std::vector<PlainEntry> entries = Flatten(*map);
    const XCamera& camera = *XCamera::Instance();
    const float screenW = float(SCR_W), screenH = float(SCR_H);
    int visible = 0;
    Measure(state, [&] {
        visible = 0;
        for (const PlainEntry& e : entries) {
            const float x = (e.m_fX - camera.m_fX) * e.m_fParallax;
            const float y = e.m_fY - camera.m_fY;
            if (x + e.m_fW <= 0 || x >= screenW || y + e.m_fH <= 0 || y >= screenH) continue;
            ++visible;
            if (e.m_pTex)
                e.m_pTex->Draw(float(int(x) + int(e.m_fW) / 2), float(int(y)), 1.0f, kWhite, 255, false);
            else
                e.m_pEffect->OnGameEffectDraw(float(int(x)), float(int(y)), 1.0f, 255);
        }
    });
    state.counters["visible"] = visible;
}

BENCHMARK(BM_MapVisit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    XTexInitThread::_byLoaded.store(255);  // the texture table is read here, on this thread
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv, {{"BM_MapVisit", "BM_PlainLoop"}});
}
