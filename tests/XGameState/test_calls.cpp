/*
 * Checks calls of the state manager that need no tick: the role lookup in activity tables, the
 * role name, and the switches for stick, pad, camera and dungeon start. The fixture builds on the
 * shared stage and moves the package root to a temporary directory while a test runs, so the
 * lookups read the tables written there. The other tests look at the static fields and singletons
 * that the calls change.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Game/XGameStateManger.h"
#include "ManagerStage.h"
#include "Role/XRole.h"
#include "XCamera/XCamera.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "platform/Storage.h"

namespace {

using xtest::Strings;
using M = XGameStateManger;

// Two 25-byte-row tables under a package root of the test's own: rows 0, 1, 7
// and 8 (first values 100 + id), and rows 0, 1 and 256, whose row-id bound
// 257 wraps to 1.
class ManagerCalls : public xtest::ManagerStage {
protected:
    void SetUp() override {
        ManagerStage::SetUp();
        m_oldRoot = plat::packageRoot();
        m_dir = std::filesystem::temp_directory_path() / ("xgsm_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "Activity");
        Write("Activity/roles.xls", {0, 1, 7, 8});
        Write("Activity/wrap.xls", {0, 1, 256});
        plat::setPackageRoot(m_dir.string());
    }
    void TearDown() override {
        // The root goes back first, so it never names a directory that is already deleted.
        plat::setPackageRoot(m_oldRoot);
        std::filesystem::remove_all(m_dir);
        ManagerStage::TearDown();
    }
    void Write(const char* name, std::initializer_list<int> ids) {
        std::ofstream out(m_dir / name, std::ios::binary);
        // One WORD, five DWORDs and three BYTEs give the 2 + 20 + 3 = 25 bytes of a row. The id
        // stands under the DTD, NAM and RAN tags, so wID takes the 100 + id that follows it.
        out << "DTD\tWORD\tDWORD\tDWORD\tDWORD\tDWORD\tDWORD\tBYTE\tBYTE\tBYTE\r\n"
               "NAM\twID\ta\tb\tc\td\te\tf\tg\th\r\n"
               "RAN\t[0,65535]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\t[0,9]\r\n";
        for (int id : ids) out << id << "\t" << (100 + id) << "\t0\t0\t0\t0\t0\t0\t0\t0\r\n";
    }

    std::string m_oldRoot;
    std::filesystem::path m_dir;
};

// Row i answers to bit 7 - i of the mask; the first selected row that exists wins.
TEST_F(ManagerCalls, ActivityRoleFromTheFirstSelectedRow) {
    struct Case {
        const char* path;
        uint8_t mask;
        uint16_t id;
    };
    // Mask 0x3F selects rows 2 to 7, of which only 7 exists, so 107; 0x20 selects only the absent
    // row 2, so 0xFFFF. Row 1 of the wrap table is in the file but outside the bound of 1, so 0x40
    // finds nothing there.
    const Case cases[] = {
        {"Activity/roles.xls", 0x80, 100}, {"Activity/roles.xls", 0x01, 107}, {"Activity/roles.xls", 0x40, 101},
        {"Activity/roles.xls", 0x20, 0xFFFF}, {"Activity/roles.xls", 0x3F, 107}, {"Activity/roles.xls", 0xFF, 100},
        {"Activity/roles.xls", 0x00, 0xFFFF}, {"Activity/wrap.xls", 0x80, 100}, {"Activity/wrap.xls", 0x40, 0xFFFF},
        {"Activity/missing.xls", 0xFF, 0xFFFF}, {"", 0xFF, 0xFFFF}, {nullptr, 0xFF, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::GetActivityRoleID(c.path, c.mask), c.id) << (c.path ? c.path : "null") << " " << int(c.mask);
}

TEST_F(ManagerCalls, ActivityTablePathsLeavingThePackageAreRefused) {
    const std::string inside = (m_dir / "Activity/roles.xls").string();
    // All three spell an existing table whose row 0 would give 100, so 0xFFFF comes from the
    // spelling alone; the last is refused although it ends up inside the package.
    for (const std::string& path : {inside, std::string("../") + m_dir.filename().string() + "/Activity/roles.xls",
                                    std::string("Activity/../Activity/roles.xls")}) {
        EXPECT_EQ(M::GetActivityRoleID(path.c_str(), 0x80), 0xFFFF) << path;
        EXPECT_TRUE(m_log.contains("refused the table path " + path)) << path;
    }
}

TEST_F(ManagerCalls, RoleNameKeepsSixtyThreeBytesAndTheAccountIdIsTheSdks) {
    const std::string name(100, 'n');
    M::SetRoleName(name.c_str());
    EXPECT_EQ(std::string(M::m_szAccount), name.substr(0, 63));
    M::SetRoleName("ab");
    EXPECT_EQ(std::string(M::m_szAccount), "ab");
    // Index 2 holds the terminator of the new name; index 3 would still hold an n if only that had
    // been written.
    EXPECT_EQ(M::m_szAccount[3], 0) << "the old name is cleared";
    EXPECT_EQ(M::GetPalluID(), M::m_szACID);
}

TEST_F(ManagerCalls, ControlsCameraAndDungeonSwitches) {
    auto* stick = XJSControl::Instance();
    auto* pad = XJSGesture::Instance();
    M::SetJoyStickStates(0, false);
    M::SetJoyStickStates(3, false);
    EXPECT_EQ(stick->m_byEnable, 0);
    EXPECT_EQ(pad->m_byEnable, 0);
    M::SetShowJoystick(0, false);
    M::SetShowJoystick(1, false);
    EXPECT_EQ(stick->m_byShow, 0);
    EXPECT_EQ(pad->m_byShow, 0);
    for (uint8_t which : {0, 1}) {
        M::SetJoyStickStates(which, true);
        M::SetShowJoystick(which, true);
    }
    EXPECT_EQ(stick->m_byEnable + stick->m_byShow + pad->m_byEnable + pad->m_byShow, 4);

    XCamera* camera = XCamera::Instance();
    const uint32_t count = camera->m_dwEffectCount;
    M::CameraEffect(0xFFFF);
    EXPECT_EQ(camera->m_dwEffectCount, count);
    M::CameraEffect(3);
    EXPECT_EQ(camera->m_wEffectID, 3);

    const uint8_t start = XRole::m_obyIZStart;
    M::SetIZStart();
    EXPECT_EQ(XRole::m_obyIZStart, 255);
    XRole::m_obyIZStart = start;

    M::OnEnterBackground();
    M::OnEnterForeground();
    EXPECT_EQ(Events(), (Strings{"0", "0"}));
}

}  // namespace
