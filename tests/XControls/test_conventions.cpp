// What all 26 control classes share: their name, their own pool behind their
// window part, Cleanup (unpooled, already free, every handler of the control
// gone), their events, and their Lua class tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "XBase/XMemLog.h"
#include "XEvent/XEventManger.h"
#include "XUI/Control/XButton.h"
#include "XUI/Control/XButtonEx.h"
#include "XUI/Control/XComplexLabel.h"
#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XImageNum.h"
#include "XUI/Control/XInputText.h"
#include "XUI/Control/XItemWindow.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XLinker.h"
#include "XUI/Control/XList.h"
#include "XUI/Control/XMagicWindow.h"
#include "XUI/Control/XNoticeLabel.h"
#include "XUI/Control/XPanel.h"
#include "XUI/Control/XPoly.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XRadioButton.h"
#include "XUI/Control/XRadioButtonGroup.h"
#include "XUI/Control/XScreen.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/Control/XSlider.h"
#include "XUI/Control/XTimerLabel.h"
#include "XUI/Control/XUIRole.h"
#include "XUI/Control/XWebView.h"
#include "XUI/Control/XWheelWindow.h"
#include "XUILua/UILuaStage.h"
#include "support/LogCapture.h"

namespace {

// Holds every control class to the same rules by turning each class into a row of plain values and
// function pointers, so one loop can create, count, raise events on and misuse any of them through
// XBaseWindow. Case<T> fills a row from the class, kControls lists the rows, and the Controls
// fixture turns a row into names that a Lua chunk can use. The pools outlive a test, so counts are
// compared with values read beforehand, not with fixed numbers. A row without a cast name must be
// skipped before its Lua names are built.
struct ControlCase {
    const char* name;
    const char* cast;  // null: no Lua class
    bool toBase;       // the class table has ToBaseWindow
    uint32_t block;
    XBaseWindow* (*create)();
    uint32_t (*free)();
    uint32_t (*capacity)();
    // Bytes from the window part to the pool part.
    intptr_t (*poolOffset)(XBaseWindow*);
    void (*raise)(XBaseWindow*, int);
    // An unpooled control on the stack, handed to `use` and destroyed after;
    // gives what the UI counter grew by while it lived.
    int64_t (*unpooled)(void (*use)(XBaseWindow&));
    // A pool error for an unpooled control, as Cleanup would report one.
    void (*releaseUnpooled)();
};

// The lambdas capture nothing, which is what lets them become plain function pointers. Those that
// take a window cast it down to T unchecked, so a row may only be given windows from its own
// create.
template <class T>
ControlCase Case(const char* cast, uint32_t block) {
    return {
        T::kControlName,
        cast,
        T::kLuaToBase,
        block,
        &T::Create,
        [] { return XMemPool<T>::GetMemPoolInst()->GetFreeCount(); },
        [] { return XMemPool<T>::GetMemPoolInst()->GetCapacity(); },
        [](XBaseWindow* window) {
            T* control = static_cast<T*>(window);
            // The cast to XMemPool<T> moves the pointer to that base within the object, so the
            // difference is the distance between the two parts. It needs the real T, which is why
            // each row carries its own function.
            return reinterpret_cast<intptr_t>(static_cast<XMemPool<T>*>(control)) - reinterpret_cast<intptr_t>(window);
        },
        [](XBaseWindow* window, int id) { static_cast<T*>(window)->RaiseEvent(id); },
        [](void (*use)(XBaseWindow&)) {
            const int64_t before = XMemLog::m_dwUI;
            // Declared outside the block, because the control must be destroyed before the counter
            // is compared again and the result returned.
            int64_t grown = 0;
            {
                T control;
                // Read before `use` runs, so that nothing `use` creates is counted as part of the
                // control.
                grown = static_cast<int64_t>(XMemLog::m_dwUI) - before;
                use(control);
            }
            // The control's destructor has run by now. The check also means that `use` must leave
            // nothing behind on the UI counter.
            EXPECT_EQ(static_cast<int64_t>(XMemLog::m_dwUI), before) << T::kControlName << ": counted back";
            return grown;
        },
        [] {
            T control;
            T* self = &control;
            // A made-up file and line, so that the test can match the printed place exactly.
            XMemPool<T>::ReleaseToPool(self, "XOwner.cpp", 7);
        },
    };
}

// Other() picks rows 0 and 5, and the refusal test relies on these being XPanel and XButton, so
// new rows belong at the end. The cast names are looked up in Lua as written, and several classes
// share one, such as ToPanel. The number is how many objects the pool grows by at a time.
const ControlCase kControls[] = {
    Case<XPanel>("ToPanel", 64),
    Case<XFuncPanel>("ToPanel", 64),
    Case<XDataGrid>("ToDataGrid", 64),
    Case<XList>("ToList", 64),
    Case<XScrollBar>("ToScrollBar", 16),
    Case<XButton>("ToButton", 64),
    Case<XButtonEx>("ToButtonEx", 8),
    Case<XRadioButton>("ToRadioButton", 16),
    Case<XRadioButtonGroup>("ToRadioButtonGroup", 4),
    Case<XSlider>("ToSlider", 4),
    Case<XLabel>("ToLabel", 128),
    Case<XTimerLabel>("ToLabel", 4),
    Case<XNoticeLabel>("ToLabel", 2),
    Case<XInputText>("ToInputText", 4),
    Case<XLinker>("ToLinker", 64),
    Case<XComplexLabel>(nullptr, 128),
    Case<XItemWindow>("ToItemWindow", 16),
    Case<XProssBar>("ToProssBar", 8),
    Case<XScreen>("ToScreen", 64),
    Case<XPoly>("ToPoly", 64),
    Case<XWheelWindow>("ToWheelWindow", 2),
    Case<XWebView>("ToWebView", 2),
    Case<XMagicWindow>("ToMigicWindow", 16),
    Case<XHeadEffect>("ToLabel", 50),
    Case<XImageNum>("ToUIRole", 16),
    Case<XUIRole>("ToUIRole", 4),
};

// A class of another kind than c, for the casts that must refuse it.
const ControlCase& Other(const ControlCase& c) { return &c == &kControls[0] ? kControls[5] : kControls[0]; }

// X, Y and cast are locals of a single chunk, so each call sets them anew. Whatever a later chunk
// needs must be a Lua global.
class Controls : public xtest::UILuaStage {
protected:
    // The chunk run with X the class table of c, Y that of another class and
    // cast the name of X's cast.
    std::string RunFor(const ControlCase& c, const std::string& chunk) { return Run(Names(c) + chunk); }
    std::string ErrorFor(const ControlCase& c, const std::string& chunk) { return Error(Names(c) + chunk); }

private:
    // For XPanel this gives "local X, Y, cast = XPanel, XButton, 'ToPanel'". The row must have a
    // cast name, since adding a null pointer to a std::string is undefined.
    static std::string Names(const ControlCase& c) {
        return "local X, Y, cast = " + std::string(c.name) + ", " + Other(c).name + ", '" + c.cast + "'\n";
    }
};

TEST_F(Controls, EachIsNamedAndCountedAndKeepsItsPoolBehindItsWindow) {
    // What one bare window adds to the counter, as the measure for the controls below. The result
    // is computed before the window is destroyed at the end of the lambda.
    const int64_t plain = [] {
        const int64_t before = XMemLog::m_dwUI;
        XBaseWindow window;
        return static_cast<int64_t>(XMemLog::m_dwUI) - before;
    }();
    for (const ControlCase& c : kControls) {
        XBaseWindow* window = c.create();
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_STREQ(window->GetControlName(), c.name);
        // The pool part must begin after the whole window part; a pool base laid out in front of
        // the window would give a negative offset.
        EXPECT_GE(c.poolOffset(window), static_cast<intptr_t>(sizeof(XBaseWindow))) << c.name;
        window->Cleanup();
        EXPECT_GT(c.unpooled([](XBaseWindow&) {}), plain) << c.name << " counts its own part too";
    }
}

TEST_F(Controls, ASecondBlockLeavesTheFirstBlocksControlsWhereTheyAre) {
    for (const ControlCase& c : kControls) {
        std::vector<XBaseWindow*> taken;
        // Empties the pool, so that the next Create has to add a block.
        while (c.free() > 0) {
            taken.push_back(c.create());
            ASSERT_NE(taken.back(), nullptr) << c.name;
            // Marks each control with its place, from 1 on, so that one moved or overwritten by
            // the growth shows up below.
            taken.back()->m_nBaseWindowID = static_cast<int32_t>(taken.size());
        }
        const uint32_t capacity = c.capacity();
        XBaseWindow* extra = c.create();
        ASSERT_NE(extra, nullptr) << c.name;
        EXPECT_EQ(c.capacity(), capacity + c.block) << c.name;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_NE(taken[i], extra) << c.name;
            EXPECT_EQ(taken[i]->m_nBaseWindowID, static_cast<int32_t>(i + 1)) << c.name << " keeps its place";
        }
        // Read while everything is still taken. With a block of 4 and 4 controls taken, the extra
        // one leaves 3 free, and at the end 3 + 4 + 1 = 8 are free.
        const uint32_t freeAfter = c.free();
        for (XBaseWindow* window : taken) window->Cleanup();
        extra->Cleanup();
        EXPECT_EQ(c.free(), freeAfter + taken.size() + 1) << c.name;
    }
}

