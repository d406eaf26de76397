// The function panel's glide: the delay, the steps, the arrival on the last
// step, the event a number of ticks into the move, and the fields a new
// panel starts with.
#include <gtest/gtest.h>

#include <vector>

#include "../XUI/WindowStage.h"
#include "XUI/Control/XFuncPanel.h"

namespace xtest {
namespace {

// Ticks a pooled panel by hand through OnFrame and notes when its events come: 188 on arrival and
// 189 at a chosen tick of the move. SetMoveInfo works out the step from where the panel stands, so
// tests that start several moves either put it back first or go on from the last target. The panel
// must be shown, because a hidden one does not move.
class FuncPanelMove : public WindowStage {
protected:
    FuncPanelMove() {
        m_pPanel = static_cast<XFuncPanel*>(XFuncPanel::Create());
        if (!m_pPanel) return;
        m_pPanel->m_fX = 20;
        m_pPanel->m_fY = 30;
        m_pPanel->SetSize(50, 40);
        m_pPanel->ShowWindow(true);
        Listen(188, m_pPanel);
        Listen(189, m_pPanel);
        Listen(188, this);  // another filter: never heard
    }
    // The panel belongs to its pool and is given back, not deleted; the pointer is null if the
    // pool had none to give.
    ~FuncPanelMove() override {
        if (m_pPanel) m_pPanel->Cleanup();
    }

    // The ticks (from 1) on which `id` was heard, over `ticks` ticks.
    std::vector<int> TicksOf(int id, int ticks) {
        // Empties the heard events tick by tick. An event raised twice on a tick puts that tick in
        // twice, so comparing with a single number also proves that it came once.
        std::vector<int> at;
        for (int tick = 1; tick <= ticks; ++tick) {
            m_pPanel->OnFrame();
            for (int heard : Heard())
                if (heard == id) at.push_back(tick);
        }
        return at;
    }

