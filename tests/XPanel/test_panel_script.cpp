// A panel's script from the pack on the real Lua host: what the load hands
// the script's table, the hooks the panel calls and when, and every way a
// script or its table can fail, each leaving the Lua stack as it was.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "PanelStage.h"
#include "XUI/Control/XFuncPanel.h"
#include "XUI/Control/XPanel.h"

namespace {

using xtest::LogCapture;
using xtest::PanelStage;

// Starts each test with the shop layout loaded but no script run, so a test decides itself when
// LoadScript happens and what is logged or called by it.
class PanelScript : public PanelStage {
protected:
    void SetUp() override {
        PanelStage::SetUp();
        LogCapture quiet;  // the layout's warning
        ASSERT_TRUE(Load("shop"));
        // The cast gives null both for a missing window and for one of another class, so the two
        // assertions below cover either. A fatal failure in SetUp also keeps the test body from
        // running.
        m_pShop = dynamic_cast<XPanel*>(Window("shop"));
        m_pDrawer = dynamic_cast<XFuncPanel*>(Window("drawer"));
        ASSERT_NE(m_pShop, nullptr);
        ASSERT_NE(m_pDrawer, nullptr);
    }

    // Null when no window has the name or it is no XPanel; callers assert on it before use.
    static XPanel* Stored(const char* name) { return dynamic_cast<XPanel*>(Window(name)); }

    // Each call from C leaves the stack as it found it, a value of the
    // caller's on top included.
    template <class Call>
    void Balanced(Call call) {
        // The 7 stands for a value the caller still needs. On an empty stack nTop is 1, and the
        // call has to come back to 1; only the height is compared, not the value.
        lua_pushnumber(L, 7);
        const int nTop = lua_gettop(L);
        call();
        EXPECT_EQ(lua_gettop(L), nTop);
        // Cuts back to below the marker even if the call left extra values, so one unbalanced call
        // does not upset the checks after it.
        lua_settop(L, nTop - 1);
    }
    void LoadShop() {
        Balanced([this] { m_pShop->LoadScript(Script("shop").c_str()); });
    }

