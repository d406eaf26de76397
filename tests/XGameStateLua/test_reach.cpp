// What the scripts reach through the API: the activity table's role ids, the
// camera's effects and the role-selection map's places.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Game/XSelRoleState.h"
#include "GameStateLuaStage.h"
#include "Role/XRole.h"
#include "XCamera/XCamera.h"
#include "XMap/XCreateRoleMap.h"
#include "platform/Storage.h"

namespace {

using M = XGameStateManger;

class GameStateReach : public xtest::GameStateLuaStage {};

// A 25-byte-row table of rows 0, 1 and 7, whose first values are 100, 101
// and 107.
const char* const kActivityRows =
    "DTD\tWORD\tDWORD\tDWORD\tDWORD\tDWORD\tDWORD\tBYTE\tBYTE\tBYTE\r\n"
    "NAM\twID\ta\tb\tc\td\te\tf\tg\th\r\n"
    "RAN\t[0,65535]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\r\n"
    "0\t100\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "1\t101\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "7\t107\t0\t0\t0\t0\t0\t0\t0\t0\r\n";

// The table as Activity/roles.xls under a package root of the test's own.
class ActivityTable : public GameStateReach {
protected:
    ActivityTable()
        : m_oldRoot(plat::packageRoot()),
          m_dir(std::filesystem::temp_directory_path() / ("xgslua_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_dir / "Activity");
        std::ofstream(m_dir / "Activity/roles.xls", std::ios::binary) << kActivityRows;
        plat::setPackageRoot(m_dir.string());
    }
    ~ActivityTable() override {
        plat::setPackageRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
    }

    std::string m_oldRoot;
    std::filesystem::path m_dir;
};

// The mask is cut to eight bits: 0x180 selects row 0 as 0x80 does.
TEST_F(ActivityTable, GetActivityRoleIDSelectsRowsByTheMasksBits) {
    const struct {
        const char* m_szMask;
        const char* m_szId;
    } cases[] = {{"0x80", "100"}, {"0x01", "107"}, {"0x40", "101"}, {"0x20", "65535"}, {"0x180", "100"}, {"0", "65535"}};
    for (const auto& c : cases)
        EXPECT_EQ(eval(std::string("XGameStateManger:GetActivityRoleID('Activity/roles.xls', ") + c.m_szMask + ")"),
                  c.m_szId)
            << c.m_szMask;
    EXPECT_EQ(eval("XGameStateManger:GetActivityRoleID('Activity/none.xls', 0xFF)"), "65535");
}

// A negative id is 0 as an unsigned number, so it starts effect 0; 0xFFFF
// starts none.
TEST_F(GameStateReach, CameraEffectTakesItsIdInSixteenBits) {
    XCamera* camera = XCamera::Instance();
    const struct {
        const char* m_szId;
        uint16_t m_wEffect;
    } cases[] = {{"-1", 0}, {"65539", 3}, {"2.9", 2}};
    for (const auto& c : cases) {
        camera->m_wEffectID = 0xFFFF;
        run(std::string("XGameStateManger:CameraEffect(") + c.m_szId + ")");
        EXPECT_EQ(camera->m_wEffectID, c.m_wEffect) << c.m_szId;
    }
    const uint32_t count = camera->m_dwEffectCount;
    run("XGameStateManger:CameraEffect(65535)");
    EXPECT_EQ(camera->m_dwEffectCount, count);
}

TEST_F(GameStateReach, TheRoleSelectionMapsPlacesEndAtFour) {
    XRole role;
    XCreateRoleMap map;
    map.Reset();
    auto* sel = static_cast<XSelRoleState*>(M::GetGameState(M::GS_SELECTROLE));
    sel->m_pMap = &map;
    Give("shown", &role, "XRole");
    run("sel = XSelRoleState:ToSelRoleState(XGameStateManger:GetGameState(GS_SELECTROLE)) sel:AddRole(shown)");
    EXPECT_EQ(map.m_apShowRole[0], &role);
    EXPECT_EQ(eval("sel:GetRoleByID(0) == shown"), "true");
    EXPECT_EQ(eval("sel:GetRoleByID(1)"), "nil");
    EXPECT_EQ(eval("sel:GetRoleByID(4)"), "nil");
    EXPECT_EQ(eval("sel:GetRoleByID(256) == shown"), "true") << "256 is 0 in eight bits";
    EXPECT_EQ(eval("sel:GetMap() ~= nil"), "true");
    sel->m_pMap = nullptr;
    map.m_apShowRole[0] = nullptr;
    map.m_byShowRoleNum = 0;
}

}  // namespace
