// The fixture town's decorations drawn as an endless zone by the events
// dungeon's own visit, in director frames on a headless view, read back:
// each texture is laid three times, and a copy that has left the view behind
// jumps over the other two.
#include <gtest/gtest.h>

#include <string>

#include "XBase/XScreenGlobals.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XInstZonesT.h"
#include "XMapLoad/MapTownStage.h"
#include "XRender/XScrSprite.h"

namespace xtest {
namespace {

constexpr unsigned short kEndless = 41;

// InstZones.xls with one row, of the endless kind: 91 byte columns.
std::string EndlessZoneTable() {
    std::string types = "DTD", names = "NAM", ranges = "RAN", row = std::to_string(kEndless);
    for (size_t i = 0; i < sizeof(XInstZonesT); ++i) {
        types += "\tBYTE";
        names += "\tc" + std::to_string(i);
        ranges += "\t[0,255]";
        row += i == 0 ? "\t11" : "\t0";
    }
    return types + "\r\n" + names + "\r\n" + ranges + "\r\n" + row + "\r\n";
}

class EndlessPixels : public MapTownStage {
protected:
    EndlessPixels() {
        std::string zones = EndlessZoneTable();
        EXPECT_EQ(1, XTableFile::stInstZones.LoadTableFromMemory(&zones[0], zones.size()));
        m_pMap = new XEventsIZMap;
        m_pMap->m_wZoneID = kEndless;
        EXPECT_TRUE(m_pMap->InitByID(kTownMap));
        xtest::SetCurrMap(m_pMap);  // the copies ask the current map where the view is
        XScrSprite::m_byShaderType = 0;
        DeliverPictures();
        m_fnDraw = [this] { m_pMap->visit(); };
    }
    ~EndlessPixels() override {
        m_fnDraw = nullptr;
        XScrSprite::m_byShaderType = m_byShaderType;
        while (XMapObj* obj = m_pMap->m_pHead) obj->Cleanup();
        m_pMap->release();
        XTableFile::stInstZones.Clear();
    }

    XEventsIZMap* m_pMap = nullptr;

private:
    uint8_t m_byShaderType = XScrSprite::m_byShaderType;
};

// The ground is 256 px wide, ground-coloured in its left half; the front
// strip 400 px, all front-coloured. The town lays 20 and 10 copies of them;
// here there are three of each.
TEST_F(EndlessPixels, ThreeCopiesOfEachTextureFollowTheScroll) {
    EXPECT_EQ(m_pMap->m_anSpriteNum[kGroundLayer], 3);
    EXPECT_EQ(m_pMap->m_anSpriteNum[kFrontLayer], 3);
    struct Case {
        float left;  // the view's left edge in the world
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Copies at 0, 256, 512: nothing of the ground beyond 768.
        {0, {{50, 100, kGround}, {200, 100, kSky}, {800, 100, kSky}, {1000, 30, kFront}}},
        // The copies left behind jumped to 768, 1024, 1280 and the front's to
        // 1,200 and 1,600: ground ends at 1,536, the front at 2,000.
        {1000, {{50, 100, kGround}, {200, 100, kSky}, {300, 100, kGround}, {600, 100, kSky}, {900, 30, kFront},
                {1030, 30, kSky}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left);
        XCamera::Instance()->m_fX = c.left;
        m_pMap->m_nScrollX = int32_t(c.left) + SCR_W / 2;
        for (int frame = 0; frame < 3; ++frame) Frame();
        for (const Probe& p : c.probes) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), p.colour, 2)) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace xtest
