// The UI map: the fixture town drawn under a function panel (read back from
// the headless view) at the panel's origin, at the panel's share of the
// screen, or nothing at all while the panel should show a map it lacks; the
// one shared map made, reloaded and emptied.
#include <gtest/gtest.h>

#include "XBase/XScreenGlobals.h"
#include "XMap/XSimpleMap.h"
#include "XMapLoad/MapTownStage.h"
#include "XUI/Control/XFuncPanel.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

struct Draw {
    float x, y, scale;
    uint8_t alpha;
};

// The panel spans (300, 100) to (833, 400): half the screen each way, so the
// map is drawn at half scale from the panel's corner. Its own background (the
// front strip, 400 x 60) lies over the map.
class FuncPanelMap : public MapTownStage {
protected:
    FuncPanelMap() : m_wScreenW(SCR_W), m_wScreenH(SCR_H) {
        SCR_W = kViewW;
        SCR_H = kViewH;
        m_pPanel = static_cast<XFuncPanel*>(XFuncPanel::Create());
        if (!m_pPanel) return;
        m_pPanel->SetSprByPath("MapTown/front.png");
        m_pPanel->m_fX = 300;
        m_pPanel->m_fY = 100;
        m_pPanel->SetSize(533, 300);
        m_pPanel->ShowWindow(true);
        m_fnDraw = [this] { m_pPanel->OnDraw(m_stDraw.x, m_stDraw.y, m_stDraw.scale, m_stDraw.alpha); };
    }
    ~FuncPanelMap() override {
        m_fnDraw = nullptr;
        if (m_pPanel) m_pPanel->Cleanup();
        // The shared map lives for the whole run in the game; here only for one test.
        if (XSimpleMap* map = XFuncPanel::m_pUIMap) {
            while (map->m_pHead) map->m_pHead->Cleanup();
            map->release();
            XFuncPanel::m_pUIMap = nullptr;
        }
        SCR_W = m_wScreenW;
        SCR_H = m_wScreenH;
    }

    // The town as the UI map, its pictures delivered.
    void MakeTownMap() {
        m_pPanel->m_byUIMap = 1;
        m_pPanel->SetUIMapId(kTownMap);
        ASSERT_NE(XFuncPanel::m_pUIMap, nullptr);
        DeliverPictures();
    }

    void Check(const std::vector<Probe>& probes, const char* what) {
        Frame();
        for (const Probe& p : probes)
            EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 3)) << what << " at " << p.x << ", " << p.y;
    }

    XFuncPanel* m_pPanel = nullptr;
    Draw m_stDraw{0, 0, 1.0f, 255};

private:
    uint16_t m_wScreenW, m_wScreenH;
};

// (350, 130) is on the panel's background; (100, 250) shows the map's first
// hill copy and (200, 250) its sky, both outside the panel.
TEST_F(FuncPanelMap, TheMapLiesUnderThePanelAndAPanelWithoutItsMapDrawsNothing) {
    ASSERT_NE(m_pPanel, nullptr);
    struct Case {
        const char* what;
        bool map;
        uint8_t flag;
        eng::Color4B background, hill, sky;
    };
    const Case cases[] = {
        {"no flag, no map", false, 0, kFront, kClear, kClear},
        {"the flag without a map", false, 1, kClear, kClear, kClear},
        {"the flag and the map", true, 1, kFront, kHills, kSky},
        {"a map but no flag", true, 0, kFront, kClear, kClear},
    };
    for (const Case& c : cases) {
        if (c.map && !XFuncPanel::m_pUIMap) MakeTownMap();
        m_pPanel->m_byUIMap = c.flag;
        Check({{350, 130, c.background}, {100, 250, c.hill}, {200, 250, c.sky}}, c.what);
    }
}