    XPanel* m_pShop = nullptr;
    XFuncPanel* m_pDrawer = nullptr;
};

TEST_F(PanelScript, TheTableGetsThePanelAndItsWindowsTwoLevelsDeepTypedByClass) {
    LoadShop();
    EXPECT_EQ(TakeCalls(), "shop.OnLoad");
    EXPECT_EQ(Eval("tolua.type(shop.tPanel)"), "XPanel");
    // The guid is the object's address as a Lua number. The expected address goes through Eval
    // too, so both sides are turned into text in the same way.
    EXPECT_EQ(Eval("shop.tPanel:GetObjGuid()"), Eval(std::to_string(reinterpret_cast<uintptr_t>(m_pShop))));
    struct Case {
        const char* name;
        const char* type;
    };
    // The types are those Lua sees, not the C++ ones: "note" is an XComplexLabel in the layout but
    // shows up as its base here. Windows deeper than two levels are simply absent from tCtrl,
    // hence "nil".
    const Case cases[] = {
        {"buy", "XButton"},        {"box", "XBaseWindow"},   {"inner", "XButton"},  // a grandchild
        {"note", "XBaseWindow"},   // a class without a Lua class
        {"odd", "XBaseWindow"},    {"drawer", "XFuncPanel"}, {"hidden", "XBaseWindow"},
        {"deep", "nil"},           // a great-grandchild
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(std::string("tolua.type(shop.tCtrl.") + c.name + ")"), c.type) << c.name;
    EXPECT_EQ(Eval("tolua.type(drawer.tPanel)"), "XFuncPanel") << "the shop's OnLoad loaded the drawer's script";
}

TEST_F(PanelScript, APanelRunsItsScriptOncePerHandOut) {
    LoadShop();
    LoadShop();
    // Another file makes no difference: once a script has run, the panel ignores further loads, so
    // three loads give a single OnLoad.
    Balanced([this] { m_pShop->LoadScript(Script("retry").c_str()); });
    EXPECT_EQ(TakeCalls(), "shop.OnLoad");
    // The drawer is taken from the shop before it goes back to the pool; otherwise the shop would
    // still list a panel that is about to be handed out afresh.
    m_pShop->DelChild(m_pDrawer);
    m_pDrawer->Cleanup();
    XBaseWindow* again = XFuncPanel::Create();
    // Getting the same address is the point of the test: only then does the load below show that
    // the mark of an earlier load was cleared.
    ASSERT_EQ(again, m_pDrawer) << "the pool hands the same panel out again";
    // The instance name is also the name of the global table the panel looks for, so it has to be
    // set before LoadScript.
    std::strcpy(again->m_szInstName, "drawer");
    Balanced([again] { static_cast<XFuncPanel*>(again)->LoadScript(Script("drawer").c_str()); });
    again->ShowWindow(true);
    // Loading the drawer's script records no call of its own, so the OnShow alone proves that the
    // script was run and its hooks found.
    EXPECT_EQ(TakeCalls(), "drawer.OnShow");
    again->Cleanup();
}

TEST_F(PanelScript, ShowingCallsTheScriptThenTheShownChildrenEvenWhenTheScriptFails) {
    LoadShop();
    TakeCalls();
    struct Step {
        XBaseWindow* window;
        bool show;
        const char* calls;
    };
    // The steps build on each other. Hiding the drawer first keeps it out of the shop's next
    // OnShow. Hiding the shop later does not change the drawer's own shown state, which is why the
    // last step reaches it again.
    const Step steps[] = {
        {m_pDrawer, false, "drawer.OnHide"},
        {m_pShop, true, "shop.OnShow"},  // the hidden drawer is not told
        {m_pDrawer, true, "drawer.OnShow"},
        {m_pShop, false, "shop.OnHide drawer.OnHide"},
        {m_pShop, true, "shop.OnShow drawer.OnShow"},
    };
    for (const Step& step : steps) {
        LogCapture log;
        Balanced([&step] { step.window->ShowWindow(step.show); });
        EXPECT_EQ(TakeCalls(), step.calls);
        const bool bFailed = log.contains("[ERROR]LoadScript panel[shop] OnShow Filad Error Info is[");
        // The shop's OnShow records its call and then raises an error, each time it runs. The
        // drawer's entry in the last step shows that the error does not stop the children from
        // being told.
        EXPECT_EQ(bFailed, step.window == m_pShop && step.show) << step.calls;
    }
}

TEST_F(PanelScript, ReloadingTellsThePanelsOwnScriptOnly) {
    LoadShop();
    TakeCalls();
    Balanced([this] { m_pShop->OnReLoad(); });
    EXPECT_EQ(TakeCalls(), "") << "the shop has no OnReLoad and its drawer is not told";
    Balanced([this] { m_pDrawer->OnReLoad(); });
    EXPECT_EQ(TakeCalls(), "drawer.OnReLoad");
}

TEST_F(PanelScript, AGameReloadHidesTheLayoutsPanelsAndReloadsTheirScripts) {
    LoadShop();
    XPanel* retry = Stored("retry");
    ASSERT_NE(retry, nullptr);
    // The retry script raises an error until this global is set, and a panel whose script failed
    // would have no hooks to call.
    Run("retry_allowed = true");
    Balanced([retry] { retry->LoadScript(Script("retry").c_str()); });
    m_pShop->ShowWindow(true);
    retry->ShowWindow(true);
    TakeCalls();
    Balanced([] { XUIManger::ReLoadScript(); });
    // The shop has no OnReLoad, so this order shows the shop handled before the retry panel and
    // hiding before reloading, but not whether every panel is hidden before the first one reloads.
    EXPECT_EQ(TakeCalls(), "shop.OnHide drawer.OnHide retry.OnHide retry.OnReLoad")
        << "the drawer is no panel of the layout: hidden with the shop, not reloaded";
}

TEST_F(PanelScript, TheHooksAreThoseTheTableHadAtLoad) {
    LoadShop();
    // Which hooks exist is noted at load, but the function itself is fetched from the table at
    // each call. So the added OnReLoad is never looked for, and the removed OnHide is found
    // missing and passed over.
    Run("function shop.OnReLoad() calls[#calls + 1] = 'late' end\n"
        "shop.OnHide = nil");
    m_pShop->ShowWindow(true);
    TakeCalls();
    // Capturing starts after the show above, because the shop's OnShow logs its error and the log
    // has to be empty at the end.
    LogCapture log;
    Balanced([this] { m_pShop->OnReLoad(); });
    Balanced([this] { m_pShop->ShowWindow(false); });
    EXPECT_EQ(TakeCalls(), "drawer.OnHide") << "an added hook is not called, a removed one skipped";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PanelScript, ATableThatIsGoneIsLoggedByEachHookAndTheChildrenAreStillTold) {
    LoadShop();
    TakeCalls();
    // Two ways to lose a table: a global that is nil and one that holds another kind of value.
    // Both are reported alike.
    Run("shop = nil\ndrawer = 7");
    LogCapture log;
    Balanced([this] { m_pShop->ShowWindow(true); });
    Balanced([this] { m_pShop->ShowWindow(false); });
    Balanced([this] { m_pDrawer->OnReLoad(); });
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_TRUE(log.contains("【ERROR】OnShow()[shop] is not table!!!"));
    EXPECT_TRUE(log.contains("【ERROR】OnHide()[shop] is not table!!!"));
    // With no table left no hook can record a call, so the drawer's own log line is the only
    // evidence that the shop passed the show on.
    EXPECT_TRUE(log.contains("【ERROR】OnShow()[drawer] is not table!!!")) << "the drawer was told";
    EXPECT_TRUE(log.contains("【ERROR】OnReLoad()[drawer] is not table!!!"));
}

TEST_F(PanelScript, AScriptThatCannotRunIsLoggedWithItsReasonAndMayBeTriedAgain) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        // Only the name is known: the value on the stack's top is the caller's.
        {"missing", "Faild, Error Info is [the file cannot be read]"},
        {"syntax", "expected near"},
        {"badchunk", "Faild, Error Info is [(error object is not a string)]"},
        {"retry", "not yet"},
    };
    XPanel* retry = Stored("retry");
    ASSERT_NE(retry, nullptr);
    // One panel takes all four failures in turn: a script that did not run through does not use up
    // the panel's single load.
    for (const Case& c : cases) {
        LogCapture log;
        const std::string file = Script(c.script);
        Balanced([&] { retry->LoadScript(file.c_str()); });
        EXPECT_TRUE(log.contains("XPanel::LoadScript luaL_dofile [" + file + "] Faild, Error Info is [")) << c.script;
        EXPECT_TRUE(log.contains(c.reason)) << c.script;
    }
    Run("retry_allowed = true");
    Balanced([retry] { retry->LoadScript(Script("retry").c_str()); });
    // Only the successful run reaches OnLoad; the failed tries before it left no call behind.
    EXPECT_EQ(TakeCalls(), "retry.OnLoad");
}

