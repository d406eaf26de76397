// nativeGetIZGuardInfo: the scripts' guard table goes into the instance
// dungeon's map; malformed levels end the hand-over there, quietly, and the
// stack is as the call found it.
#include <string>

#include "Game/XInstZoneState.h"
#include "GameStateLuaStage.h"
#include "XMap/XIZMap.h"

namespace {

using M = XGameStateManger;

// Six guards of one stage: role ids 10, 11, ... at x 100 + j, y 200 + j.
const char* const kSixGuards =
    "{[0] = {id = 10, PosX = 100, PosY = 200}, [1] = {id = 11, PosX = 101, PosY = 201},"
    " [2] = {id = 12, PosX = 102, PosY = 202}, [3] = {id = 13, PosX = 103, PosY = 203},"
    " [4] = {id = 14, PosX = 104, PosY = 204}, [5] = {id = 15, PosX = 105, PosY = 205},"
    " [6] = {id = 16, PosX = 106, PosY = 206}}";

// Lends the instance zone state a map owned by the fixture and fills its guards with marker
// values, so that a test can tell a stored guard from one never written.
class GuardInfo : public xtest::GameStateLuaStage {
protected:
    GuardInfo() {
        g_wChannelNum = EDITION_100;
        m_pZone = static_cast<XInstZoneState*>(M::GetGameState(M::GS_INSTZONE));
        m_pZone->m_pMap = &m_oMap;
        // The markers are not zero because zero is a value the hand-over can store, for instance
        // for a missing field.
        for (auto& stage : m_oMap.m_astGuard)
            for (auto& guard : stage) guard = {0xAAAA, 0xBBBB, 0xCCCC};
    }
    // The state outlives the fixture, so its pointer is cleared here, before the member map is
    // destroyed.
    ~GuardInfo() override { m_pZone->m_pMap = nullptr; }

    // nativeGetIZGuardInfo(<table>), called from C over two values below it.
    void HandOver(const std::string& table) {
        lua_pushstring(L, "below");
        ASSERT_EQ(luaL_dostring(L, ("return " + table).c_str()), 0) << lua_tostring(L, -1);
        const int top = lua_gettop(L);
        // Called directly and not through lua_call, which would tidy the stack afterwards.
        // Anything the function leaves behind or removes therefore shows in the top compared next.
        lua_nativeGetIZGuardInfo(L);
        EXPECT_EQ(lua_gettop(L), top) << table;
        lua_settop(L, 0);
    }
    // A guard counts as untouched only while all three fields hold their markers; one written
    // field is enough to make it touched.
    bool Untouched(int stage, int place) {
        const XIZMap::tagGuard& g = m_oMap.m_astGuard[stage][place];
        return g.m_wRoleID == 0xAAAA && g.m_wX == 0xBBBB && g.m_wY == 0xCCCC;
    }