TEST_F(FuncPanelMap, OriginAndScaleFollowTheParentTheScaleAnchorAndTheFade) {
    ASSERT_NE(m_pPanel, nullptr);
    MakeTownMap();
    struct Case {
        const char* what;
        Draw draw;
        bool anchored;  // scaled about the anchor at half the window-effect scale
        uint8_t opacity;
        float originX, originY, scaleX, scaleY;
        uint8_t alpha;
    };
    const Case cases[] = {
        {"unscaled from the parent", {10, 20, 1.0f, 255}, false, 255, 310, 120, 0.5f, 0.5f, 255},
        {"scaled by the parent", {10, 20, 2.0f, 200}, false, 255, 610, 220, 1.0f, 1.0f, 200},
        {"anchored: the position is not scaled", {10, 20, 2.0f, 255}, true, 255, 310, 120, 0.25f, 0.25f, 255},
        {"faded", {0, 0, 1.0f, 200}, false, 90, 300, 100, 0.5f, 0.5f, 90},
    };
    for (const Case& c : cases) {
        m_pPanel->ReSetWEScaleAnchor();
        if (c.anchored) {
            m_pPanel->SetWEScaleAnchor(0.5f, 0.5f);
            m_pPanel->m_fWEScale = 0.5f;
        }
        m_pPanel->m_byOpacity = c.opacity;
        m_stDraw = c.draw;
        XSimpleMap& map = *XFuncPanel::m_pUIMap;
        map.m_fShiftX = 7;
        Frame();
        EXPECT_FLOAT_EQ(map.m_fOriginX, c.originX) << c.what;
        EXPECT_FLOAT_EQ(map.m_fOriginY, c.originY) << c.what;
        EXPECT_FLOAT_EQ(map.m_fScaleX, c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(map.m_fScaleY, c.scaleY) << c.what;
        EXPECT_EQ(map.m_nViewW, 533) << c.what;
        EXPECT_EQ(map.m_nViewH, 300) << c.what;
        EXPECT_EQ(map.m_byAlpha, c.alpha) << c.what;
        EXPECT_EQ(map.m_fShiftX, 0) << c.what;
    }
}

TEST_F(FuncPanelMap, OnlyAPanelWithTheFlagMakesTheMapWhichLaterIdsReload) {
    ASSERT_NE(m_pPanel, nullptr);
    m_pPanel->SetUIMapId(kTownMap);
    EXPECT_EQ(XFuncPanel::m_pUIMap, nullptr);

    m_pPanel->m_byUIMap = 1;
    {
        LogCapture log;
        m_pPanel->SetUIMapId(999);
        EXPECT_TRUE(log.contains("XFuncPanel::SetUIMapId 999 Error!!!"));
        EXPECT_EQ(XFuncPanel::m_pUIMap, nullptr);
    }
    m_pPanel->SetUIMapId(kTownMap);
    XSimpleMap* map = XFuncPanel::m_pUIMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_wMapID, kTownMap);
    m_pPanel->SetUIMapId(kBareMap);
    EXPECT_EQ(XFuncPanel::m_pUIMap, map);
    EXPECT_EQ(map->m_wMapID, kBareMap);
}

TEST_F(FuncPanelMap, ClearingEmptiesTheMapKeepsItAndStopsTheMove) {
    ASSERT_NE(m_pPanel, nullptr);
    m_pPanel->SetMoveInfo(10, 0, 0, 0);
    m_pPanel->ClearUIMap();
    EXPECT_EQ(m_pPanel->m_byMoving, XFuncPanel::MOVING) << "no map: nothing to clear";
    MakeTownMap();
    XSimpleMap* map = XFuncPanel::m_pUIMap;
    m_pPanel->ClearUIMap();
    EXPECT_EQ(XFuncPanel::m_pUIMap, map);
    EXPECT_EQ(m_pPanel->m_byMoving, 0);
    for (uint16_t count : map->m_anSpriteNum) EXPECT_EQ(count, 0);
    for (uint16_t tex : {kSkyTex, kHillsTex, kGroundTex, kFrontTex}) EXPECT_EQ(Tex(tex).m_dwRef, 0u) << tex;
    Check({{100, 250, kClear}, {350, 130, kFront}}, "cleared");
}

}  // namespace
}  // namespace xtest