TEST_F(PanelScript, WithoutAScriptHostStateNothingRunsAndALaterLoadMayRun) {
    // The host's state is kept aside and put back right after the call, because the later load
    // needs it. That load succeeding shows that a try without a state does not count as the
    // panel's load.
    lua_State* state = Host().m_pLuaState;
    Host().m_pLuaState = nullptr;
    LogCapture log;
    m_pShop->LoadScript(Script("shop").c_str());
    Host().m_pLuaState = state;
    EXPECT_TRUE(log.contains("XPanel::LoadScript luaL_dofile [Panel/Script/shop.lua] Faild, Error Info is "
                             "[no script host]"));
    LoadShop();
    EXPECT_EQ(TakeCalls(), "shop.OnLoad");
}

TEST_F(PanelScript, TheFunctionPanelNamesItselfInItsLoadFailure) {
    LogCapture log;
    Balanced([this] { m_pDrawer->LoadScript(Script("missing").c_str()); });
    EXPECT_TRUE(log.contains("XFuncPanel::LoadScript luaL_dofile [Panel/Script/missing.lua] Faild, Error Info is "
                             "[the file cannot be read]"));
}

TEST_F(PanelScript, APanelWhoseGlobalIsNoTableNeverCallsItsScript) {
    struct Case {
        XPanel* panel;
        const char* script;
        const char* log;
    };
    // The second panel has an empty instance name, so no global can be found for it and the
    // brackets in its log line are empty.
    const Case cases[] = {
        {Stored("number"), "number", "【ERROR】[number] is not table!!!"},
        {dynamic_cast<XPanel*>(StoredPanel(1)), "unnamed", "【ERROR】[] is not table!!!"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.panel, nullptr) << c.script;
        LogCapture log;
        Balanced([&c] { c.panel->LoadScript(Script(c.script).c_str()); });
        EXPECT_TRUE(log.contains(c.log)) << c.script;
        // Drops the line of the first load, so that what follows is checked for complete silence.
        log.clear();
        // Unlike a script that cannot run, a script that ran but left no table counts as loaded.
        // The second load is ignored without a log line, and no hook is known to call.
        Balanced([&c] { c.panel->LoadScript(Script(c.script).c_str()); });
        Balanced([&c] { c.panel->ShowWindow(true); });
        Balanced([&c] { c.panel->ShowWindow(false); });
        Balanced([&c] { c.panel->OnReLoad(); });
        EXPECT_TRUE(log.lines().empty()) << c.script << ": loaded once, then silent";
    }
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(PanelScript, ErrorValuesThatAreNoStringsAreLoggedAsSuch) {
    XPanel* thrower = Stored("thrower");
    ASSERT_NE(thrower, nullptr);
    LogCapture log;
    // A failing OnLoad does not undo the load: the three hooks after it are still called, and each
    // logs its own failure.
    Balanced([thrower] { thrower->LoadScript(Script("thrower").c_str()); });
    Balanced([thrower] { thrower->ShowWindow(true); });
    Balanced([thrower] { thrower->ShowWindow(false); });
    Balanced([thrower] { thrower->OnReLoad(); });
    for (const char* hook : {"OnLoad", "OnShow", "OnHide", "OnReLoad"})
        EXPECT_TRUE(log.contains(std::string("[ERROR]LoadScript panel[thrower] ") + hook +
                                 " Filad Error Info is[(error object is not a string)]!!!"))
            << hook;
}

TEST_F(PanelScript, ScriptsLoadScriptsThroughBothClasses) {
    Give("shopPanel", m_pShop, "XPanel");
    // select('#', ...) counts the returned values, so "0" means the method returns nothing at all,
    // not even a nil.
    EXPECT_EQ(Eval("select('#', shopPanel:LoadScript('Panel/Script/shop.lua'))"), "0");
    EXPECT_EQ(TakeCalls(), "shop.OnLoad");
    EXPECT_EQ(Eval("tolua.type(drawer.tPanel)"), "XFuncPanel");
    struct Case {
        const char* call;
        const char* error;
    };
    // A wrong number of arguments and an object of another class get the same message, while a nil
    // object gets the one about 'self'. The fourth case shows that in Lua an XFuncPanel is not
    // accepted as an XPanel.
    const Case cases[] = {
        {"shopPanel:LoadScript()", "error in function 'LoadScript'."},
        {"shopPanel:LoadScript('a', 'b')", "error in function 'LoadScript'."},
        {"XPanel.LoadScript(nil, 'a')", "invalid 'self' in function 'LoadScript'"},
        {"XPanel.LoadScript(shop.tCtrl.drawer, 'a')", "error in function 'LoadScript'."},
        {"XFuncPanel.LoadScript(shop.tCtrl.box, 'a')", "error in function 'LoadScript'."},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a refused call which leaves something on the stack is
        // pinned to its own line.
        const int nTop = lua_gettop(L);
        EXPECT_EQ(ErrorLine(c.call), c.error) << c.call;
        EXPECT_EQ(lua_gettop(L), nTop) << c.call;
    }
}

}  // namespace
