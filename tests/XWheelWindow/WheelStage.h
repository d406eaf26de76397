#pragma once
// Wheels on the UI manager's stage (64 x 48 design units, one a pixel): the
// window and control classes in Lua, a shown wheel "w" on top of UI layer 0
// for the scripts, ticked apart from the frames that draw it, and a script
// handler of WHELL_END filtered by the wheel's object id that counts into
// hits.over.
#include <gtest/gtest.h>

#include <tolua++.h>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XWheelWindow.h"
#include "XUI/XBaseWindowLua.h"

namespace xtest {

class WheelStage : public UIMangerStage {
protected:
    WheelStage() {
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        m_pWheel = static_cast<XWheelWindow*>(Place(XWheelWindow::Create(), 10, 4, 40, 40, nullptr, 0));
        if (!m_pWheel) {
            ADD_FAILURE() << "the wheel pool gave nothing";
            return;
        }
        tolua_pushusertype(L, m_pWheel, "XWheelWindow");
        lua_setglobal(L, "w");
        run("hits.over = 0 RegEvent(176, function(wheel) hits.over = hits.over + 1 "
            "heard = wheel:GetObjGuid() end, w:GetObjGuid())");
    }

    // The wheel's ticks, without drawing.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) m_pWheel->OnFrame();
    }
    int Over() { return Hits("over"); }

    XWheelWindow* m_pWheel = nullptr;
};

}  // namespace xtest
