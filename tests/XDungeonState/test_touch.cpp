// Touches in a dungeon: nothing sees one while the map loads; once loaded the
// stick sees every touch and a touch it takes is taken.
#include <gtest/gtest.h>

#include "DungeonStateStage.h"
#include "XControl/XJSControl.h"
#include "engine/base/Touch.h"

namespace {

using namespace xtest;

class Touches : public DungeonStateStage {
protected:
    Touches() : m_rStick(*XSingleton<XJSControl>::InstancePtr()), m_oSaved(m_rStick.m_stCtrlRect) {
        // The stick's area covers the whole view.
        m_rStick.SetCtrlRect(eng::Rect(-10000, -10000, 20000, 20000), eng::Vec2(0, 0), 100);
        m_rStick.m_byShow = m_rStick.m_byEnable = 1;
        m_oTouch.setTouchInfo(1, 50, 50);
    }
    ~Touches() override {
        m_rStick.ccTouchCancelled(&m_oTouch, nullptr);
        m_rStick.m_stCtrlRect = m_oSaved;
    }
    XJSControl& m_rStick;
    eng::Rect m_oSaved;
    eng::Touch m_oTouch;
};

TEST_F(Touches, WaitForTheLoadThenTheStickSeesEveryTouch) {
    for (XGameSateBase* state : {static_cast<XGameSateBase*>(&m_oIZ), static_cast<XGameSateBase*>(&m_oEvents)}) {
        SCOPED_TRACE(state == &m_oIZ ? "instance" : "events");
        m_pTown->SetControl(m_pHero);
        m_pTown->AddRole(m_pHero);
        ASSERT_EQ(state->OnInit(), 1);
        EXPECT_FALSE(state->ccTouchBegan(&m_oTouch, nullptr));
        EXPECT_EQ(m_rStick.m_byTouching, 0);
        ASSERT_TRUE(Load(*state));
        EXPECT_TRUE(state->ccTouchBegan(&m_oTouch, nullptr));
        EXPECT_EQ(m_rStick.m_byTouching, 1);
        state->ccTouchEnded(&m_oTouch, nullptr);
        EXPECT_EQ(m_rStick.m_byTouching, 0);
        state->OnRealse();
        (state == &m_oIZ ? static_cast<XMap*>(m_oIZ.m_pMap) : m_oEvents.m_pMap)->DelMapObj(m_pHero);
    }
}

}  // namespace