TEST_F(Controls, CleanupOfAnUnpooledOrAFreeControlLeavesItsPoolAlone) {
    for (const ControlCase& c : kControls) {
        const uint32_t free = c.free();
        const uint32_t plainFree = XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount();
        // Pool errors go to standard output, so an empty capture means that Cleanup did not try to
        // push the control.
        testing::internal::CaptureStdout();
        c.unpooled([](XBaseWindow& control) {
            // The child does come from a pool, so Cleanup has to treat the two differently: the
            // child goes back, the control on the stack does not.
            XBaseWindow* child = XBaseWindow::Create();
            ASSERT_NE(child, nullptr);
            control.AddChild(child);
            control.Cleanup();
            EXPECT_EQ(control.m_pHead, nullptr) << control.GetControlName() << " cleans its children";
        });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name << " reports no pool error";
        // XInputText sends its pool errors to the log instead of standard output, so for that
        // class this count is the check that tells.
        EXPECT_EQ(c.free(), free) << c.name;
        EXPECT_EQ(XMemPool<XBaseWindow>::GetMemPoolInst()->GetFreeCount(), plainFree) << c.name << "'s child went back";

        XBaseWindow* window = c.create();
        ASSERT_NE(window, nullptr);
        window->Cleanup();
        // The second call meets a control that is already free and must not push it again.
        window->Cleanup();
        EXPECT_EQ(c.free(), free) << c.name << " goes back once";
        // Were the control on the free stack twice, two Creates in a row would hand out the same
        // object to two owners.
        XBaseWindow* first = c.create();
        XBaseWindow* second = c.create();
        EXPECT_NE(first, second) << c.name << " is on its free stack once";
        first->Cleanup();
        second->Cleanup();
    }
}

