#pragma once
// A shown timer label "timer" (40 x 30) on the UI manager's stage, with its
// Lua functions, 175 counted under "out", and the director's clock moved by
// exact amounts: each step is one director frame whatever its length, and
// the timer ticks only when the test says so.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <cstdint>
#include <string>

#include "../XUI/UIMangerStage.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XTimerLabel.h"
#include "XUI/XBaseWindowLua.h"
#include "engine/base/Director.h"
#include "platform/ManualClock.h"
#include "support/RenderText.h"

namespace xtest {

class TimerStage : public UIMangerStage {
protected:
    TimerStage() : m_qwNow(Clock().nowMicros()) {
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        m_pTimer = static_cast<XTimerLabel*>(Place(XTimerLabel::Create(), 0, 0, 40, 30, nullptr, 0));
        tolua_pushusertype(L, m_pTimer, "XTimerLabel");
        lua_setglobal(L, "timer");
        Count(TIMEROUT, reinterpret_cast<uintptr_t>(m_pTimer), "out");
        Pass(0);  // the director's last run is the stage's time from here on
    }

    // One director frame `ms` after the last one.
    void Pass(uint64_t ms) {
        m_qwNow += ms * 1000u;
        Clock().setMicros(m_qwNow);
        Director()->mainLoop();
    }
    // Long jumps in one frame without a logic tick for every 1/60 s between.
    static void WithoutTicks() { Director()->setAnimationInterval(0.0); }

    void Tick() { m_pTimer->OnFrame(); }
    std::string Text() const { return RenderText(m_pTimer->m_pRenderString); }
    // The director's running clock in seconds.
    static float Now() { return XDirector::RunningMs() / 1000.0f; }

    XTimerLabel* m_pTimer = nullptr;

private:
    static plat::ManualClock& Clock() { return static_cast<plat::ManualClock&>(plat::clock()); }
    static XDirector* Director() { return static_cast<XDirector*>(eng::Director::getInstance()); }

    uint64_t m_qwNow;
};

}  // namespace xtest
