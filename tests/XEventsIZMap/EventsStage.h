#pragma once
// The stage of the events-dungeon tests: the fixture dungeon of
// fixtures/CMakeLists.txt loaded into the game's tables and the application
// package, fought through the director's frames (support/DungeonFrames.h).
#include <gtest/gtest.h>

#include <string>

#include "XGameState/CurrMap.h"
#include "XMap/XEventsIZMap.h"
#include "support/DungeonFrames.h"

namespace xtest {

inline std::string EventsDir() { return XC_BINARY_DIR "/tests/XEventsIZMap/fixtures/dungeon"; }

// The fixture's Map.xls rows and zones.
enum EventsRow : unsigned short { kGuardMap = 1, kEndlessMap = 2, kPortalMap = 3, kSevenPortals = 4, kRootName = 5,
                                kDotsName = 6 };
enum EventsZone : unsigned short { kPlainZone = 40, kEndlessZone = 41, kPortalZone = 42, kNoZone = 49 };
constexpr unsigned short kGoblin = 20, kPrincess = 23, kPortal = 24, kRunner = 25, kPickUp = 30;

class EventsStage : public DungeonFrames<XEventsIZMap> {
protected:
    EventsStage() {
        LoadTables(EventsDir(), {{&XTableFile::stMap, "Map"}, {&XTableFile::stInstZones, "InstZones"},
                                 {&XTableFile::stTblRole, "Role"}, {&XTableFile::stExpValue, "RoleLevel"},
                                 {&XTableFile::stDrop, "Drop"}, {&XTableFile::stItemLogic, "ItemLogic"},
                                 {&XTableFile::stTblXSpr, "Texture"}, {&XTableFile::stConfig, "Config"},
                                 {&XTableFile::stSvrLang, "SvrLang"}});
        Package(EventsDir(), {"MapEV/guard.xls", "MapEV/endless.xls", "MapEV/portal.xls", "MapEV/seven.xls",
                              "MapEV/spr.xls"});
    }
    ~EventsStage() override {
        g_byLoadPerc = m_byLoadPerc;
        xtest::SetCurrMap(nullptr);
        XRole::m_obyIZStart = 0;
    }

    // Config.xls from one of the fixture's choices.
    static void Config(const char* file) {
        ASSERT_EQ(1, XTableFile::stConfig.LoadTableFromFile((EventsDir() + "/" + file + ".xls").c_str())) << file;
    }

    // The dungeon of a Map.xls row made as the state makes it, with the player
    // as its controlled role, on the scene; false when it was not made.
    bool Enter(unsigned short row, unsigned short zone) {
        m_pMap = XEventsIZMap::CreateByID(row, zone);
        if (!m_pMap) return false;
        Join();
        return true;
    }
    // Entered, begun, and loaded as the state reports it.
    void Play(unsigned short row, unsigned short zone) {
        ASSERT_TRUE(Enter(row, zone));
        Begin();
        g_byLoadPerc = 255;
        Heard();
    }
    XRole* Only(unsigned short roleId) {
        const std::vector<XRole*> roles = Roles(roleId);
        EXPECT_EQ(roles.size(), 1u) << roleId;
        return roles.empty() ? nullptr : roles[0];
    }

private:
    uint8_t m_byLoadPerc = g_byLoadPerc;
};

}  // namespace xtest
