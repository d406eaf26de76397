// The panel view of the fixture town, read back from the headless view: the
// decoration layers at the panel's origin, scale, shift and opacity whatever
// the camera shows, a reload that releases the previous decorations, and the
// camera left alone by the load.
#include <gtest/gtest.h>

#include <vector>

#include "Role/XRole.h"
#include "XMap/XSimpleMap.h"
#include "XMapLoad/MapTownStage.h"

namespace xtest {
namespace {

using SimpleMapPtr = std::unique_ptr<XSimpleMap, MapRelease>;

class SimpleMapDraw : public MapTownStage {
protected:
    SimpleMapDraw() {
        XCamera& camera = *XCamera::Instance();
        camera.SetSceneWidth(0, 0, 3000, 600);
        camera.m_fX = 900;  // the panel view does not ask the camera
        m_pMap.reset(XSimpleMap::CreateByID(kTownMap));
        DeliverPictures();
        m_fnDraw = [this] {
            if (m_pMap) m_pMap->visit();
        };
    }
    ~SimpleMapDraw() override {
        m_fnDraw = nullptr;
        // The NPC roles go back to their pool.
        while (m_pMap && m_pMap->m_pHead) m_pMap->m_pHead->Cleanup();
    }

    void Check(const std::vector<Probe>& probes) {
        Frame();
        for (const Probe& p : probes) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 3)) << p.x << ", " << p.y;
    }

    SimpleMapPtr m_pMap;
};

TEST_F(SimpleMapDraw, TheLoadIsATownsButTheCameraIsLeftAlone) {
    ASSERT_NE(m_pMap, nullptr);
    EXPECT_EQ(m_pMap->GetType(), XMap::TYPE_SIMPLE);
    EXPECT_TRUE(m_pMap->isTouchEnabled());
    EXPECT_EQ(m_pMap->m_wMapID, kTownMap);
    EXPECT_EQ(m_pMap->m_anSpriteNum[kHillsLayer], 6);
    EXPECT_EQ(XCamera::Instance()->m_nSceneW, 3000);
    EXPECT_EQ(XCamera::Instance()->m_fX, 900.0f);
}

// At half scale from (300, 100); a layer with a parallax takes its share of
// the whole position. The sky (parallax 1) spans x -266 to 267, y 100 to 400;
// the first hill copy (500) is coloured from x 22 to 150, the second from 278
// to 406, y 175 to 325; the first ground copy (0) from 236 to 300, y 100 to
// 175, under the front strip from 200 onwards, y 100 to 130.
TEST_F(SimpleMapDraw, LayersAtTheOriginAndScaleInTheirOrder) {
    ASSERT_NE(m_pMap, nullptr);
    m_pMap->m_fOriginX = 300;
    m_pMap->m_fOriginY = 100;
    m_pMap->m_fScaleX = m_pMap->m_fScaleY = 0.5f;
    Check({{260, 150, kGround},
           {320, 150, kClear},
           {100, 150, kSky},
           {100, 115, kSky},
           {250, 115, kFront},
           {100, 250, kHills},
           {200, 250, kSky},
           {300, 250, kHills},
           {450, 250, kClear},
           {100, 50, kClear},
           {100, 450, kClear}});
    // A shift of 100: the ground's first copy from 336 to 400, the front's
    // from 300, the first hill copy from 72 to 200.
    m_pMap->m_fShiftX = 100;
    Check({{350, 150, kGround}, {250, 115, kSky}, {350, 115, kFront}, {180, 250, kHills}, {240, 250, kSky}});
}

TEST_F(SimpleMapDraw, TheOpacityFadesEveryTexture) {
    ASSERT_NE(m_pMap, nullptr);
    m_pMap->m_fOriginX = 300;
    m_pMap->m_fOriginY = 100;
    m_pMap->m_fScaleX = m_pMap->m_fScaleY = 0.5f;
    m_pMap->m_byAlpha = 128;
    // The sky at half over the clear colour, the hills at half over that.
    Check({{200, 250, eng::Color4B(20, 30, 100, 255)}, {100, 250, eng::Color4B(30, 95, 70, 255)}});
}

// The town's NPC table: role 1 at (600, 200), role 2 at (1500, 250).
TEST_F(SimpleMapDraw, NpcRowsStillLoadAsRolesOnTheMap) {
    ASSERT_NE(m_pMap, nullptr);
    ASSERT_EQ(m_pMap->m_byNpcNum, 2);
    const struct {
        uint16_t roleId;
        float x;
        float y;
    } npcs[] = {{1, 600, 200}, {2, 1500, 250}};
    for (unsigned char i = 0; i < 2; ++i) {
        XRole* npc = m_pMap->GetNpc(i);
        ASSERT_NE(npc, nullptr) << int(i);
        EXPECT_EQ(npc->m_wRoleID, npcs[i].roleId);
        EXPECT_EQ(npc->GetTypeB(), 4);
        EXPECT_EQ(npc->m_pMap, m_pMap.get());
        EXPECT_EQ(npc->m_fX, npcs[i].x);
        EXPECT_EQ(npc->m_fY, npcs[i].y);
    }
    EXPECT_EQ(m_pMap->m_dwCount, 2u);
}

TEST_F(SimpleMapDraw, AnotherMapReleasesThePreviousDecorations) {
    ASSERT_NE(m_pMap, nullptr);
    EXPECT_GT(Tex(kSkyTex).m_dwRef, 0u);
    EXPECT_TRUE(m_pMap->InitByID(kBareMap));
    EXPECT_EQ(m_pMap->m_wMapID, kBareMap);
    for (uint16_t count : m_pMap->m_anSpriteNum) EXPECT_EQ(count, 0);
    for (uint16_t tex : {kSkyTex, kHillsTex, kGroundTex, kFrontTex}) EXPECT_EQ(Tex(tex).m_dwRef, 0u) << tex;
    EXPECT_EQ(XCamera::Instance()->m_nSceneW, 3000);
    Check({{100, 250, kClear}, {200, 250, kClear}});
    EXPECT_TRUE(m_pMap->InitByID(kTownMap));
    DeliverPictures();
    Check({{100, 300, kSky}});
}

}  // namespace
}  // namespace xtest
