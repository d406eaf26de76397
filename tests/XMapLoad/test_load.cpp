// A map loaded from its Map.xls row: walk band, camera scene, decoration
// layers laid out from the decoration table, the NPC table handed on, and what
// stops or refuses a load.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapTownStage.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "XMap/XMapT.h"
#include "XRender/XLoader/XResLoader.h"
#include "XTable/TableTestUtil.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

using MapLoad = MapTownStage;

TEST_F(MapLoad, TheTownRowGivesTheWalkBandTheSceneAndTheMarker) {
    // Starts away from the left edge, so that the snap to 0 checked below proves the load moved
    // the camera.
    XCamera::Instance()->m_fX = 900;
    RecordingMapPtr map = Load(kTownMap);
    EXPECT_EQ(map->m_wLeftX, 0);
    EXPECT_EQ(map->m_dwRightX, 5120u);
    EXPECT_EQ(map->m_dwRightXTarget, 5120u);
    EXPECT_EQ(map->m_wTopY, 300);
    // The band runs from 300 down to 100, and that difference of 200 is also the scene height the
    // camera receives below.
    EXPECT_EQ(map->m_wBottomY, 100);
    EXPECT_EQ(map->m_wMusicID, 7);
    EXPECT_EQ(map->m_wMapID, kTownMap);
    ASSERT_NE(map->m_pMapT, nullptr);
    EXPECT_EQ(uint16_t{map->m_pMapT->m_wWidth}, 5120);  // a copy: the row is packed
    const XCamera& camera = *XCamera::Instance();
    EXPECT_EQ(camera.m_nSceneW, 5120);
    EXPECT_EQ(camera.m_nSceneH, 200);
    EXPECT_EQ(camera.m_fX, 0.0f);  // snapped to the scene's left edge
    ASSERT_NE(map->m_pMarkerEff, nullptr);
    EXPECT_EQ(map->m_pMarkerEff->m_stAni.m_wAniID, 26050);
    EXPECT_EQ(map->m_byShowMarker, 0);
    EXPECT_EQ(map->m_aInfoFiles, std::vector<std::string>{"MapTown/town_npc.xls"});
}

TEST_F(MapLoad, ThePanelViewLeavesTheCameraAlone) {
    // Only the type differs from a plain map, so it is GetType's answer, not the XSimpleMap class,
    // that makes the load skip the camera.
    class PanelMap : public XMap {
    public:
        int GetType() override { return TYPE_SIMPLE; }
    };
    XCamera& camera = *XCamera::Instance();
    camera.SetSceneWidth(0, 0, 3000, 600);
    camera.m_fX = 900;
    MapPtr map(new PanelMap);
    EXPECT_TRUE(map->InitByID(kTownMap));
    EXPECT_EQ(camera.m_nSceneW, 3000);
    EXPECT_EQ(camera.m_fX, 900.0f);
    EXPECT_EQ(map->m_anSpriteNum[kHillsLayer], 6);
}