    XFuncPanel* m_pPanel = nullptr;
};

TEST_F(FuncPanelMove, ItWaitsOutTheDelayThenArrivesOnItsLastStep) {
    struct Case {
        const char* what;
        uint32_t frames;
        float dx, dy;
        int16_t delay;
        int arrival;
    };
    // Arrival is delay + frames: 5 + 10 = 15. Three float steps of 10 / 3 can end just short of
    // 10, so that move needs a fourth tick. A delay of -7 costs one tick, 1 + 2 = 3, and a move to
    // its own place arrives on the first tick whatever its frames.
    const Case cases[] = {
        {"right after a delay", 10, 100, 0, 5, 15},
        {"left and down", 4, -40, -20, 0, 4},
        {"thirds that leave it just short after three", 3, 10, 10, 0, 4},
        {"a negative delay waits one tick", 2, 10, 0, -7, 3},
        {"standing still", 5, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The case before left the panel on its own target, and the step is taken from the current
        // place.
        m_pPanel->m_fX = 20;
        m_pPanel->m_fY = 30;
        m_pPanel->SetMoveInfo(c.frames, 20 + c.dx, 30 + c.dy, c.delay);
        EXPECT_EQ(m_pPanel->m_byMoving, XFuncPanel::MOVING) << c.what;
        // Five ticks past the arrival, to catch a second event.
        EXPECT_EQ(TicksOf(188, c.arrival + 5), std::vector<int>{c.arrival}) << c.what;
        // Exact, not near: the arrival puts the panel on the target itself, so rounding in the
        // steps does not remain.
        EXPECT_EQ(m_pPanel->m_fX, 20 + c.dx) << c.what;
        EXPECT_EQ(m_pPanel->m_fY, 30 + c.dy) << c.what;
        EXPECT_EQ(m_pPanel->m_byMoving, 0) << c.what;
    }
}

TEST_F(FuncPanelMove, TheDelayKeepsItStillThenItGoesTenAStep) {
    m_pPanel->SetMoveInfo(10, 120, 30, 5);
    std::vector<float> xs;
    for (int tick = 1; tick <= 7; ++tick) {
        m_pPanel->OnFrame();
        xs.push_back(m_pPanel->m_fX);
    }
    // The step is (120 - 20) / 10 = 10. Five ticks of delay leave x at 20, and the sixth takes the
    // first step.
    EXPECT_EQ(xs, (std::vector<float>{20, 20, 20, 20, 20, 30, 40}));
}

TEST_F(FuncPanelMove, TheMoveEventComesOnItsTickOfTheMoveAndOnlyWhenSetAfterTheMove) {
    // Set too early: SetMoveInfo clears the event, so it is never heard.
    m_pPanel->m_wMoveEvent = 3;
    m_pPanel->SetMoveInfo(10, 120, 30, 0);
    EXPECT_EQ(TicksOf(189, 12), std::vector<int>{});

    m_pPanel->SetMoveInfo(10, 20, 30, 2);
    m_pPanel->m_wMoveEvent = 3;
    // Two ticks of delay and three of the move make tick 5. This move runs back from 120, where
    // the first one ended.
    EXPECT_EQ(TicksOf(189, 12), std::vector<int>{5}) << "the delay is no part of the move";
}

// A script that stops the glide from the move event leaves the panel where it
// stands rather than at the origin.
TEST_F(FuncPanelMove, StoppedByTheMoveEventThePanelStaysPut) {
    Run("RegEvent(189, function(p) p_stop() end, " + std::to_string(reinterpret_cast<uintptr_t>(m_pPanel)) + ")");
    // Registered after the handler that calls it, which works because Lua looks a global up when
    // the call runs. A lambda passed as a C function cannot capture, so the panel comes through a
    // global too.
    lua_register(L, "p_stop", [](lua_State* S) {
        lua_getglobal(S, "panel_ptr");
        static_cast<XFuncPanel*>(lua_touserdata(S, -1))->RestInfo();
        return 0;
    });
    lua_pushlightuserdata(L, m_pPanel);
    lua_setglobal(L, "panel_ptr");
    m_pPanel->SetMoveInfo(10, 120, 30, 0);
    m_pPanel->m_wMoveEvent = 2;
    m_pPanel->OnFrame();
    m_pPanel->OnFrame();
    EXPECT_EQ(m_pPanel->m_byMoving, 0);
    // The first tick moved it from 20 to 30. On the second the event comes before the step, and
    // stopping there leaves x at 30.
    EXPECT_EQ(m_pPanel->m_fX, 30);
    EXPECT_EQ(m_pPanel->m_fY, 30);
}

TEST_F(FuncPanelMove, NoFramesHiddenOrStoppedNothingMoves) {
    m_pPanel->SetMoveInfo(0, 120, 30, 0);
    // Zero frames start no move, and the step stays 0 instead of being a division by zero.
    EXPECT_EQ(m_pPanel->m_byMoving, 0);
    EXPECT_EQ(m_pPanel->m_fMoveStepX, 0);

    m_pPanel->SetMoveInfo(2, 120, 30, 0);
    m_pPanel->ShowWindow(false);
    // Three ticks would finish a move of two frames if hidden ticks counted.
    EXPECT_EQ(TicksOf(188, 3), std::vector<int>{});
    EXPECT_EQ(m_pPanel->m_fX, 20);
    m_pPanel->ShowWindow(true);
    m_pPanel->RestInfo();
    EXPECT_EQ(TicksOf(188, 3), std::vector<int>{});
    EXPECT_EQ(m_pPanel->m_fX, 20);
}

TEST_F(FuncPanelMove, AHandedOutPanelRestsWithoutTheUIMapAtUnitScale) {
    XFuncPanel& p = *m_pPanel;
    p.SetMoveInfo(4, 60, 70, 9);
    p.m_wMoveEvent = 2;
    p.m_byUIMap = 1;
    p.m_fPosScaleX = p.m_fPosScaleY = 2.0f;
    // Called directly on a panel with its fields filled, as a used one would be when the pool
    // hands it out again.
    ASSERT_TRUE(p.OnCreate());
    EXPECT_EQ(p.m_byMoving, 0);
    EXPECT_EQ(p.m_fMoveStepX, 0);
    EXPECT_EQ(p.m_fMoveStepY, 0);
    EXPECT_EQ(p.m_wMoveDelay, 0);
    EXPECT_EQ(p.m_wMoveEvent, 0);
    // The start and target of the move above were all positive, so one value left over could not
    // be cancelled by another in the sum.
    EXPECT_EQ(p.m_stMoveStart.x + p.m_stMoveStart.y + p.m_stMoveTarget.x + p.m_stMoveTarget.y, 0);
    EXPECT_EQ(p.m_byUIMap, 0);
    EXPECT_EQ(p.m_fPosScaleX, 1.0f);
    EXPECT_EQ(p.m_fPosScaleY, 1.0f);
    // The constructor had shown it, so OnCreate must hide it again.
    EXPECT_FALSE(p.IsShown());
    EXPECT_EQ(p.m_byTouchEnable, 1);
}

}  // namespace
}  // namespace xtest
