// Decoration entries drawn through the camera with their parallax, and in the
// panel view at an origin and scale, read back from the headless view.
#include <gtest/gtest.h>

#include <utility>

#include "MapTownStage.h"
#include "Role/XEffect.h"
#include "XBase/XScreenGlobals.h"

namespace xtest {
namespace {

class MapDraw : public MapTownStage {
protected:
    MapDraw() {
        m_pMap = Load(kTownMap);
        DeliverPictures();
    }
    ~MapDraw() override { m_fnDraw = nullptr; }

    // Every entry of one layer, through the camera.
    void DrawLayer(int layer) {
        m_fnDraw = [this, layer] {
            for (int i = 0; i < m_pMap->m_anSpriteNum[layer]; ++i) m_pMap->m_astSprObj[layer][i].Draw();
        };
    }

    RecordingMapPtr m_pMap;
};

TEST_F(MapDraw, LayersScrollByTheirParallax) {
    // The hills' and the ground's pictures are coloured on their left halves
    // only; the hills scroll at half the camera's pace, the ground (parallax
    // 0) with it.
    struct Case {
        int layer;
        float cameraX;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {kHillsLayer, 0, {{100, 300, kHills}, {300, 300, kClear}, {600, 300, kHills}, {800, 300, kClear}}},
        {kHillsLayer, 400, {{100, 300, kClear}, {350, 300, kHills}, {550, 300, kHills}}},
        {kGroundLayer, 0, {{50, 50, kGround}, {150, 50, kClear}, {300, 50, kGround}}},
        {kGroundLayer, 400, {{50, 50, kClear}, {150, 50, kGround}, {250, 50, kClear}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " camera " << c.cameraX);
        DrawLayer(c.layer);
        XCamera::Instance()->m_fX = c.cameraX;
        Frame();
        for (const Probe& p : c.probes) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;
    }
}

TEST_F(MapDraw, TexturesDoNotTakeTheirXOffset) {
    for (int i = 0; i < m_pMap->m_anSpriteNum[kGroundLayer]; ++i) m_pMap->m_astSprObj[kGroundLayer][i].m_nOffX = 64;
    DrawLayer(kGroundLayer);
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(50, 50), kGround, 2));
    EXPECT_TRUE(rgbNear(Pixel(150, 50), kClear, 2));
}

TEST_F(MapDraw, AnEntryWhoseTextureHasNoObjectDrawsNothing) {
    DrawLayer(kGroundLayer);
    XDrawTex* ground = std::exchange(XDrawTex::m_oapTex[kGroundTex], nullptr);
    Frame();
    XDrawTex::m_oapTex[kGroundTex] = ground;
    EXPECT_TRUE(rgbNear(Pixel(50, 50), kClear, 2));
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(50, 50), kGround, 2));
}

TEST_F(MapDraw, ThePanelViewDrawsAtItsOriginAndScale) {
    // Ground copies at half size from (100, 50): the first one's coloured
    // half spans 36-100, the second's 164-228, both from y 50 to 125.
    struct Case {
        float shift;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0, {{60, 80, kGround}, {120, 80, kClear}, {180, 80, kGround}, {60, 40, kClear}, {60, 130, kClear}}},
        {40, {{60, 80, kClear}, {120, 80, kGround}, {220, 80, kGround}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        XCamera::Instance()->m_fX = 300;  // the panel view does not ask the camera
        m_fnDraw = [this, shift = c.shift] {
            for (int layer : {kGroundLayer, kEffectLayer})
                for (int i = 0; i < m_pMap->m_anSpriteNum[layer]; ++i)
                    m_pMap->m_astSprObj[layer][i].Draw(100, 50, 0.5f, 0.5f, 255, shift);
        };
        Frame();
        for (const Probe& p : c.probes) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;
    }
}

TEST_F(MapDraw, AnEffectEntryAdvancesOnlyWhileTheCameraSeesIt) {
    XMapSpriteObj& entry = m_pMap->m_astSprObj[kEffectLayer][0];
    ASSERT_NE(entry.m_pEffect, nullptr);
    XCamera::Instance()->m_fX = 3000;  // far past it
    entry.OnFrame();
    EXPECT_EQ(entry.m_pEffect->m_stAni.m_wFrame, XAnimation::kNone);
    XCamera::Instance()->m_fX = 0;
    entry.OnFrame();
    EXPECT_EQ(entry.m_pEffect->m_stAni.m_wFrame, 0);  // its first step
}

// A map of the dungeon kind the scroll wraps in.
class ZoneMap : public XMap {
public:
    explicit ZoneMap(int kind) : m_nKind(kind) {}
    int GetIZType() override { return m_nKind; }
    int m_nKind;
};

TEST_F(MapDraw, CopiesLeftBehindInAnEndlessZoneJumpAhead) {
    struct Case {
        int kind;
        int32_t scrollX;
        int32_t x;  // of the first ground copy after its draw
    };
    const int32_t behind = 256 + SCR_W / 2;  // the copy's right edge plus half a screen
    const Case cases[] = {{11, behind + 1, 5120}, {11, behind, 0}, {1, behind + 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " scroll " << c.scrollX);
        ZoneMap zone(c.kind);
        zone.m_nScrollX = c.scrollX;
        xtest::SetCurrMap(&zone);
        XMapSpriteObj& entry = m_pMap->m_astSprObj[kGroundLayer][0];
        entry.m_nX = 0;
        entry.m_nWrapStep = 5120;
        XCamera::Instance()->m_fX = 3000;
        entry.Draw();
        EXPECT_EQ(entry.m_nX, c.x);
        XCamera::Instance()->m_fX = 0;
        entry.m_nX = 0;
        entry.Draw();  // on screen it stays
        EXPECT_EQ(entry.m_nX, 0);
        xtest::SetCurrMap(nullptr);
    }
}

}  // namespace
}  // namespace xtest