TEST_F(Controls, PoolErrorsArePrintedWithTheReleasersPlace) {
    for (const ControlCase& c : kControls) {
        // One capture for each row, so that a line logged for one class cannot satisfy another.
        xtest::LogCapture log;
        testing::internal::CaptureStdout();
        c.releaseUnpooled();
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string text = "XOwner.cpp(7) : XMemPoolInst::pushObj() Error : pObj is not create from XMemPool!\n";
        // This class handles the pool's error itself: the same text goes to the log with its own
        // prefix, and nothing is printed.
        if (std::string(c.name) == "XInputText") {
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(log.contains("[XInputText::OnException]" + text));
        } else {
            EXPECT_EQ(printed, text) << c.name;
        }
    }
}

// Registered twice for one control and once for another event: all gone.
TEST_F(Controls, CleanupDropsEveryHandlerFilteredByTheControl) {
    // The Lua chunk below writes 155 and 186 out as numbers, so a change here has to be made there
    // too.
    constexpr int kClick = 155;
    constexpr int kUp = 186;
    for (const ControlCase& c : kControls) {
        // Taken before registering, since other handlers may already exist for these events.
        const uint32_t clicks = XEventManger::GetCount(kClick);
        const uint32_t ups = XEventManger::GetCount(kUp);
        XBaseWindow* window = c.create();
        ASSERT_NE(window, nullptr);
        Give("control", window);
        // The same function is registered twice for one event, so a Cleanup that dropped only the
        // first match would leave one behind. `heard` starts at 0 again for each class.
        ASSERT_EQ("", Run("heard = 0\n"
                          "local function f() heard = heard + 1 end\n"
                          "RegEvent(155, f, control:GetObjGuid())\n"
                          "RegEvent(155, f, control:GetObjGuid())\n"
                          "RegEvent(186, f, control:GetObjGuid())\n"));
        window->Cleanup();
        EXPECT_EQ(XEventManger::GetCount(kClick), clicks) << c.name;
        EXPECT_EQ(XEventManger::GetCount(kUp), ups) << c.name;
        XBaseWindow* again = c.create();
        // The pool hands out the object released last, so a handler left over from before would
        // now be tied to this one. Without the same object, the silence checked below would prove
        // nothing.
        ASSERT_EQ(again, window) << c.name << ": the same object comes back";
        c.raise(again, kClick);
        c.raise(again, kUp);
        EXPECT_EQ(Global("heard"), 0) << c.name << " hears nothing of its former use";
        again->Cleanup();
    }
}

