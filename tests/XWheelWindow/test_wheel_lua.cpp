// The wheel from a script on the real host: its casts, the setters it has,
// and the argument errors.
#include <gtest/gtest.h>

#include "XUI/Control/XWheelWindow.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Calls a wheel's Lua methods and then reads the C++ object behind the script's "w" to see what
// was stored. The constructor creates the wheel in Lua and keeps a plain pointer to it, which the
// tests check for null before use. The destructor cleans the wheel up through that same pointer,
// so a script here must not clean up "w" itself.
class WheelLua : public UILuaStage {
protected:
    WheelLua() {
        EXPECT_EQ("", Run("w = XWheelWindow:ToWheelWindow(XWheelWindow:Create())"));
        m_pWheel = static_cast<XWheelWindow*>(Window("w"));
    }
    ~WheelLua() override {
        if (m_pWheel) m_pWheel->Cleanup();
    }
    XWheelWindow* m_pWheel = nullptr;
};

TEST_F(WheelLua, TheSettersStoreWhatTheyAreGiven) {
    ASSERT_NE(m_pWheel, nullptr);
    ASSERT_EQ("", Run("w:SetRadius(12.5) w:SetWheelInfo(3, 4, 20) w:StartWheel(true)"));
    EXPECT_EQ(m_pWheel->m_fRadius, 12.5f);
    // Three full turns and four steps of 36 degrees make 1080 + 144 = 1224 degrees; the third
    // argument is stored as the step.
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 3 * 360 + 4 * 36);
    EXPECT_EQ(m_pWheel->m_byStep, 20);
    EXPECT_EQ(m_pWheel->m_byIsWheel, 1);
    ASSERT_EQ("", Run("w:StartWheel(false)"));
    EXPECT_EQ(m_pWheel->m_byIsWheel, 0);
    ASSERT_EQ("", Run("w:SetPointAngle(33.5)"));
    EXPECT_EQ(m_pWheel->m_fPointAngle, 33.5f);
    // Setting the pointer's angle also drops the 1224 degrees that were still to turn.
    EXPECT_EQ(m_pWheel->m_nDegreesLeft, 0);
    // A window of another class gives nil and no error, whereas a plain number, as in the next
    // test, raises one.
    EXPECT_EQ("", Run("assert(XWheelWindow:ToWheelWindow(XBaseWindow:Create()) == nil)"));
    // Casting to the base and back yields the same wheel, so the radius set through v shows up in
    // m_pWheel.
    EXPECT_EQ("", Run("v = XWheelWindow:ToWheelWindow(XWheelWindow:ToBaseWindow(w)) v:SetRadius(2)"));
    EXPECT_EQ(m_pWheel->m_fRadius, 2.0f);
}

TEST_F(WheelLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pWheel, nullptr);
    const LuaRefusal refusals[] = {
        {"w:SetRadius()", "error in function 'SetRadius'."},
        {"w:SetPointAngle('a')", "error in function 'SetPointAngle'."},
        {"w:SetPointImg(1, 2)", "error in function 'SetPointImg'."},
        {"w:SetPointImgByFrame()", "error in function 'SetPointImgByFrame'."},
        {"w:SetPointAnchorPoint(1)", "error in function 'SetPointAnchorPoint'."},
        {"w:SetWheelInfo(1, 2)", "error in function 'SetWheelInfo'."},
        {"w:StartWheel(1)", "error in function 'StartWheel'."},
        {"XWheelWindow:ToWheelWindow(1)", "error in function 'ToWheelWindow'."},
        {"w.StartWheel(nil, true)", "invalid 'self' in function 'StartWheel'"},
    };
    // StartWheel takes a boolean, so even 1 is refused, and the flag checked below shows that it
    // was not stored first.
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    EXPECT_EQ(m_pWheel->m_byIsWheel, 0);
}

}  // namespace
}  // namespace xtest
