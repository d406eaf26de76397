#pragma once
// The state machine's tests: Lua handlers noting the manager's events, the
// game clock moved by exact milliseconds (the director's logic pass with no
// scene, so no tick runs but the test's), recording states in the five slots
// and every field the tests change back at its start afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Game/XGameSateBase.h"
#include "Game/XGameStateManger.h"
#include "XBase/XSingleton.h"
#include "XControl/XJoystick.h"
#include "XEvent/LuaBusStage.h"
#include "XRender/XDirector.h"
#include "XUI/XUIManger.h"
#include "engine/base/Types.h"

namespace xtest {

// Notes each call as "<state> <call>" in a shared log; the hooks run inside
// the tick, the drawing and the touch's began.
class RecordingState : public XGameSateBase {
public:
    RecordingState(int number, std::vector<std::string>& log) : m_nNumber(number), m_rLog(log) {}

    int OnInit() override { return Note("init"), 1; }
    int OnFrame() override {
        Note("frame");
        if (m_fnFrame) m_fnFrame();
        return 1;
    }
    void OnDraw() override {
        Note("draw");
        if (m_fnDraw) m_fnDraw();
    }
    void OnRealse() override { Note("release"); }
    void OnReLoad() override { Note("reload"); }
    bool ccTouchBegan(eng::Touch*, eng::Event*) override {
        Note("began");
        if (m_fnTouch) m_fnTouch();
        return m_bTakes;
    }
    void ccTouchMoved(eng::Touch*, eng::Event*) override { Note("moved"); }
    void ccTouchEnded(eng::Touch*, eng::Event*) override { Note("ended"); }

    bool m_bTakes = false;
    std::function<void()> m_fnFrame, m_fnDraw, m_fnTouch;

private:
    void Note(const char* call) { m_rLog.push_back(std::to_string(m_nNumber) + " " + call); }

    int m_nNumber;
    std::vector<std::string>& m_rLog;
};

class ManagerStage : public LuaBusStage {
protected:
    void SetUp() override {
        Reset();
        run("got = {} "
            "local function note(id) return function(...) "
            "  local p = select(1, ...) got[#got + 1] = id .. (p and p ~= 0 and (' ' .. tostring(p)) or '') end end "
            "for _, id in ipairs({0, 11, 42, 43, 44, 45, 46, 51, 52, 53, 54}) do RegEvent(id, note(id)) end");
        Pass(0);
    }
    void TearDown() override {
        UseRecordingStates(false);
        Reset();
    }

    static void Reset() {
        using M = XGameStateManger;
        M::m_byState = 0;
        M::m_byLastState = 0;
        M::m_byHEARTBEAT_REQ = 0;
        M::m_byCheckWaiting = 0;
        M::m_dwWaitingTick = 0;
        M::m_dwWaitingTotalTick = 0;
        M::m_dwNetCloseTick = 0;
        M::m_byChageID = 255;
        for (auto* flag : {&M::m_bySDKLogin, &M::m_byNextFrameReLoadGame, &M::m_byNextFrameExitGame, &M::m_byInvite,
                           &M::m_byHongxin, &M::m_byONUNREGISTERSUC, &M::m_byChageFaild})
            flag->store(0);
        g_byOffLine = 0;
        g_byLoadPerc = 255;
        XJoystick::m_opCtrlRole = nullptr;
        XJoystick::m_byJump = 0;
        XUIManger::m_byWaiting = 0;
        XUIManger::m_byTouchBegin = 0;
    }

    // The five slots hold recording states (true) or the real ones again.
    void UseRecordingStates(bool use) {
        XGameSateBase** slots = XGameStateManger::m_GameState;
        if (use && m_apSaved.empty()) {
            for (int n = 0; n < XGameStateManger::STATE_COUNT; ++n) {
                m_apSaved.push_back(slots[n]);
                m_aStates.push_back(std::make_unique<RecordingState>(n, m_aCalls));
                slots[n] = m_aStates.back().get();
            }
        } else if (!use && !m_apSaved.empty()) {
            for (int n = 0; n < XGameStateManger::STATE_COUNT; ++n) slots[n] = m_apSaved[size_t(n)];
            m_apSaved.clear();
        }
    }
    RecordingState& State(int n) { return *m_aStates[size_t(n)]; }
    // The state calls since the last look.
    std::vector<std::string> Calls() { return std::exchange(m_aCalls, {}); }

    // The events the handlers got since the last look: "id" or "id param".
    std::vector<std::string> Events() {
        return TakeList("got");
    }

    // The game clock `ms` milliseconds on; no logic tick runs.
    static void Pass(uint64_t ms) {
        static uint64_t s_qwMicros = 0;  // the director keeps running between tests
        s_qwMicros += ms * 1000u;
        eng::TimeVal stNow;
        stNow.tv_sec = int64_t(s_qwMicros / 1000000u);
        stNow.tv_usec = int64_t(s_qwMicros % 1000000u);
        XSingleton<XDirector>::InstancePtr()->run(stNow);
    }
    static uint32_t Clock() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }
    // The clock to `ms` (not before now), then one tick; its events.
    std::vector<std::string> TickAt(uint32_t ms) {
        if (ms > Clock()) Pass(ms - Clock());
        EXPECT_EQ(Clock(), ms) << "the clock cannot run back";
        XGameStateManger::OnFrame();
        return Events();
    }

    std::vector<std::string> m_aCalls;
    std::vector<std::unique_ptr<RecordingState>> m_aStates;
    std::vector<XGameSateBase*> m_apSaved;
};

using Strings = std::vector<std::string>;

}  // namespace xtest
