#pragma once
// The stage of the dungeon tests: the fixture dungeon of fixtures/CMakeLists.txt
// loaded into the game's tables and the application package, fought through
// the director's frames (support/DungeonFrames.h) on an instance dungeon.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>

#include "XMap/XIZMap.h"
#include "XMap/XMapLua.h"
#include "support/DungeonFrames.h"

namespace xtest {

inline std::string DungeonDir() { return XC_BINARY_DIR "/tests/XIZMap/fixtures/dungeon"; }

// The fixture's Map.xls rows and zone.
enum DungeonRow : unsigned short { kThreeStages = 1, kOneStage = 2, kRootName = 3, kDotsName = 4, kGuardMap = 5,
                                 kBossRows = 6 };
constexpr unsigned short kZone = 10;  // HP +50 %, attack +20 %, defence +10 %
constexpr unsigned short kGoblin = 20, kPartner = 21, kOgre = 22, kPickUp = 30;

class DungeonStage : public DungeonFrames<XIZMap> {
protected:
    DungeonStage() {
        const std::string dir = DungeonDir();
        LoadTables(dir, {{&XTableFile::stMap, "Map"}, {&XTableFile::stInstZones, "InstZones"},
                         {&XTableFile::stTblRole, "Role"}, {&XTableFile::stExpValue, "RoleLevel"},
                         {&XTableFile::stDrop, "Drop"}, {&XTableFile::stItemLogic, "ItemLogic"},
                         {&XTableFile::stGuard, "Guard"}, {&XTableFile::stStronghold, "Stronghold"},
                         {&XTableFile::stSvrLang, "SvrLang"}});
        Package(dir, {"MapIZ/three.xls", "MapIZ/one.xls", "MapIZ/bosses.xls", "MapIZ/spr.xls"});
        // The monsters' two death acts, of three frames each: they fall and fade.
        std::string xml = "<R>";
        for (unsigned short role : {kGoblin, kPartner, kOgre})
            xml += "<Role id=\"" + std::to_string(role) + "\"><Act id=\"16\" aniId=\"116\"/><Act id=\"17\" aniId=\"117\"/></Role>";
        m_oAnis.Add(116, 3);
        m_oAnis.Add(117, 3);
        RoleXml(xml + "</R>");
        tolua_XMap_open(L);
        tolua_XIZMap_open(L);
    }

    // The dungeon of a Map.xls row made as the state makes it, with the player
    // as its controlled role, on the scene; false when it was not made.
    bool Enter(unsigned short row, unsigned short zone = kZone) {
        m_pMap = XIZMap::CreateByID(row, zone);
        if (!m_pMap) return false;
        Join();
        return true;
    }
};

}  // namespace xtest
