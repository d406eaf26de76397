#pragma once
// The Java bridge's tests: the desktop Java side recording the activity's
// calls, a charge table in XTableFile::stCharge, the edition, the bridge's and
// the state machine's fields back at their start, and Lua handlers noting the
// events the bridge and the state machine raise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "SDK/XJavaEventQueue.h"
#include "SDK/XSdkManager.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "platform/JavaSide.h"
#include "XEvent/LuaBusStage.h"

namespace xtest {

// Rows 1 ("P1", price 600, amount 60) and 2 ("P2", price 3000, amount -5) of
// the 26-byte charge layout.
inline std::string ChargeTableText() {
    return "DTD\tSTRING\tDWORD\tLONG\tWORD\tDWORD\tLONG\tDWORD\r\n"
           "NAM\tszCode\ta\tnPrice\tb\tc\tnAmount\td\r\n"
           "RAN\t[0,0]\t[0,9]\t[-100000,100000]\t[0,9]\t[0,9]\t[-1000,1000]\t[0,9]\r\n"
           "1\tP1\t0\t600\t0\t0\t60\t0\r\n"
           "2\tP2\t0\t3000\t0\t0\t-5\t0\r\n";
}

class SdkTest : public LuaBusStage {
protected:
    void SetUp() override {
        std::string text = ChargeTableText();
        std::vector<char> bytes(text.begin(), text.end());
        ASSERT_EQ(XTableFile::stCharge.LoadTable(bytes.data(), int(bytes.size())), 1) << Joined();
        Reset();
        m_wOldChannel = g_wChannelNum;
        g_wChannelNum = 2;
        run("got = {} "
            "local function note(id) return function(...) "
            "  local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
            "  got[#got + 1] = 'event ' .. id .. ' (' .. table.concat(t, ', ') .. ')' end end "
            "for _, id in ipairs({0, 45, 47, 48, 49, 50, 52, 53, 54, 210, 215}) do RegEvent(id, note(id)) end");
    }
    void TearDown() override {
        Reset();
        XTableFile::stCharge.Clear();
        g_wChannelNum = m_wOldChannel;
    }

    static void Reset() {
        plat::desktopJavaSide().reset();
        XJavaEventQueue::RunPending();
        XSdkManager::OnHeadImageCallBack();
        XSdkManager::m_stVersion[0] = 0;
        XGameStateManger::m_byChageID = 255;
        XGameStateManger::m_wServerID = 0;
        for (auto* flag : {&XGameStateManger::m_bySDKLogin, &XGameStateManger::m_byNextFrameReLoadGame,
                           &XGameStateManger::m_byInvite, &XGameStateManger::m_byHongxin,
                           &XGameStateManger::m_byONUNREGISTERSUC, &XGameStateManger::m_byChageFaild})
            flag->store(0);
    }

    std::string Joined() const {
        std::string text;
        for (const std::string& line : m_log.lines()) text += line + "\n";
        return text;
    }

    static std::vector<std::string> Calls() { return plat::desktopJavaSide().bridgeCalls(); }

    // The events the handlers got since the last look, in order.
    std::vector<std::string> Events() {
        return TakeList("got");
    }

    uint16_t m_wOldChannel = 0;
};

}  // namespace xtest
