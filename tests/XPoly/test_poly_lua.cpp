// The polygon driven from a script: its setters with numbers cut to their
// widths, the eleventh vertex refused on standard output, its casts, the
// frame step it does not take, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "XUI/Control/XPoly.h"
#include "XUILua/UILuaStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

// Runs Lua chunks against one polygon and checks the C++ object behind it. The constructor makes
// the polygon in the script as the global p and keeps a pointer to the same object, so a test can
// call a setter from Lua and read the field directly. Run gives an empty string on success, and
// the refusal test collects messages through Error. The tests share that pointer, and the
// destructor cleans the polygon up.
class PolyLua : public UILuaStage {
protected:
    PolyLua() {
        EXPECT_EQ("", Run("p = XPoly:ToPoly(XPoly:Create())"));
        // Stays valid as a cast because p was made by XPoly:Create. If the script failed the
        // pointer may be null, which is why the tests assert on it first.
        m_pPoly = static_cast<XPoly*>(Window("p"));
    }
    ~PolyLua() override {
        if (m_pPoly) m_pPoly->Cleanup();
    }
    XPoly* m_pPoly = nullptr;
};

TEST_F(PolyLua, TheSettersStoreTheirValuesCutToEightBits) {
    ASSERT_NE(m_pPoly, nullptr);
    EXPECT_EQ(m_pPoly->m_byLineWidth, 1);
    EXPECT_EQ(m_pPoly->m_byPolyType, XPoly::TYPE_OUTLINE);
    // Whole numbers keep their low eight bits: 258 becomes 2, 300 becomes 44 and 257 becomes 1.
    // The fraction of 7.9 is dropped, while vertex coordinates keep theirs.
    ASSERT_EQ("", Run("p:SetLineWidth(258) p:SetLineColor(300, 7.9, 0, 128) p:SetPolyType(257) "
                      "p:AddVertice(1.5, -2.25) p:AddVertice(3, 4)"));
    EXPECT_EQ(m_pPoly->m_byLineWidth, 2);
    EXPECT_EQ(m_pPoly->m_stColor, eng::Color4B(44, 7, 0, 128));
    EXPECT_EQ(m_pPoly->m_byPolyType, 1);
    ASSERT_EQ(m_pPoly->m_byVerticeNum, 2);
    EXPECT_EQ(m_pPoly->m_astVertice[0], eng::Vec2(1.5f, -2.25f));
    ASSERT_EQ("", Run("p:CleanVertices()"));
    EXPECT_EQ(m_pPoly->m_byVerticeNum, 0);
    // A window that is no polygon casts to nil and raises no error.
    EXPECT_EQ("", Run("assert(XPoly:ToPoly(XBaseWindow:Create()) == nil)"));
    // Casting to the base and back gives the same object: a vertex added through q is counted in
    // m_pPoly.
    EXPECT_EQ("", Run("q = XPoly:ToPoly(XPoly:ToBaseWindow(p)) q:AddVertice(0, 0)"));
    EXPECT_EQ(m_pPoly->m_byVerticeNum, 1);
}

TEST_F(PolyLua, TheEleventhVertexIsRefusedOnStandardOutput) {
    ASSERT_NE(m_pPoly, nullptr);
    testing::internal::CaptureStdout();
    // Ten additions fill the array, captured apart from the next two so that silence up to the
    // limit can be told from the message beyond it.
    const std::string error = Run("for i = 1, 10 do p:AddVertice(i, i) end");
    const std::string tenth = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const std::string refused = Run("p:AddVertice(99, 99) p:AddVertice(98, 98)");
    const std::string eleventh = testing::internal::GetCapturedStdout();
    // Asserted after both captures have ended, so a failure can't leave standard output
    // redirected.
    ASSERT_EQ(error + refused, "");
    EXPECT_EQ(tenth, "");
    // The line is printed once for each refused vertex, and the script sees no error.
    EXPECT_EQ(eleventh, "The point num reach to top 10!\nThe point num reach to top 10!\n");
    EXPECT_EQ(m_pPoly->m_byVerticeNum, XPoly::kMaxVertices);
    EXPECT_EQ(m_pPoly->m_astVertice[9], eng::Vec2(10, 10)) << "the vertices stay as they were";
}

TEST_F(PolyLua, APolygonTakesNoFrameStepNotEvenForItsChildren) {
    ASSERT_NE(m_pPoly, nullptr);
    ASSERT_EQ("", Run("p:ShowWindow(true) c = XBaseWindow:Create() c:ShowWindow(true) p:AddChild(c) "
                      "c:SetWEFadeInfo(1, 10, 0)"));
    XBaseWindow* child = Window("c");
    ASSERT_NE(child, nullptr);
    // The child has a fade set, so a frame step that reached it would change its count or its
    // state.
    const uint16_t count = child->m_wWEFadeCount;
    const uint8_t state = child->m_byWEFadeState;
    for (int i = 0; i < 3; ++i) m_pPoly->OnFrame();
    EXPECT_EQ(child->m_wWEFadeCount, count);
    EXPECT_EQ(child->m_byWEFadeState, state);
    // Shows that the fade was live: without this step, the unchanged values above would also pass
    // for a child that had nothing to do.
    child->OnFrame();
    EXPECT_TRUE(child->m_wWEFadeCount != count || child->m_byWEFadeState != state) << "the child's own step moves";
}

TEST_F(PolyLua, WrongArgumentsRaiseTheKitsErrors) {
    ASSERT_NE(m_pPoly, nullptr);
    // Too few arguments, too many and a wrong type give the same message. The last entry uses a
    // dot in place of the colon, so nil arrives as self and is refused with another text.
    const LuaRefusal refusals[] = {
        {"p:AddVertice(1)", "error in function 'AddVertice'."},
        {"p:AddVertice('a', 1)", "error in function 'AddVertice'."},
        {"p:SetLineWidth()", "error in function 'SetLineWidth'."},
        {"p:SetLineColor(1, 2, 3)", "error in function 'SetLineColor'."},
        {"p:SetLineColor(1, 2, 3, 4, 5)", "error in function 'SetLineColor'."},
        {"p:SetPolyType(true)", "error in function 'SetPolyType'."},
        {"p:CleanVertices(1)", "error in function 'CleanVertices'."},
        {"XPoly:ToPoly(1)", "error in function 'ToPoly'."},
        {"p.AddVertice(nil, 1, 2)", "invalid 'self' in function 'AddVertice'"},
    };
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    // The refused AddVertice calls stored nothing, not even the one whose second argument was a
    // number.
    EXPECT_EQ(m_pPoly->m_byVerticeNum, 0);
}

}  // namespace
}  // namespace xtest
