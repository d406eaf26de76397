#pragma once
// Text inputs on the UI manager's stage (64 x 48): a shown field at (4, 8),
// 56 x 30, on top of UI layer 0 and known to Lua as `field`; typing and the
// back key go through the keyboard's queue and the input method, as the
// Java side's would. The input method and the keyboard's record start and
// end empty.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XInputText.h"
#include "XUI/XBaseWindowLua.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/text/IMEDispatcher.h"
#include "platform/JavaSide.h"
#include "platform/TypedInput.h"

namespace xtest {

class InputStage : public UIMangerStage {
protected:
    using Strings = std::vector<std::string>;
    static constexpr float kX = 4, kY = 8, kW = 56, kH = 30;

    InputStage() {
        ResetInput();
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        m_pField = Field(nullptr, kX, kY);
        tolua_pushusertype(L, m_pField, "XInputText");
        lua_setglobal(L, "field");
    }
    ~InputStage() override { ResetInput(); }

    // A shown field from the pool, in `parent` or else on top of UI layer 0.
    static XInputText* Field(XBaseWindow* parent, float x, float y) {
        return static_cast<XInputText*>(Place(XInputText::Create(), x, y, kW, kH, parent, 0));
    }

    // What the keyboard typed, handed over as at the next frame.
    static void Type(const std::string& bytes) {
        plat::TypedInput::instance().pushText(bytes.data(), bytes.size());
        eng::IMEDispatcher::instance().dispatchTyped();
    }
    static void Back() {
        plat::TypedInput::instance().pushBack();
        eng::IMEDispatcher::instance().dispatchTyped();
    }
    // The keyboard's opens and closes since the last call.
    static Strings Keyboard() {
        Strings calls = plat::desktopJavaSide().bridgeCalls();
        plat::desktopJavaSide().reset();
        return calls;
    }
    // A tap inside the stage's field (on the manager's screen).
    static bool TapField() { return Began(kX + 1, kY + 1); }

    static uint16_t TextWidth(XInputText& field) {
        uint16_t w = 0, h = 0;
        if (field.m_pRenderString) field.m_pRenderString->GetSize(w, h);
        return w;
    }
    // The brightest red over the frame's pixels in [x0, x1) x [y0, y1).
    int MaxRed(int x0, int y0, int x1, int y1) const {
        int nMax = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) nMax = std::max(nMax, int(Pixel(x, y).r));
        return nMax;
    }

    // The error a chunk raises without the chunk's place; "" when it runs.
    std::string Error(const std::string& chunk) {
        std::string text;
        if (luaL_dostring(L, chunk.c_str()) != 0) text = lua_tostring(L, -1);
        lua_settop(L, 0);
        const size_t place = text.find("]:");
        if (place == std::string::npos) return text;
        const size_t start = text.find(": ", place);
        return start == std::string::npos ? text : text.substr(start + 2);
    }

    XInputText* m_pField;

private:
    static void ResetInput() {
        eng::IMEDispatcher::instance().detach(eng::IMEDispatcher::instance().attached());
        plat::TypedInput::instance().take();
        plat::desktopJavaSide().reset();
    }
};

}  // namespace xtest