TEST_F(Controls, AnEventReachesTheControlsOwnHandlersAsAValueOfItsClass) {
    for (const ControlCase& c : kControls) {
        if (!c.cast) continue;
        XBaseWindow* window = c.create();
        XBaseWindow* other = c.create();
        ASSERT_TRUE(window && other);
        Give("control", window);
        Give("other", other);
        // The second handler is filtered by another control of the same class, so a filter that
        // looked only at the class would raise `strays`.
        ASSERT_EQ("", Run("heard, strays = {}, 0\n"
                          "RegEvent(187, function(w) heard[#heard + 1] = tolua.type(w) .. ' ' .. w:GetObjGuid() end,"
                          " control:GetObjGuid())\n"
                          "RegEvent(187, function() strays = strays + 1 end, other:GetObjGuid())\n"));
        c.raise(window, 187);
        // The handler must run exactly once and get the control as its own class, not as
        // XBaseWindow; the guid shows that it is the same object.
        EXPECT_EQ("", Run("assert(#heard == 1, #heard)\n"
                          "assert(heard[1] == '" + std::string(c.name) + " ' .. control:GetObjGuid(), heard[1])\n"
                          "assert(strays == 0)"))
            << c.name;
        // Cleanup also drops the handlers, so the next class starts without any from this round.
        window->Cleanup();
        other->Cleanup();
    }
}

