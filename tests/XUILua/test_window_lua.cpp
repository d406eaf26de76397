// The Lua class XBaseWindow: the accessors, the child tree, the argument
// errors, controls taken as windows and the UTF-16 text handed to a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <lualib.h>

#include "UILuaStage.h"
#include "XUI/XBaseWindowLua.h"
#include "XUI/XWindowType.h"

namespace {

// Every function of the class but Create, each called with too many arguments.
const char* const kMethods[] = {
    "IsTouchEnable", "AddChild", "AddToHead", "InsertChild", "DelChild", "IsWindowShow", "ShowWindow",
    "GetControlName", "GetInstName", "SetPosition", "GetPosition", "SetPosX", "GetPosX", "SetPosY", "GetPosY",
    "SetSize", "GetSize", "setFlipX", "setFlipY", "GetLayer", "SetLayer", "GetTopWindow", "GetParentWindow",
    "GetObjGuid", "DelSpr", "PlayerEffect", "StopEffect", "CreateEffect", "CreateLoopEffect", "CreateBackEffect",
    "CreateBackLoopEffect", "SetSprByFrameName", "SetScale9ByFrame", "SetScale9ByPath", "SetSprByPath",
    "SetSprByPathThread", "SetSprByPathAutoScale", "SetSprByFrameNameAutoScale", "SetTouchEnable",
    "setBaseWindowID", "getBaseWindowID", "ClearChild", "SetEffectPosType", "SetEffectScale", "SetEffect",
    "SetLoopEffect", "SetBackEffect", "SetBackLoopEffect", "DelEffect", "setOpacity", "GetScreenPos",
    "SetEffectSize", "Cleanup", "SetWEFadeInfo", "SetWELoopFadeInfo", "SetWEScaleInfo", "SetWESpecScaleInfo",
    "RestFadeAttr", "RestScaleAttr", "SetWEScaleAnchor", "ReSetWEScaleAnchor", "GetCurrWEScaleState",
    "GetCurrWEFadeState", "setText", "setTextByGB2132", "setTextByUnicode", "SetClip", "GetHead", "SetWEScaleEx",
    "SetEffectScaleX", "SetEffectScaleY", "SetBgColor",
};

// Most tests here call XBaseWindow methods from a Lua chunk and then check either the values the
// script gets back or the C++ fields behind them. Run() returns an empty text on success, so a
// failed Lua assert shows up as the text of a failed comparison. Windows come from pools and are
// not owned by Lua, which is why several tests call Cleanup themselves. The last test works
// without the stage, on a Lua state with its own allocator, to see where a text handed to a window
// ends.
class WindowFromLua : public xtest::UILuaStage {};

TEST_F(WindowFromLua, AccessorsStoreWhatTheyAreGivenCutToTheirFields) {
    // `same` raises an error that carries its label, so the failing accessor is named in the text
    // Run() returns. GetPosition and GetSize take two numbers but answer with the stored pair:
    // (100, 100) goes in and 7, 9 comes out.
    ASSERT_EQ("", Run(R"(
        local function same(got, want, what)
            if got ~= want then error(what .. ': ' .. tostring(got) .. ' is not ' .. tostring(want)) end
        end
        w = XBaseWindow:Create()
        same(w:GetControlName(), 'XBaseWindow', 'class name')
        same(w:GetInstName(), '', 'name')
        same(w:GetLayer(), -128, 'no layer')
        same(w:GetCurrWEFadeState(), 17, 'fade state')
        same(w:GetCurrWEScaleState(), 17, 'scale state')
        same(w:IsWindowShow(), false, 'hidden at first')
        same(w:IsTouchEnable(), true, 'touch at first')
        w:SetPosX(12.5) same(w:GetPosX(), 12.5, 'x')
        w:SetPosY(-3) same(w:GetPosY(), -3, 'y')
        w:SetPosition(7, 9)
        local x, y = w:GetPosition(100, 100) same(x, 7, 'position x') same(y, 9, 'position y')
        w:setBaseWindowID(-5) same(w:getBaseWindowID(), -5, 'id')
        w:setBaseWindowID(2^40) same(w:getBaseWindowID(), 2147483647, 'id saturated')
        w:SetTouchEnable(false) same(w:IsTouchEnable(), false, 'touch off')
        w:ShowWindow(true) same(w:IsWindowShow(), true, 'shown')
        w:SetLayer(-1) same(w:GetLayer(), -1, 'negative layer')
        w:SetLayer(12) same(w:GetLayer(), -1, 'layer 12 ignored')
        w:SetSize(30, 40)
        local sw, sh = w:GetSize(0, 0) same(sw, 30, 'w') same(sh, 40, 'h')
        w:setOpacity(300)
        w:SetEffectPosType(258)
        w:SetEffectScale(2) w:SetEffectScaleY(4)
        w:SetEffectSize(50, 60)
        w:SetClip(true)
        w:SetBgColor(300, -1, 7.9)
        w:SetWEScaleEx(3)
        w:SetWEScaleAnchor(0.5, 0.25)
    )"));
    XBaseWindow* pWindow = Window("w");
    // The pointer is read many times below, so a null one has to end the test here.
    ASSERT_NE(pWindow, nullptr);
    // Byte fields keep the low eight bits: 300 - 256 = 44 here, and 258 - 256 = 2 for the effect
    // position type.
    EXPECT_EQ(pWindow->m_byOpacity, 44);
    EXPECT_EQ(pWindow->m_byEffectPosType, 2);
    // SetEffectScale(2) sets the common scale and both axes. The later SetEffectScaleY(4) replaces
    // the Y value alone, so the order of the two calls in the chunk matters.
    EXPECT_EQ(pWindow->m_fEffectScale, 2.0f);
    EXPECT_EQ(pWindow->m_fEffectScaleX, 2.0f);
    EXPECT_EQ(pWindow->m_fEffectScaleY, 4.0f);
    EXPECT_EQ(pWindow->m_fEffectW, 50.0f);
    EXPECT_EQ(pWindow->m_fEffectH, 60.0f);
    EXPECT_EQ(pWindow->m_byClip, 1);
    // The three colour parts show three conversions: 300 wraps to 44, -1 becomes 0 and 7.9 loses
    // its fraction to become 7.
    EXPECT_EQ(pWindow->m_stBgColor.r, 44);
    EXPECT_EQ(pWindow->m_stBgColor.g, 0);
    EXPECT_EQ(pWindow->m_stBgColor.b, 7);
    EXPECT_EQ(pWindow->m_byWEScaleEx, 3);
    EXPECT_EQ(pWindow->m_fWEAnchorX, 0.5f);
    EXPECT_EQ(pWindow->m_fWEAnchorY, 0.25f);
    EXPECT_EQ(pWindow->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_ON);

    ASSERT_EQ("", Run("w:ReSetWEScaleAnchor(); w:SetClip(false); w:SetEffectScaleX(5)"));
    // Resetting the anchor clears its coordinates as well as the switch, so the earlier 0.5 must
    // not survive.
    EXPECT_EQ(pWindow->m_byWEScaleAnchor, XBaseWindow::WE_ANCHOR_OFF);
    EXPECT_EQ(pWindow->m_fWEAnchorX, 0.0f);
    EXPECT_EQ(pWindow->m_byClip, 0);
    EXPECT_EQ(pWindow->m_fEffectScaleX, 5.0f);
    EXPECT_EQ(pWindow->m_fEffectScaleY, 4.0f);
    // The stage hands back only windows held by m_arrayLayer. This one was last put in layer -1,
    // so it is returned by hand.
    ASSERT_EQ("", Run("w:Cleanup()"));
}

TEST_F(WindowFromLua, LuaNeverFreesAWindow) {
    ASSERT_EQ("", Run("w = XBaseWindow:Create(); w:SetPosX(5)"));
    // The address has to be taken while the global still exists, because Window() finds the object
    // through it.
    XBaseWindow* pWindow = Window("w");
    // Had the collection released the window, the pool could give the same address to `other`. A
    // different address and an unchanged X of 5 show that it is still in use.
    ASSERT_EQ("", Run("w = nil; collectgarbage('collect'); other = XBaseWindow:Create()"));
    EXPECT_NE(Window("other"), pWindow);  // still handed out
    EXPECT_EQ(pWindow->m_fX, 5.0f);
    pWindow->Cleanup();
}

TEST_F(WindowFromLua, TheChildTreeAndItsPositions) {
    // The list grows from a, c to a, b, c, as InsertChild puts b after a, and then to d, a, b, c.
    // The nil calls change nothing. The screen position adds the parent's: 10 + 1 = 11 and 20 + 2
    // = 22. Once c is removed, b is the top, which confirms where it was inserted.
    // ClearChild(false) only detaches the children, so the loop cleans up each window itself.
    EXPECT_EQ("", Run(R"(
        local p, a, b, c, d = XBaseWindow:Create(), XBaseWindow:Create(), XBaseWindow:Create(),
                              XBaseWindow:Create(), XBaseWindow:Create()
        assert(p:GetHead() == nil and p:GetTopWindow() == nil and a:GetParentWindow() == nil)
        p:AddChild(a) p:AddChild(c) p:InsertChild(a, b)
        assert(p:GetHead() == a and p:GetTopWindow() == c and b:GetParentWindow() == p)
        p:AddToHead(d) p:AddChild(nil) p:InsertChild(nil, a)
        assert(p:GetHead() == d and p:GetTopWindow() == c)
        p:SetPosition(10, 20) b:SetPosition(1, 2)
        local x, y = b:GetScreenPos(500, 500)
        assert(x == 11 and y == 22, x .. ', ' .. y)
        p:DelChild(c)
        assert(p:GetTopWindow() == b and c:GetParentWindow() == nil)
        p:ClearChild(false)
        assert(p:GetHead() == nil and a:GetParentWindow() == nil)
        for _, w in ipairs({p, a, b, c, d}) do w:Cleanup() end
    )"));
}

TEST_F(WindowFromLua, SetLayerPutsAFreeWindowOnTopOfItsLayer) {
    ASSERT_EQ("", Run("under = XBaseWindow:Create(); under:SetLayer(3)"
                      "w = XBaseWindow:Create(); w:SetLayer(3); layer = w:GetLayer()"));
    // Later windows go to the tail, so the first one stays at the head. Belonging to a layer does
    // not give a window a parent, as the nil check below confirms.
    EXPECT_EQ(XUIManger::m_arrayLayer[3].m_pTail, Window("w"));
    EXPECT_EQ(XUIManger::m_arrayLayer[3].m_pHead, Window("under"));
    EXPECT_EQ("", Run("assert(layer == 3 and w:GetParentWindow() == nil)"));
}

TEST_F(WindowFromLua, GetSizeWantsItsTwoNumbers) {
    ASSERT_EQ("", Run("w = XBaseWindow:Create(); w:SetSize(64, 32)"));
    const std::string szText = Error("w:GetSize()");
    EXPECT_EQ(0u, szText.find("error in function 'GetSize'.\n")) << szText;
    EXPECT_EQ(0u, Error("w:GetSize(1)").find("error in function 'GetSize'.\n"));
    // The two numbers are required but their values play no part: -7 and 1e9 still give 64 and 32.
    EXPECT_EQ("", Run("local a, b = w:GetSize(-7, 1e9); assert(a == 64 and b == 32)"));
}

TEST_F(WindowFromLua, ArgumentErrorsAndANilReceiverNameTheFunction) {
    ASSERT_EQ("", Run("w = XBaseWindow:Create()"));
    EXPECT_EQ("invalid 'self' in function 'SetSize'", Error("XBaseWindow.SetSize(nil, 1, 2)"));
    const std::string szText = Error("w:SetSize('wide', 2)");
    EXPECT_EQ(0u, szText.find("error in function 'SetSize'.\n")) << szText;
    // The receiver counts as argument 1, so the first value in the parentheses is argument 2.
    EXPECT_NE(std::string::npos, szText.find("argument #2")) << szText;

    struct NilSelf {
        const char* szFunc;
        const char* szArgs;  // valid ones: the receiver is checked after them
    };
    // A wrong argument would be reported before the nil receiver, so each row needs valid ones to
    // reach the 'self' message.
    const NilSelf aNilSelf[] = {{"GetPosX", ""},         {"AddChild", ", w"},        {"SetSprByPath", ", 'a.png'"},
                                {"GetSize", ", 1, 2"},   {"setTextByUnicode", ", ''"}, {"SetBgColor", ", 1, 2, 3"},
                                {"GetObjGuid", ""},      {"ShowWindow", ", true"}};
    for (const NilSelf& c : aNilSelf) {
        EXPECT_EQ(std::string("invalid 'self' in function '") + c.szFunc + "'",
                  Error(std::string("XBaseWindow.") + c.szFunc + "(nil" + c.szArgs + ")"));
    }
    // The colon adds the receiver, so each method gets eight values, more than it takes. A new
    // method belongs in kMethods to be covered here.
    for (const std::string szFunc : kMethods) {
        const std::string szExtra = Error("w:" + szFunc + "(1, 2, 3, 4, 5, 6, 7)");
        EXPECT_EQ(0u, szExtra.find("error in function '" + szFunc + "'.")) << szExtra;
    }
    // Called with a dot, Create finds the number 1 where the class table should be.
    EXPECT_EQ(0u, Error("XBaseWindow.Create(1)").find("error in function 'Create'."));
    // AddChild accepts nil, as the child tree test shows, but not a value of another type.
    EXPECT_EQ(0u, Error("w:AddChild(3)").find("error in function 'AddChild'."));
    EXPECT_EQ(0u, Error("w:ShowWindow(1)").find("error in function 'ShowWindow'."));  // booleans only
}

TEST_F(WindowFromLua, ControlsAreWindowsOfTheirOwnClass) {
    // The types must be set up before Find can return the entry whose m_pfnCreate makes the
    // button.
    XWindowType::InitAllType();
    XWindowD* pType = XWindowType::Find("XButton");
    ASSERT_NE(pType, nullptr);
    XBaseWindow* pButton = pType->m_pfnCreate();
    ASSERT_NE(pButton, nullptr);
    // The button is pushed under its own class, so AddChild has to accept a derived class and
    // SetPosX has to be reached by inheritance.
    Give("button", pButton, "XButton");
    ASSERT_EQ("", Run("p = XBaseWindow:Create(); p:AddChild(button); button:SetPosX(5)"
                      "assert(button:GetControlName() == 'XButton' and p:GetHead() == button)"));
    EXPECT_EQ(Window("p")->m_pHead, pButton);
    EXPECT_EQ(pButton->m_fX, 5.0f);
    ASSERT_EQ("", Run("p:Cleanup()"));  // the button goes back to its own pool with it
}

TEST_F(WindowFromLua, EveryControlClassHasTheWindowMethods) {
    const char* const kControls[] = {
        "XPanel",      "XButton",     "XButtonEx",   "XLabel",        "XInputText",   "XDataGrid",   "XItemWindow",
        "XList",       "XProssBar",   "XRadioButton", "XRadioButtonGroup", "XScrollBar", "XLinker", "XUIRole",
        "XWheelWindow", "XTimerLabel", "XImageNum",  "XHeadEffect",   "XNoticeLabel", "XFuncPanel",  "XMagicWindow",
        "XSlider",     "XWebView",    "XPoly",       "XScreen",
    };
    for (const char* szControl : kControls) {
        XBaseWindow* pWindow = XBaseWindow::Create();  // one address per class: Lua keeps one type per address
        ASSERT_NE(pWindow, nullptr);
        // The object is a plain XBaseWindow and only its Lua type is the control's. That is enough
        // for the inherited position methods; a control's own methods must not be called on it.
        Give("control", pWindow, szControl);
        EXPECT_EQ("", Run("control:SetPosX(4); assert(control:GetPosX() == 4)")) << szControl;
        pWindow->Cleanup();
    }
    // Each layer index needs a script constant of the same value, so raising LAYER_COUNT calls for
    // another constant.
    for (int i = 0; i < XUIManger::LAYER_COUNT; ++i)
        EXPECT_EQ(Global(("enWindowLayer_" + std::to_string(i)).c_str()), i);
}

// A window that records the UTF-16 units it is given, up to a zero unit or
// kMaxUnits, whichever comes first.
class XUnitRecorder : public XBaseWindow {
public:
    // PaddedAlloc sizes its padding from this limit, so the two grow together.
    static constexpr int kMaxUnits = 8;

    // Both results are reset first, so one case cannot pass on what the previous one left.
    // m_bEnded stays false if eight units go by without a zero.
    void setTextByUnicode(const char* utf16) override {
        m_aUnits.clear();
        m_bEnded = false;
        for (int i = 0; i < kMaxUnits && !m_bEnded; ++i) {
            uint16_t wUnit = 0;
            // Copying the bytes avoids reading a 16-bit value through a pointer that may not be
            // aligned for it.
            std::memcpy(&wUnit, utf16 + 2 * i, sizeof(wUnit));
            m_bEnded = wUnit == 0;
            if (!m_bEnded) m_aUnits.push_back(wUnit);
        }
    }

    std::vector<uint16_t> m_aUnits;
    bool m_bEnded = false;
};

// Every block of this state is followed by bytes that are not zero, so a read
// past a string's own bytes finds no terminator there.
void* PaddedAlloc(void*, void* ptr, size_t osize, size_t nsize) {
    // This gives 2 * 8 + 16 = 32 bytes, while the recorder reads at most 16. Even a text with no
    // terminator is therefore read inside the block.
    constexpr size_t kPad = 2 * XUnitRecorder::kMaxUnits + 16;
    // Lua's allocator contract: a new size of zero means free the block and return null.
    if (nsize == 0) {
        std::free(ptr);
        return nullptr;
    }
    auto* pBlock = static_cast<char*>(std::malloc(nsize + kPad));
    // On failure the old block must stay valid, because Lua still owns it. That is why it is freed
    // only after the copy.
    if (!pBlock) return nullptr;
    // When a block shrinks only the new size fits, and when it grows only the old size holds data.
    if (ptr) std::memcpy(pBlock, ptr, osize < nsize ? osize : nsize);
    // Two filler bytes read as 0xABAB, so the padding cannot pass for a zero unit.
    std::memset(pBlock + nsize, 0xAB, kPad);
    std::free(ptr);
    return pBlock;
}

TEST(WindowTextFromLua, TheUnitsEndWithinTheScriptsString) {
    struct Case {
        const char* szLiteral;  // as written in Lua
        std::vector<uint16_t> aUnits;
    };
    // Units are read low byte first, so "ab", bytes 61 62, is 0x6261. In "a\0\0b" the two zeros
    // fall into different units, giving 0x0061 and 0x6200, and the text goes on. In "a\0\0\0bc"
    // bytes three and four form a whole zero unit, which ends the text after 0x0061.
    const Case aCases[] = {
        {R"("A\0B\0")", {0x0041, 0x0042}},
        {R"("abc")", {0x6261, 0x0063}},  // odd: the last unit is padded
        {R"("ab")", {0x6261}},           // no zero unit of its own
        {R"("a\0\0b")", {0x0061, 0x6200}},
        {R"("a\0\0\0bc")", {0x0061}},
        {R"("")", {}},
    };
    // The allocator is chosen when a state is created, so the stage's state cannot serve and the
    // window class is registered here by hand.
    lua_State* L = lua_newstate(PaddedAlloc, nullptr);
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    tolua_XBaseWindow_open(L);
    XUnitRecorder oRecorder;
    // The recorder lives on the stack and does not come from Create(), so its OnCreate is called
    // directly.
    oRecorder.OnCreate();
    tolua_pushusertype(L, &oRecorder, "XBaseWindow");
    lua_setglobal(L, "w");
    for (const Case& c : aCases) {
        const std::string szChunk = std::string("w:setTextByUnicode(") + c.szLiteral + ")";
        ASSERT_EQ(luaL_dostring(L, szChunk.c_str()), 0) << lua_tostring(L, -1);
        // The padding holds no zeros, so an end found here was supplied with the text. For "abc"
        // that means a zero byte to complete 0x0063 and then a whole zero unit.
        EXPECT_TRUE(oRecorder.m_bEnded) << c.szLiteral;
        EXPECT_EQ(oRecorder.m_aUnits, c.aUnits) << c.szLiteral;
    }
    // The state is closed while oRecorder still exists, as the global `w` refers to it until then.
    lua_close(L);
}

}  // namespace
