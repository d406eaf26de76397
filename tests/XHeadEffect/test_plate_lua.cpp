// The plate's Lua functions: each forwards to its operation, a UTF-16 name
// from Lua is read within the string's bytes, and wrong arguments raise the
// kit's errors.
#include <gtest/gtest.h>

#include <string>

#include <tolua++.h>

#include "XHeadEffect/PlateStage.h"
#include "support/LuaRefusal.h"
#include "support/PlateName.h"
#include "support/RenderText.h"

namespace xtest {
namespace {

// The plate is published as the Lua global "plate", so a chunk in a test calls its bound methods
// just as a script would. L and the icon and title paths come from PlateStage.
class PlateLua : public PlateStage {
protected:
    // A null plate is let through here, because a fatal gtest assertion cannot be used in a
    // constructor; the tests assert on m_pPlate themselves.
    PlateLua() {
        m_pPlate = Plate();
        tolua_pushusertype(L, m_pPlate, "XHeadEffect");
        lua_setglobal(L, "plate");
    }
    // Runs the chunk and gives its error text; an empty string means that it ran to its end.
    std::string Error(const std::string& chunk) { return LuaError(L, chunk); }
    XHeadEffect* m_pPlate = nullptr;
};

TEST_F(PlateLua, EveryMethodForwardsToItsOperation) {
    ASSERT_NE(m_pPlate, nullptr);
    // The colour arguments show the narrowing to a byte: 300 becomes 300 - 256 = 44, 7.9 loses its
    // fraction and becomes 7, and -1 becomes 0. Level 263 becomes 263 - 256 = 7 in the same way.
    ASSERT_EQ("", Error("plate:SetSize(160, 90.5) plate:setNameColor(300, 7.9, -1) plate:setRoleName('Hero') "
                        "plate:setGuildColor(1, 2, 3) plate:setRoleGuild('Guild') plate:setVipColor(4, 5, 6) "
                        "plate:setVipResPath('" + m_szIcon + "') plate:setVipLevel(263) "
                        "plate:setTitle('" + m_szTitle + "') plate:setPKTitle('" + m_szPK + "')"));
    EXPECT_EQ(m_pPlate->m_fW, 160.0f);
    EXPECT_EQ(m_pPlate->m_fH, 90.5f);
    EXPECT_EQ(PlateName(m_pPlate), "Hero");
    EXPECT_EQ((std::vector<float>{m_pPlate->m_pNameLabel->m_fR, m_pPlate->m_pNameLabel->m_fG,
                                  m_pPlate->m_pNameLabel->m_fB}),
              (std::vector<float>{44, 7, 0}));
    EXPECT_EQ(RenderText(m_pPlate->m_pGuildLabel->m_pRenderString), "Guild");
    EXPECT_EQ(m_pPlate->m_pGuildLabel->m_fB, 3.0f);
    ASSERT_NE(m_pPlate->m_pVipLabel, nullptr);
    EXPECT_EQ(RenderText(m_pPlate->m_pVipLabel->m_pRenderString), "7") << "the level is 8-bit";
    EXPECT_EQ(m_pPlate->m_pVipLabel->m_fG, 5.0f);
    ASSERT_NE(m_pPlate->m_pVipWnd, nullptr);
    ASSERT_NE(m_pPlate->m_pTitleWnd, nullptr);
    ASSERT_NE(m_pPlate->m_pPKTitleWnd, nullptr);
    // Icon, level, a gap of 10 and the name form one row centred in the width of 160. Half of what
    // is left over gives the row's left edge, and the name starts after the icon, the level and
    // the gap.
    EXPECT_EQ(m_pPlate->m_pNameLabel->m_fX, (160 - (kIconW + m_pPlate->m_pVipLabel->m_fW + 10 +
                                                    m_pPlate->m_pNameLabel->m_fW)) / 2 +
                                                kIconW + m_pPlate->m_pVipLabel->m_fW + 10);
    ASSERT_EQ("", Error("plate:ClearPKTitle()"));
    EXPECT_EQ(m_pPlate->m_pPKTitleWnd, nullptr);
}

TEST_F(PlateLua, AUnicodeNameIsReadWithinTheLuaString) {
    ASSERT_NE(m_pPlate, nullptr);
    struct Case {
        const char* chunk;
        const char* name;
    };
    // The doubled backslash leaves the escape to Lua; a real zero byte would end the C++ chunk
    // early. Units are two bytes, low byte first, so 'x\0y\0z' has five bytes and its z gets a
    // zero high byte.
    const Case cases[] = {
        {"plate:SetRoleNameByUnicode('h\\0i\\0')", "hi"},      // whole units, no zero unit
        {"plate:SetRoleNameByUnicode('x\\0y\\0z')", "xyz"},    // an odd last byte is padded
        {"plate:SetRoleNameByUnicode('p\\0\\0\\0q\\0')", "p"},  // up to a zero unit
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", Error(c.chunk)) << c.chunk;
        EXPECT_EQ(PlateName(m_pPlate), c.name) << c.chunk;
    }
}

TEST_F(PlateLua, WrongArgumentsRaiseTheKitsErrors) {
    // Too few arguments, too many, wrong types and a wrong self are all covered.
    const LuaRefusal refusals[] = {
        {"plate:SetSize(1)", "error in function 'SetSize'."},
        {"plate:setRoleName()", "error in function 'setRoleName'."},
        {"plate:setRoleGuild({})", "error in function 'setRoleGuild'."},
        {"plate:setGuildColor(1, 2)", "error in function 'setGuildColor'."},
        {"plate:SetRoleNameByUnicode(1, 2)", "error in function 'SetRoleNameByUnicode'."},
        {"plate:setNameColor('r', 2, 3)", "error in function 'setNameColor'."},
        {"plate:setVipResPath(true)", "error in function 'setVipResPath'."},
        {"plate:setVipLevel()", "error in function 'setVipLevel'."},
        {"plate:setVipColor(1, 2, 3, 4)", "error in function 'setVipColor'."},
        {"plate:setTitle()", "error in function 'setTitle'."},
        {"plate:setPKTitle(1, 2)", "error in function 'setPKTitle'."},
        {"plate:ClearPKTitle(1)", "error in function 'ClearPKTitle'."},
        {"XHeadEffect.setTitle(plain, 'a.png')", "error in function 'setTitle'."},
    };
    // A plain window serves as the wrong self of the last refusal: it is a valid object, but no
    // XHeadEffect.
    ASSERT_EQ("", Error("plain = XBaseWindow:Create()"));
    ExpectRefused(refusals, [this](const char* chunk) { return Error(chunk); });
    ASSERT_EQ("", Error("plain:Cleanup()"));
    ASSERT_NE(m_pPlate, nullptr);
    // The refused calls had no effect: no title picture and no level label was made.
    EXPECT_EQ(m_pPlate->m_pTitleWnd, nullptr);
    EXPECT_EQ(m_pPlate->m_pVipLabel, nullptr);
}

}  // namespace
}  // namespace xtest