TEST_F(Controls, TheClassTablesCreateAndCastOnlyTheirOwnClass) {
    // This is the class whose row has no cast name, so the loop below passes it over.
    EXPECT_EQ("", Run("assert(XComplexLabel == nil)"));
    for (const ControlCase& c : kControls) {
        if (!c.cast) continue;
        // Create hands back a value typed XBaseWindow, and the cast gives the same object its own
        // type, so the two are equal while their types differ. A window of the wrong class gives
        // nil, not an error. For XFuncPanel the other class is XPanel, so its ToPanel must refuse
        // an ordinary panel.
        EXPECT_EQ("", RunFor(c, R"(
            local c = X:Create()
            assert(tolua.type(c) == 'XBaseWindow', tolua.type(c))
            assert(c:GetControlName() == X[cast](X, c):GetControlName())
            local typed = X[cast](X, c)
            assert(typed == c and tolua.type(typed) ~= 'XBaseWindow', tolua.type(typed))
            local y, plain = Y:Create(), XBaseWindow:Create()
            assert(X[cast](X, y) == nil, 'another class')
            assert(X[cast](X, plain) == nil, 'a plain window')
            assert(X[cast](X, nil) == nil)
            if X.ToBaseWindow then assert(X:ToBaseWindow(typed) == c) end
            c:Cleanup() y:Cleanup() plain:Cleanup()
        )")) << c.name;
        // Run gives an empty string when the chunk succeeds, so empty() is true just when the
        // class table has the function.
        EXPECT_EQ(c.toBase, Run(std::string("assert(") + c.name + ".ToBaseWindow)").empty()) << c.name;
    }
    // The cast follows inheritance in one direction: it takes a derived class and refuses the
    // base.
    EXPECT_EQ("", Run("local t = XTimerLabel:Create()\n"
                      "assert(XLabel:ToLabel(t) ~= nil, 'a timer label is a label')\n"
                      "assert(XTimerLabel:ToLabel(XLabel:Create()) == nil, 'a label is no timer label')\n"
                      "t:Cleanup()"));
}

TEST_F(Controls, TheClassTablesRefuseWrongArguments) {
    for (const ControlCase& c : kControls) {
        if (!c.cast) continue;
        const std::string cast = c.cast;
        // A chunk that must fail, and the text its error must begin with.
        struct Refusal {
            std::string chunk;
            std::string error;
        };
        // In order: one argument too many for Create and for the cast, a number where a window
        // belongs, a call without the class table, and a method called on nil. The chunks are only
        // text here; `mine`, `plain` and `theirs` are made further down, before any chunk runs.
        std::vector<Refusal> refusals = {
            {"X:Create(1)", "error in function 'Create'."},
            {"X[cast](X, mine, 1)", "error in function '" + cast + "'."},
            {"X[cast](X, 5)", "error in function '" + cast + "'."},
            {"X.Create()", "error in function 'Create'."},
            {"X[cast](X, mine).SetPosX(nil, 1)", "invalid 'self' in function 'SetPosX'"},
        };
        if (c.toBase) {
            // Unlike the casts, which answer nil for a wrong window, ToBaseWindow raises an error
            // for one.
            refusals.push_back({"X:ToBaseWindow(theirs)", "error in function 'ToBaseWindow'."});
            refusals.push_back({"X:ToBaseWindow(plain)", "error in function 'ToBaseWindow'."});
            refusals.push_back({"X:ToBaseWindow(X[cast](X, mine), 1)", "error in function 'ToBaseWindow'."});
        }
        // Globals, because each refusal runs as a chunk of its own. Y is either XPanel or XButton,
        // so these two cast names are enough to give `theirs` its real type.
        ASSERT_EQ("", RunFor(c, "mine, plain = X:Create(), XBaseWindow:Create()\n"
                                "theirs = Y[Y == XPanel and 'ToPanel' or 'ToButton'](Y, Y:Create())"));
        for (const Refusal& r : refusals) {
            // A refused call must leave the Lua stack as high as it was, or repeated errors would
            // slowly fill it.
            const int top = lua_gettop(L);
            const std::string text = ErrorFor(c, r.chunk);
            // Position 0 means that the error starts with the expected text; finding it further on
            // is not enough.
            EXPECT_EQ(0u, text.find(r.error)) << c.name << ": " << r.chunk << " gave " << text;
            EXPECT_EQ(lua_gettop(L), top);
        }
        ASSERT_EQ("", Run("mine:Cleanup() plain:Cleanup() theirs:Cleanup()"));
    }
}

TEST_F(Controls, ByteParametersOfAControlTakeTheKitsNumberRule) {
    for (const ControlCase& c : kControls) {
        if (!c.cast) continue;
        XBaseWindow* window = c.create();
        ASSERT_NE(window, nullptr);
        Give("control", window);
        // Called on the cast value, so the method is reached through the control's own class. -1
        // stops at 0 instead of wrapping to 255, 300 wraps to 300 - 256 = 44, and 7.9 loses its
        // fraction.
        ASSERT_EQ("", RunFor(c, "X[cast](X, control):SetBgColor(-1, 300, 7.9)")) << c.name;
        EXPECT_EQ(window->m_stBgColor.r, 0) << c.name;
        EXPECT_EQ(window->m_stBgColor.g, 44) << c.name;
        EXPECT_EQ(window->m_stBgColor.b, 7) << c.name;
        window->Cleanup();
    }
}

}  // namespace