TEST_F(MapLoad, CopiesAreLaidSideBySideByWidthAndParallax) {
    RecordingMapPtr map = Load(kTownMap);
    struct Layer {
        int layer;
        uint16_t count;
        uint16_t texture;
        int y;
        int step;  // between copies: the width, over the parallax when there is one
        int parallax;
    };
    // A parallax counts in thousandths: the hills are 512 wide, and 512 over 500 thousandths gives
    // a step of 1024, so copy 3 lies at 3072. Drawing scales each x by the same share, which
    // brings neighbours back to 512 apart and lets them touch. A parallax of 0 means no scaling,
    // so the ground's step is its plain width of 256.
    const Layer layers[] = {
        {kSkyLayer, 1, kSkyTex, 0, 0, 1},
        {kHillsLayer, 6, kHillsTex, 150, 1024, 500},
        {kGroundLayer, 20, kGroundTex, 0, 256, 0},
        {kFrontLayer, 10, kFrontTex, 0, 400, 0},
    };
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.layer);
        ASSERT_EQ(map->m_anSpriteNum[l.layer], l.count);
        for (int i = 0; i < l.count; ++i) {
            const XMapSpriteObj& entry = map->m_astSprObj[l.layer][i];
            EXPECT_EQ(entry.m_byKind, XMapSpriteObj::KIND_TEXTURE);
            EXPECT_EQ(entry.m_wTexID, l.texture);
            EXPECT_EQ(entry.m_nX, i * l.step);
            EXPECT_EQ(entry.m_nY, l.y);
            EXPECT_EQ(entry.m_nW, Tex(l.texture).m_wWidth);
            EXPECT_EQ(entry.m_nH, Tex(l.texture).m_wHeight);
            EXPECT_EQ(entry.m_nParallax, l.parallax);
        }
    }
    ASSERT_EQ(map->m_anSpriteNum[kEffectLayer], 1);  // bit 7 of its layer byte is not read
    const XMapSpriteObj& effect = map->m_astSprObj[kEffectLayer][0];
    EXPECT_EQ(effect.m_byKind, XMapSpriteObj::KIND_EFFECT);
    EXPECT_EQ(effect.m_nX, 600);
    EXPECT_EQ(effect.m_nY, 200);
    EXPECT_EQ(effect.m_nOffX, 10);
    EXPECT_EQ(effect.m_nOffY, 20);
    ASSERT_NE(effect.m_pEffect, nullptr);
    EXPECT_EQ(effect.m_pEffect->m_stAni.m_wAniID, 30001);
    // The place and offset are kept in the entry; after the load the effect itself still stands at
    // 0.
    EXPECT_EQ(effect.m_pEffect->m_fX, 0.0f);
    // With the five layers checked above, these make up all eight, 0 to 7.
    for (int layer : {1, 3, 7}) EXPECT_EQ(map->m_anSpriteNum[layer], 0) << layer;
}

TEST_F(MapLoad, RowsThatFitNoLayerOrTextureAreLoggedAndSkipped) {
    // The capture has to exist before the load, as the lines are written while the table is read.
    LogCapture log;
    RecordingMapPtr map = Load(kTownMap);
    for (const char* text : {"[XMap::InitByID] XMSLayerType[8] over!", "[XMap::InitByID] XMSLayerType[9] over!",
                             "[XMap::InitByID] XTextureT Faild!"})
        EXPECT_TRUE(log.contains(text)) << text;
    EXPECT_EQ(map->m_anSpriteNum[kSkyLayer], 1);  // neither the missing texture nor the other kind
}