    XIZMap m_oMap;
    XInstZoneState* m_pZone = nullptr;
};

TEST_F(GuardInfo, NineGuardsStoreSixOfTheFirstStageAndLeaveTheSecond) {
    // Num promises nine guards, the table has entries 0 to 6, and a stage's row has room for six.
    // The entry with id 16 is the one that would spill into the second stage if the count were not
    // limited.
    HandOver(std::string("{StageNum = 1, GuardLvl = 0x1FF, Info = {[0] = {Num = 9, Guard = ") + kSixGuards + "}}}");
    for (int j = 0; j < XIZMap::GUARDS; ++j) {
        const XIZMap::tagGuard& g = m_oMap.m_astGuard[0][j];
        EXPECT_EQ(g.m_wRoleID, 10 + j);
        EXPECT_EQ(g.m_wX, 100 + j);
        EXPECT_EQ(g.m_wY, 200 + j);
        EXPECT_TRUE(Untouched(1, j)) << j;
    }
    EXPECT_EQ(m_oMap.m_byGuardNum, 1);
    // The level is cut to eight bits: 0x1FF becomes 0xFF.
    EXPECT_EQ(m_oMap.m_byGuardLvl, 0xFF);
}

// Each malformed table stores what comes before the fault, raises nothing and
// leaves the stack balanced; `stored` counts the guards of stage 0 set.
TEST_F(GuardInfo, MalformedTablesStopWhereTheirDataEnds) {
    // In the first row guard 0 is a table and is stored, while guard 1 is a string and ends the
    // hand-over, giving 1. In the second row stage 0 is a string, so the well-formed stage 1 after
    // it must not be reached. A StageNum of 3 stores nothing, even though its stage 0 is well
    // formed.
    const struct {
        const char* m_szTable;
        int m_nStored;
    } cases[] = {
        {"{StageNum = 2, Info = {[0] = {Num = 2, Guard = {[0] = {id = 1}, [1] = 'x'}}}}", 1},
        {"{StageNum = 2, Info = {[0] = 'stage', [1] = {Num = 1, Guard = {[0] = {}}}}}", 0},
        {"{StageNum = 1, Info = 'none'}", 0},
        {"{StageNum = 1, Info = {[0] = {Num = 3, Guard = 5}}}", 0},
        {"{StageNum = 1, Info = {[0] = {Num = 'three', Guard = {[0] = {id = 1}}}}}", 0},
        {"{StageNum = 1, Info = {[1] = {Num = 1, Guard = {[0] = {id = 1}}}}}", 0},
        {"{StageNum = 1, Info = {[0] = {Num = 2, Guard = {[1] = {id = 1}}}}}", 0},
        {"{StageNum = 3, Info = {[0] = {Num = 1, Guard = {[0] = {id = 1}}}}}", 0},
        {"{StageNum = 'one', Info = {[0] = {Num = 1, Guard = {[0] = {id = 1}}}}}", 0},
        {"7", 0},
    };
    for (const auto& c : cases) {
        HandOver(c.m_szTable);
        // With 1 stored, guard 0 must have changed and guards 1 to 5 must not; with 0 stored, all
        // six keep their markers.
        for (int j = 0; j < XIZMap::GUARDS; ++j) EXPECT_EQ(Untouched(0, j), j >= c.m_nStored) << c.m_szTable << " " << j;
        // Only stage 0 gets its markers back between cases. Stage 1 is left alone so that the
        // check after the loop covers every case at once.
        for (auto& guard : m_oMap.m_astGuard[0]) guard = {0xAAAA, 0xBBBB, 0xCCCC};
    }
    for (int j = 0; j < XIZMap::GUARDS; ++j) EXPECT_TRUE(Untouched(1, j)) << j;
}

// Non-numbers, numeric strings too, read as 0; outside edition 100 the pending stages stay.
TEST_F(GuardInfo, ReadsNonNumbersAsZeroAndKeepsThePendingStagesOutsideEditionOneHundred) {
    g_wChannelNum = EDITION_KO;
    // Set to 0 beforehand, so that a StageNum of 2 taken over by mistake would show.
    m_oMap.m_byGuardNum = 0;
    run("nativeGetIZGuardInfo({StageNum = 2, GuardLvl = 3, Info = {[0] = {Num = 1, Guard = {[0] = {id = '12', PosX = "
        "{}, PosY = 70000}}}, [1] = {Num = 1, Guard = {[0] = {id = 5, PosX = 6, PosY = 7}}}}})");
    const XIZMap::tagGuard& first = m_oMap.m_astGuard[0][0];
    EXPECT_EQ(first.m_wRoleID, 0);
    EXPECT_EQ(first.m_wX, 0);
    // 70000 is cut to sixteen bits: 70000 - 65536 = 4464.
    EXPECT_EQ(first.m_wY, 4464);
    // The second stage is stored as well: a field of the wrong type reads as 0 and does not end
    // the hand-over as a malformed level does.
    EXPECT_EQ(m_oMap.m_astGuard[1][0].m_wRoleID, 5);
    EXPECT_EQ(m_oMap.m_byGuardNum, 0);
}

TEST_F(GuardInfo, DoesNothingWithoutTheDungeonsMap) {
    m_pZone->m_pMap = nullptr;
    HandOver(std::string("{StageNum = 1, Info = {[0] = {Num = 6, Guard = ") + kSixGuards + "}}}");
    EXPECT_EQ(m_pZone->m_pMap, nullptr) << "no map is made";
    for (int j = 0; j < XIZMap::GUARDS; ++j) EXPECT_TRUE(Untouched(0, j)) << j;
    // A call with no argument at all must not raise an error either.
    EXPECT_EQ(ErrorOf("nativeGetIZGuardInfo()"), "");
}

}  // namespace
