// The Lua class MaskWord: texts as strings of UTF-16 units that end at the
// string's end, the masked text with its zero unit, and the argument errors.
#include <gtest/gtest.h>

#include <string>

#include "Game/MaskWord.h"
#include "Game/MaskWordLua.h"
#include "XWordsWriter.h"
#include "engine/FileTestRoots.h"
#include "support/LuaChunks.h"

namespace {

class MaskWordLua : public ::testing::Test {
protected:
    void SetUp() override {
        tolua_MaskWord_open(m_oLua.state());
        const std::string list = m_oRoots.writeDisk("words.lst", xwords::buildList({u"ab"}));
        ASSERT_EQ("", m_oLua.Run("MaskWord:InitMaskWord('" + list + "')"));
        ASSERT_EQ(1, MaskWord::pMaskWordBeginKey[225]);
    }
    void TearDown() override { MaskWord::ReleaseMaskWord(); }

    xtest::FileTestRoots m_oRoots;
    xtest::LuaChunks m_oLua;
};

// The bytes of UTF-16LE units.
std::string Wide(const std::u16string& units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

TEST_F(MaskWordLua, TextsEndAtTheStringsEnd) {
    struct Case {
        const char* bytes;  // a Lua expression
        std::string masked;
        const char* check;
    } cases[] = {
        {"string.char(120,0,97,0,98,0)", Wide(u"x**") + '\0' + '\0', "255"},
        {"string.char(120,0,97,0,98,0,0,0)", Wide(u"x**") + '\0' + '\0', "255"},
        // The last unit is cut short: the b is no whole unit.
        {"string.char(120,0,97,0,98)", Wide(u"xa") + '\0' + '\0', "0"},
        // A zero unit ends the text before the string does.
        {"string.char(120,0,0,0,97,0,98,0)", Wide(u"x") + '\0' + '\0', "0"},
        {"''", std::string(2, '\0'), "0"},
        {"nil", std::string(2, '\0'), "0"},  // tolua++ lets nil pass as a string
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.masked, m_oLua.Result(std::string("return MaskWord:CheckMaskWord(") + c.bytes + ")")) << c.bytes;
        EXPECT_EQ(c.check, m_oLua.Result(std::string("return tostring(MaskWord:OnlyCheck(") + c.bytes + "))"))
            << c.bytes;
    }
}

TEST_F(MaskWordLua, WrongCallsRaiseTheBindingError) {
    struct Case {
        const char* chunk;
        const char* text;
    } cases[] = {
        {"MaskWord:InitMaskWord()", "error in function 'InitMaskWord'."},
        {"MaskWord.InitMaskWord('x')", "error in function 'InitMaskWord'."},
        {"MaskWord:CheckMaskWord({})", "error in function 'CheckMaskWord'."},
        {"MaskWord:CheckMaskWord('ab', 1)", "error in function 'CheckMaskWord'."},
        {"MaskWord:OnlyCheck(true)", "error in function 'OnlyCheck'."},
    };
    for (const Case& c : cases) {
        const std::string text = m_oLua.Run(c.chunk);
        EXPECT_NE(std::string::npos, text.find(c.text)) << c.chunk << " -> " << text;
    }
}

}  // namespace