TEST_F(MapLoad, AMissingRowOrDecorationTableFailsTheLoad) {
    struct Case {
        unsigned short row;
        std::vector<std::string> texts;
    };
    // A refused name logs two lines, the refusal and then the failed table. Any \"..\" is enough
    // for it: the inner dots row would resolve to a place inside the data directory and is still
    // refused.
    const Case cases[] = {
        {99, {"[XMap::InitByID] GetRowData[99] Failed!"}},
        {kMissingSprMap, {"[XMap::InitByID] Load Table MapTown/missing.xls Failed!"}},
        {kParentSprMap,
         {"[XMap::InitByID] Table ../MapTown/town_spr.xls leaves the data directory!",
          "[XMap::InitByID] Load Table ../MapTown/town_spr.xls Failed!"}},
        {kRootSprMap,
         {"[XMap::InitByID] Table /MapTown/town_spr.xls leaves the data directory!",
          "[XMap::InitByID] Load Table /MapTown/town_spr.xls Failed!"}},
        {kInnerDotsMap,
         {"[XMap::InitByID] Table MapTown/../MapTown/town_spr.xls leaves the data directory!",
          "[XMap::InitByID] Load Table MapTown/../MapTown/town_spr.xls Failed!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LogCapture log;
        // A failed load gives no map at all here, so the same row is loaded again below into a map
        // the test owns, to see what the failure left in it.
        EXPECT_EQ(XMap::CreateByID(c.row), nullptr);
        for (const std::string& text : c.texts) EXPECT_TRUE(log.contains(text)) << text;
        RecordingMapPtr map = Load(c.row, false);
        // The decoration table comes before the NPC table, so a failure there means the NPC table
        // is never asked for.
        EXPECT_TRUE(map->m_aInfoFiles.empty());
        for (uint16_t count : map->m_anSpriteNum) EXPECT_EQ(count, 0);
    }
}

TEST_F(MapLoad, ATableByAnAbsoluteNameIsRefusedWhereTheFileExists) {
    // The file utility would read an absolute name straight from the disk.
    const std::string file = MapTownDir() + "/pack/MapTown/town_spr.xls";
    // Without the file on disk the load would fail anyway, and the test could not tell a refused
    // name from a missing table.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Puts a single row with id 1 in place of the fixture's Map.xls; its last column, the
    // decoration table's name, holds the absolute path.
    ASSERT_EQ(LoadBytes(XTableFile::stMap,
                        CrLf({"DTD\tBYTE\tWORD\tWORD\tWORD\tWORD\tWORD\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tBYTE\tWORD\tSTRING\tSTRING",
                              "NAM\ta\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn\to",
                              "RAN\t[0,255]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[0,255]\t[0,255]"
                              "\t[0,255]\t[0,255]\t[0,255]\t[0,255]\t[0,65535]\t[0,0]\t[0,0]",
                              "1\t0\t0\t300\t5120\t200\t0\t1\t100\t2\t0\t3\t0\t0\t" + file})),
              1);
    LogCapture log;
    RecordingMapPtr map = Load(1, false);
    EXPECT_TRUE(log.contains("[XMap::InitByID] Table " + file + " leaves the data directory!"));
    EXPECT_EQ(map->m_anSpriteNum[kHillsLayer], 0);
}

TEST_F(MapLoad, CreateByIDSwitchesTouchesOn) {
    // CreateByID hands over a reference, which MapPtr gives back with release rather than delete.
    MapPtr map(XMap::CreateByID(kTownMap));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_EQ(map->m_anSpriteNum[kHillsLayer], 6);
}

TEST_F(MapLoad, The257thEntryOfALayerEndsTheTableButTheNpcTableLoads) {
    LogCapture log;
    RecordingMapPtr map = Load(kFullLayerMap);
    EXPECT_EQ(map->m_anSpriteNum[1], 256);
    // The entries stand 10 apart, so the last one that fits, index 255, is at 2550.
    EXPECT_EQ(map->m_astSprObj[1][255].m_nX, 2550);
    EXPECT_TRUE(log.contains("[XMap::InitByID] m_anSpriteNum[1] over!"));
    EXPECT_EQ(map->m_anSpriteNum[0], 0);  // the texture row after it was never read
    EXPECT_EQ(map->m_aInfoFiles, std::vector<std::string>{"MapTown/town_npc.xls"});
}

TEST_F(MapLoad, ACopyThatFillsItsLayerEndsTheTableWithoutALogLine) {
    LogCapture log;
    RecordingMapPtr map = Load(kCopiesMap);
    // Here the layer becomes full while a row's copies are being laid, and reading stops at once.
    // The log line of the previous test needs a further entry that asks for a place in a full
    // layer.
    EXPECT_EQ(map->m_anSpriteNum[0], 256);
    EXPECT_EQ(map->m_astSprObj[0][255].m_nX, 5000);  // the second row's first copy
    EXPECT_EQ(map->m_anSpriteNum[2], 0);
    EXPECT_FALSE(log.contains("over!"));
    // Each placed copy holds its own reference on the texture, so the number of references equals
    // the number of entries.
    EXPECT_EQ(Tex(kGroundTex).m_dwRef, 256u);
}

TEST_F(MapLoad, CopiesWhoseXLeaves32BitsAreSkippedWithALogLine) {
    LogCapture log;
    RecordingMapPtr map = Load(kWideMap);
    // Copies are 60000000 apart. Copy 35 at 2100000000 still fits a signed 32-bit x, whose limit
    // is 2147483647; copy 36 at 2160000000 does not, which leaves indexes 0 to 35.
    ASSERT_EQ(map->m_anSpriteNum[0], 36);
    EXPECT_EQ(map->m_astSprObj[0][35].m_nX, 35 * 60000000);
    EXPECT_TRUE(log.contains("[XMap::InitByID] copy 36 of texture 4 at x 2160000000 is out of range!"));
    // A skipped copy takes no reference, so releasing the 36 entries is enough to free the
    // texture.
    EXPECT_EQ(Tex(kWideTex).m_dwRef, 36u);
    EXPECT_EQ(map->m_anSpriteNum[2], 1);  // the next row still loads
}

TEST_F(MapLoad, ARowWithoutFilesLoadsEmpty) {
    RecordingMapPtr map = Load(kBareMap);
    for (uint16_t count : map->m_anSpriteNum) EXPECT_EQ(count, 0);
    EXPECT_TRUE(map->m_aInfoFiles.empty());
    EXPECT_EQ(map->m_wLeftX, 100);
    EXPECT_EQ(map->m_dwRightX, 2100u);
    EXPECT_EQ(map->m_wBottomY, 100);
    EXPECT_EQ(map->m_wMusicID, 0xFFFF);
}

TEST_F(MapLoad, GuardStagesTakeThePlaceOfTheNpcTable) {
    RecordingMapPtr map(new RecordingMap);
    // Set before the load, because InitByID looks at it when it comes to the NPC table; any later
    // would be too late.
    map->m_byGuardNum = 2;
    EXPECT_TRUE(map->InitByID(kTownMap));
    EXPECT_TRUE(map->m_aInfoFiles.empty());
}

TEST_F(MapLoad, ResetForgetsTheMapButKeepsTheRoleTheObjectsAndTheMarker) {
    RecordingMapPtr map = Load(kTownMap);
    // These locals are destroyed before the map declared above them, so the test has to empty the
    // map's list before it ends.
    XRole player, other;
    XEffect spark;
    map->AddRole(&player);
    map->AddRole(&other);
    map->AddMapObj(&spark);
    map->SetControl(&player);
    map->m_apNpc[0] = &other;
    map->m_byNpcNum = 1;
    map->m_pTouchRole = &other;
    // This and the next fields get values that differ from those of a fresh load, so that kept and
    // reset ones can be told apart: the target, for one, goes from 5120 to 6000.
    map->m_byShowMarker = 255;
    map->m_byZoneSwitch2 = 1;
    map->m_byDrawPlayerNum = 7;
    map->m_byTouchEnable = 0;
    map->m_dwRightXTarget = 6000;
    XEffect* marker = map->m_pMarkerEff;
    // Moved off the loader's total by 5, so that Reset taking the current total as the new base
    // shows.
    map->m_dwLoadBase = XResLoader::_dwTotal + 5;
    // The town's own NPCs came in with the load, ahead of the three added here.
    const uint32_t objects = map->m_dwCount;
    XMapObj* const head = map->m_pHead;
    ASSERT_GE(objects, 3u);
    map->Reset();
    EXPECT_EQ(map->m_pCtrlRole, &player);
    EXPECT_EQ(map->m_dwCount, objects);
    EXPECT_EQ(map->m_pHead, head);
    EXPECT_EQ(map->m_pMarkerEff, marker);
    EXPECT_EQ(map->m_byShowMarker, 255);
    EXPECT_EQ(map->m_byZoneSwitch2, 1);
    EXPECT_EQ(map->m_byDrawPlayerNum, 7);
    EXPECT_EQ(map->m_dwRightXTarget, 6000u);
    EXPECT_EQ(map->m_byTouchEnable, 255);
    EXPECT_EQ(map->m_pTouchRole, nullptr);
    EXPECT_EQ(map->m_apNpc[0], nullptr);
    // Unlike ClearAllMapobj, which empties the slots and keeps the number, Reset sets the number
    // to 0 as well. The NPC roles themselves stay in the object list.
    EXPECT_EQ(map->m_byNpcNum, 0);
    EXPECT_EQ(map->m_wMapID, 0xFFFF);
    EXPECT_EQ(map->m_pMapT, nullptr);
    EXPECT_EQ(map->m_dwRightX, 0u);
    EXPECT_EQ(map->m_dwLoadBase, XResLoader::_dwTotal);
    for (uint16_t count : map->m_anSpriteNum) EXPECT_EQ(count, 0);
    // Index 3 was one of the six hill copies, at x 3072. Reset wipes the entries themselves and
    // not just the layer counts, so nothing of the old town remains behind a count of 0.
    EXPECT_EQ(map->m_astSprObj[kHillsLayer][3].m_byKind, XMapSpriteObj::KIND_EMPTY);
    EXPECT_EQ(map->m_astSprObj[kHillsLayer][3].m_nX, 0);
    EXPECT_TRUE(map->InitByID(kBareMap));  // a new load clears the zone switches
    EXPECT_EQ(map->m_byZoneSwitch2, 0);
    EXPECT_EQ(map->m_pCtrlRole, &player);
    while (map->m_pHead) map->DelMapObj(map->m_pHead);
}

}  // namespace
}  // namespace xtest
