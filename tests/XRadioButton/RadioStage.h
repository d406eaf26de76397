#pragma once
// Radio buttons on the UI manager's stage (64 x 48 design units, one a pixel)
// with the UI's Lua classes, so that handlers hear a button by its
// GetObjGuid; the item-window stage's solid pictures and frames serve as
// backgrounds and selected pictures.
#include <gtest/gtest.h>

#include <string>

#include <tolua++.h>

#include "XItemWindow/ItemWindowStage.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/XUILua.h"

namespace xtest {

class RadioStage : public ItemWindowStage {
protected:
    RadioStage() {
        tolua_XUI_Open(L);
        run("heard = ''");
        m_pScreen = Plain(0, 0, kScreenW, kScreenH);
    }

    // A shown radio button at (x, y, w, h), the last child of a plain window
    // over the screen in UI layer 0 (so offered touches first), the global
    // `name` of the scripts, whose SELECT_CHANGED handler (filtered by its
    // guid) appends "<name>+ " or "<name>- ", the flag after the change.
    XRadioButton* Radio(const std::string& name, float x, float y, float w, float h) {
        auto* radio = static_cast<XRadioButton*>(XRadioButton::Create());
        if (!radio) {
            ADD_FAILURE() << "the radio button pool gave nothing";
            return nullptr;
        }
        radio->m_fX = x;
        radio->m_fY = y;
        radio->SetSize(w, h);
        radio->ShowWindow(true);
        m_pScreen->AddChild(radio);
        tolua_pushusertype(L, radio, "XRadioButton");
        lua_setglobal(L, name.c_str());
        run("RegEvent(SELECT_CHANGED, function(w) heard = heard .. '" + name +
            "' .. (w:GetIsSelect() and '+' or '-') .. ' ' end, " + name + ":GetObjGuid())");
        return radio;
    }

    // What the handlers heard since the last call.
    std::string Heard() {
        const std::string text = eval("heard");
        run("heard = ''");
        return text;
    }

    static void Tap(float x, float y) { TapFromTo(x, y, x, y); }
    static void TapFromTo(float bx, float by, float ex, float ey) {
        Began(bx, by);
        Ended(ex, ey);
    }

    XBaseWindow* m_pScreen = nullptr;
};

}  // namespace xtest
