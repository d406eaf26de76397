#include <string>

#include "Game/XGameStateManger.h"
#include "ManagerStage.h"
#include "XHelper/XTable/XTableFile.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XUIManger.h"
#include "engine/2d/Layer.h"
#include "platform/JavaSide.h"

namespace {

using xtest::Strings;
using M = XGameStateManger;

struct Step {
    uint32_t ms;  // the game clock of the tick
    Strings events;
};

class ManagerClock : public xtest::ManagerStage {
protected:
    void Walk(const std::vector<Step>& steps, uint32_t base) {
        for (const Step& step : steps) EXPECT_EQ(TickAt(base + step.ms), step.events) << "at " << step.ms;
    }
};

// The last heartbeat time starts at 0, so the first heartbeat waits for the
// clock itself (which starts at 1,000) to pass 30,000. The test needs the
// process's clock fresh, as ctest gives every test a process of its own.
TEST_F(ManagerClock, HeartbeatAfterThirtySecondsOfClockThenEveryThirty) {
    ASSERT_LT(Clock(), 30000u) << "run this test in a process of its own";
    M::m_byHEARTBEAT_REQ = 255;
    Walk({{29000, {}}, {30000, {}}, {30001, {"0"}}, {30002, {}}, {60001, {}}, {60002, {"0"}}, {90002, {}}}, 0);
    M::m_byHEARTBEAT_REQ = 0;
    EXPECT_EQ(TickAt(Clock() + 40000), Strings{});
}

// 42 on the first tick later than 1,500 ms after the call, then every 1,500;
// a repeated call restarts the check but not the limit; past 10,000 ms after
// the first call 42 and 43 come in one tick and the overlay goes off.
TEST_F(ManagerClock, WaitingChecksEveryFifteenHundredAndClearsAfterTen) {
    const uint32_t t0 = Clock();
    M::SetCheckWaiting(1);
    XUIManger::m_byWaiting = 255;
    Walk({{1500, {}}, {1501, {"42"}}, {3001, {}}, {3002, {"42"}}}, t0);
    M::SetCheckWaiting(1);  // at 3,002: the check counts from here
    Walk({{4502, {}}, {4503, {"42"}}, {8501, {"42"}}, {10000, {}}, {10002, {"42", "43"}}}, t0);
    EXPECT_EQ(M::m_byCheckWaiting, 0);
    EXPECT_EQ(XUIManger::m_byWaiting, 0);
    EXPECT_EQ(TickAt(t0 + 20000), Strings{});
    // Switched on again without a switch-off: the limit still counts from t0.
    M::SetCheckWaiting(1);
    EXPECT_EQ(TickAt(Clock()), (Strings{"43"}));
    // A switch-off starts the limit afresh.
    M::SetCheckWaiting(0);
    M::SetCheckWaiting(1);
    const uint32_t t1 = Clock();
    Walk({{1501, {"42"}}, {9999, {"42"}}, {10001, {"43"}}}, t1);
}

TEST_F(ManagerClock, NoWaitingEventsWhileNotOnline) {
    for (uint8_t byOff : {254, 238, 255}) {
        g_byOffLine = byOff;
        M::SetCheckWaiting(1);
        EXPECT_EQ(TickAt(Clock() + 11000), Strings{}) << int(byOff);
        EXPECT_EQ(M::m_byCheckWaiting, 1) << int(byOff);
        M::SetCheckWaiting(0);
    }
}

// Flags of the Java side become events in one tick and are cleared; an exit
// and a reload both pending: the exit alone, the reload on the next tick.
TEST_F(ManagerClock, JavaSideFlagsBecomeEventsAndExitComesBeforeReload) {
    M::m_nInviteState = 7;
    M::m_byInvite = 255;
    M::m_nHongxinState = -1;
    M::m_byHongxin = 255;
    M::m_byONUNREGISTERSUC = 255;
    EXPECT_EQ(TickAt(Clock()), (Strings{"53 7", "54 4294967295", "52"}));
    EXPECT_EQ(M::m_nInviteState, 0);
    EXPECT_EQ(M::m_nHongxinState, 0);
    EXPECT_EQ(TickAt(Clock()), Strings{});

    M::m_byNextFrameExitGame = 255;
    M::m_byNextFrameReLoadGame = 255;
    M::m_byONUNREGISTERSUC = 255;
    EXPECT_EQ(TickAt(Clock()), Strings{});
    EXPECT_EQ(M::m_byNextFrameExitGame, 0);
    EXPECT_EQ(M::m_byNextFrameReLoadGame, 255);
    EXPECT_EQ(TickAt(Clock()), (Strings{"46"})) << "the reload, and the tick ends there";
    EXPECT_EQ(M::m_byNextFrameReLoadGame, 0);
    EXPECT_EQ(g_byOffLine, 255);
    EXPECT_EQ(TickAt(Clock()), (Strings{"52"}));
}

// Failure: 1. Success: the u32 at bytes 18-21 of the item's 26-byte row. A
// missing row keeps the id and is asked for again every tick.
TEST_F(ManagerClock, ChargeResults) {
    std::string text =
        "DTD\tSTRING\tDWORD\tLONG\tWORD\tDWORD\tLONG\tDWORD\r\n"
        "NAM\tszCode\ta\tnPrice\tb\tc\tnAmount\td\r\n"
        "RAN\t[0,0]\t[0,9]\t[-100000,100000]\t[0,9]\t[0,9]\t[-1000,1000]\t[0,9]\r\n"
        "1\tP1\t0\t600\t0\t0\t60\t0\r\n";
    ASSERT_EQ(1, XTableFile::stCharge.LoadTableFromMemory(&text[0], text.size()));
    M::m_byChageFaild = 255;
    M::m_byChageID = 1;
    EXPECT_EQ(TickAt(Clock()), (Strings{"45 1", "45 60"}));
    EXPECT_EQ(M::m_byChageID, 255);
    M::m_byChageID = 3;
    EXPECT_EQ(TickAt(Clock()), Strings{});
    EXPECT_EQ(TickAt(Clock()), Strings{});
    EXPECT_EQ(M::m_byChageID, 3);
    text += "3\tP3\t0\t10\t0\t0\t-5\t0\r\n";
    ASSERT_EQ(1, XTableFile::stCharge.LoadTableFromMemory(&text[0], text.size()));
    EXPECT_EQ(TickAt(Clock()), (Strings{"45 4294967291"}));
    XTableFile::stCharge.Clear();
}

// Beyond state 4 the tick ends after the Java side's flags.
TEST_F(ManagerClock, NoTimersBeyondStateFour) {
    M::m_byState = 5;
    M::m_byHEARTBEAT_REQ = 255;
    M::SetCheckWaiting(1);
    M::m_byChageFaild = 255;
    M::m_byInvite = 255;
    EXPECT_EQ(TickAt(Clock() + 40000), (Strings{"53"}));
}


// A reload asked for by the scripts: at once in editions 3 and 100, by the
// next tick in editions 4 and 5, through the SDK's logout elsewhere; the game
// layer's keys go off in every edition.
TEST_F(ManagerClock, ReloadRequestByEdition) {
    struct Case {
        uint16_t edition;
        Strings events;   // right after the request
        uint8_t nextFrame;  // the reload flag
        Strings calls;    // to the Java side
    };
    const Case cases[] = {{3, {"46"}, 0, {}}, {100, {"46"}, 0, {}}, {4, {}, 255, {}}, {5, {}, 255, {}},
                          {2, {}, 0, {"logoutSDK()"}}, {0, {}, 0, {"logoutSDK()"}}};
    const uint16_t wEdition = g_wChannelNum;
    eng::Layer oLayer;
    eng::Layer* layer = &oLayer;
    M::m_pHelloWorld = layer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        plat::desktopJavaSide().reset();
        layer->setKeypadEnabled(true);
        M::OnReLoadGame();
        EXPECT_FALSE(layer->isKeypadEnabled());
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(M::m_byNextFrameReLoadGame, c.nextFrame);
        EXPECT_EQ(plat::desktopJavaSide().bridgeCalls(), c.calls);
        M::m_byNextFrameReLoadGame = 0;
    }
    M::m_pHelloWorld = nullptr;
    g_wChannelNum = wEdition;
    plat::desktopJavaSide().reset();
}

}  // namespace
