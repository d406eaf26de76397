// The script global functions that reach the bridge and the state machine's
// exit, called from Lua: the activity calls they make and the events they raise.
#include <lua.hpp>

#include "Game/XLuaGlobals.h"
#include "SdkTest.h"

namespace xtest {
namespace {

class SdkLuaGlobalsTest : public SdkTest {
protected:
    // The base set-up comes first: it loads the charge table, resets the shared fields and
    // registers the event handlers. The globals are then registered in the same Lua state.
    void SetUp() override {
        SdkTest::SetUp();
        ASSERT_EQ(XLuaGlobals::Register(L, "desk"), 1);
    }
};

// One chunk run in one edition, with everything it should leave behind. An empty list is a check
// too: nothing may be called or raised.
struct LuaSdkRow {
    const char* chunk;
    uint16_t edition;
    std::vector<std::string> calls;
    std::vector<std::string> events;
    const char* log;  // a line the call wrote, or ""
};

TEST_F(SdkLuaGlobalsTest, CallsAndEvents) {
    // SendCharge raises event 45 with 0 even for id 7, which has no row and makes no Java call.
    // Without an argument it does neither and just logs. Price 600 in the first charge comes from
    // row 1, not from the script.
    const LuaSdkRow rows[] = {
        {"StartSDK()", 2, {"startSDK()"}, {}, ""},
        {"SendCharge(1)", 2, {"SendAndroidCharge(P1,1,600,2)"}, {"event 45 (0)"}, ""},
        {"SendCharge(7)", 2, {}, {"event 45 (0)"}, ""},
        {"SendCharge()", 2, {}, {}, "[SendCharge] lua param must be 1!"},
        {"GetSeverListInfo(9, 'zone nine')", 2, {"SetAndroidZoneID(9)"}, {}, ""},
        {"GetSeverListInfo(9)", 2, {}, {}, "[GetSeverListInfo] lua param must be 2!"},
        {"SetImageView('head.png', 3)", 2, {"SetImageView(head.png,3)"}, {}, ""},
        {"SetImageView('head.png')", 2, {}, {}, "<-- ERROR -->[SetImageView] param must be 2!"},
        {"PlayCaricatureVideo()", 100, {"PlayVideoView()"}, {}, ""},
    };
    for (const LuaSdkRow& row : rows) {
        // Recorded calls and log lines pile up, so both are cleared before each row. The event
        // list needs no clearing, since Events() empties it when read.
        plat::desktopJavaSide().reset();
        m_log.clear();
        g_wChannelNum = row.edition;
        run(row.chunk);
        EXPECT_EQ(Calls(), row.calls) << row.chunk;
        EXPECT_EQ(Events(), row.events) << row.chunk;
        if (*row.log) {
            EXPECT_TRUE(m_log.contains(row.log)) << row.chunk;
        }
    }
}

// Both globals are checked by the state machine fields they set. No frame is run here, so the exit
// stays a raised flag of 255.
TEST_F(SdkLuaGlobalsTest, ZoneAndExit) {
    run("GetSeverListInfo(12, 'x')");
    EXPECT_EQ(XGameStateManger::m_wServerID, 12);
    run("SureExitGame()");
    EXPECT_EQ(XGameStateManger::m_byNextFrameExitGame.load(), 255);
}

}  // namespace
}  // namespace xtest
