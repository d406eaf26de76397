// What reaches a label's text from scripts: the same characters through each
// entry (UTF-8, GBK, UTF-16 and rich runs), empty texts that keep the old
// one, long texts cut before the character that crosses the limit, numbers
// kept in the parameters' bits, a typewriter without an event, and the
// colour of the next text against the colour of the current one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "LabelStage.h"

namespace xtest {
namespace {

using LabelEntries = LabelStage;

const std::u16string kWanted = u"点击a";

std::string Utf16Bytes(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

TEST_F(LabelEntries, EveryEntryGivesTheSameCharacters) {
    SetBytes("utf8", u8"点击a");
    SetBytes("gbk", "点击a");  // narrow literals are GBK
    SetBytes("utf16", Utf16Bytes(kWanted));
    const char* const entries[] = {
        "label:SetText(utf8)",
        "label:setText(utf8)",
        "label:setTextAutoScale(utf8)",
        "label:setTextByGB2132(gbk)",
        "label:setTextByGB2132AutoScale(gbk)",
        "label:setTextByUnicode(utf16)",
        "label:setTextByUnicodeAutoScale(utf16)",
        "label:addBegin() label:addText(utf8, 1, 2, 3) label:addEnd()",
        "label:addBegin() label:addTextByUnicode(utf16, 1, 2, 3) label:addEndAutoScale()",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        run("label:SetText('x')");
        run(entry);
        EXPECT_EQ(Units(), kWanted);
    }
}

TEST_F(LabelEntries, AnEmptyTextKeepsTheCurrentOne) {
    const char* const entries[] = {
        "label:SetText('')",
        "label:setTextAutoScale('')",
        "label:setTextByGB2132('')",
        "label:setTextByGB2132AutoScale('')",
        "label:setTextByUnicode('')",
        "label:setTextByUnicode('\\0\\0')",
        "label:setTextByUnicodeAutoScale('\\0')",
    };
    run("label:SetText('keep')");
    const XRenderString* kept = m_pLabel->m_pRenderString;
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        run(entry);
        EXPECT_EQ(m_pLabel->m_pRenderString, kept);
        EXPECT_EQ(Units(), u"keep");
    }
    m_pLabel->setText(nullptr);
    m_pLabel->setTextByUnicode(nullptr);
    EXPECT_EQ(Units(), u"keep");
}

// 255 bytes end inside a three-byte character unless the ASCII prefix puts
// the boundary there: the text keeps only the whole characters, from a script
// and from a layout alike.
TEST_F(LabelEntries, ALongTextIsCutBeforeTheCharacterThatCrossesTheLimit) {
    for (size_t prefix : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << prefix << " ASCII bytes first");
        std::string text(prefix, 'a');
        for (int i = 0; i < 90; ++i) text += u8"点";
        const std::u16string wanted = std::u16string(prefix, u'a') + std::u16string((255 - prefix) / 3, u'点');
        const std::string cut = "cut to " + std::to_string(prefix + (255 - prefix) / 3 * 3);
        m_log.clear();
        SetBytes("long", text);
        run("label:SetText(long)");
        EXPECT_EQ(Units(), wanted) << "from Lua";
        EXPECT_TRUE(m_log.contains(cut));

        m_log.clear();
        run("label:SetText('x')");
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLElement* element = doc.NewElement("XLabel");
        for (const char* name : {"x", "y"}) element->SetAttribute(name, 0);
        element->SetAttribute("w", 40);
        element->SetAttribute("h", 30);
        element->SetAttribute("text", text.c_str());
        doc.InsertFirstChild(element);
        ASSERT_TRUE(m_pLabel->InitByXml(element));
        EXPECT_EQ(Units(), wanted) << "from a layout";
        EXPECT_TRUE(m_log.contains(cut));
    }
}

TEST_F(LabelEntries, ALayoutWithoutAnElementIsRefusedLoggedAndKeepsTheText) {
    run("label:SetText('keep')");
    EXPECT_FALSE(m_pLabel->InitByXml(nullptr));
    EXPECT_TRUE(m_log.contains("[ERROR]XBaseWindow::InitByXml is Faild!"));
    EXPECT_EQ(Units(), u"keep");
}

// A UTF-16 text from Lua is read within the Lua string's own bytes, however
// long: no zero unit of its own, and an odd last byte taken as half a unit.
TEST_F(LabelEntries, AUtf16TextFromLuaEndsWithinItsBytes) {
    const std::u16string units(300, u'b');
    struct Case {
        std::string bytes;
        std::u16string wanted;
    };
    const Case cases[] = {
        {Utf16Bytes(u"ab"), u"ab"},
        {Utf16Bytes(u"ab") + "c", u"abc"},
        {Utf16Bytes(units), units},
        {Utf16Bytes(u"a") + std::string(2, '\0') + Utf16Bytes(u"b"), u"a"},
    };
    for (const char* entry : {"setTextByUnicode", "setTextByUnicodeAutoScale", "rich"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << entry << ", " << c.bytes.size() << " bytes");
            SetBytes("units", c.bytes);
            const std::string method(entry);
            run(method == "rich" ? "label:addBegin() label:addTextByUnicode(units, 1, 2, 3) label:addEnd()"
                                 : "label:" + method + "(units)");
            EXPECT_EQ(Units(), c.wanted);
        }
    }
}

TEST_F(LabelEntries, NumbersFromLuaKeepTheBitsOfTheirParameters) {
    struct Case {
        const char* chunk;
        float XLabel::*field;  // null: a byte field below
        uint8_t XLabel::*byte;
        float wanted;
    };
    const Case cases[] = {
        {"label:setFontSize(300)", nullptr, &XLabel::m_byFontSize, 44},
        {"label:setSpace(300)", nullptr, &XLabel::m_bySpace, 44},
        {"label:setHorizontalAlignment(258)", nullptr, &XLabel::m_byHAlign, 2},
        {"label:setVerticalAlignment(256.9)", nullptr, &XLabel::m_byVAlign, 0},
        {"label:setTextColor(300, 511, 256)", &XLabel::m_fR, nullptr, 44},
        {"label:setTextColor(300, 511, 256)", &XLabel::m_fG, nullptr, 255},
        {"label:setTextColor(300, 511, 256)", &XLabel::m_fB, nullptr, 0},
        {"label:SetAddPerSec(266, 65535)", nullptr, &XLabel::m_byAddPerSec, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        run(c.chunk);
        EXPECT_FLOAT_EQ(c.field ? m_pLabel->*c.field : float(m_pLabel->*c.byte), c.wanted);
    }
    EXPECT_EQ(m_pLabel->m_wShowAllDelay, -1) << "the delay is signed";
    run("label:SetAddPerSec(0, 0) label:setFontSize(300) label:SetText('a')");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    EXPECT_FLOAT_EQ(m_pLabel->m_pRenderString->m_fScale, 44.0f / 24.0f);
    run("label:addBegin() label:addText('a', 1, 2, 3) label:addEnd(300, 260)");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    EXPECT_FLOAT_EQ(m_pLabel->m_pRenderString->m_fScale, 44.0f / 24.0f);
    EXPECT_EQ(m_pLabel->m_pRenderString->m_bySpacing, 4);
}

TEST_F(LabelEntries, ATypewriterWithoutADelayRevealsAndNeverRaisesItsEvent) {
    for (int delay : {0, -5}) {
        SCOPED_TRACE(delay);
        run("label:SetAddPerSec(10, " + std::to_string(delay) + ") label:SetText('abc')");
        ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
        EXPECT_EQ(m_pLabel->m_byAdding, 255);
        Draws(3);
        m_pLabel->OnFrame();
        EXPECT_EQ(eval("tostring(label:IsShowAll())"), "false");
        EXPECT_EQ(m_pLabel->m_byAdding, 255) << "not complete yet";
        Draws(6);
        EXPECT_EQ(Shown(), 3);
        for (int i = 0; i < 3; ++i) m_pLabel->OnFrame();
        EXPECT_EQ(m_pLabel->m_byAdding, 0);
        EXPECT_EQ(Hits("all"), 0);
    }
}

// setTextColor waits for the next text; ChangeColor recolours the current one,
// every run of a rich text alike, and is the colour of the next text too.
TEST_F(LabelEntries, ChangeColorRecoloursTheCurrentTextAndSetTextColorTheNext) {
    const eng::Color3B kFirst(10, 20, 30), kRed(255, 0, 0), kBlue(0, 0, 255), kLater(40, 50, 60),
        kChanged(1, 2, 3);
    struct Case {
        const char* make;
        std::vector<eng::Color3B> made;
    };
    const Case cases[] = {
        {"label:setTextColor(10, 20, 30) label:SetText('ab')", {kFirst, kFirst}},
        {"label:addBegin() label:addText('a', 255, 0, 0) label:addText('b', 0, 0, 255) label:addEnd()",
         {kRed, kBlue}},
    };
    run("label:setIsMB(false)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        run(c.make);
        EXPECT_EQ(Colours(), c.made);
        run("label:setTextColor(40, 50, 60)");
        EXPECT_EQ(Colours(), c.made) << "the current text keeps its colour";
        run("label:ChangeColor(1, 2, 3)");
        EXPECT_EQ(Colours(), std::vector<eng::Color3B>(2, kChanged));
        run("label:SetText('c')");
        EXPECT_EQ(Colours(), std::vector<eng::Color3B>(1, kChanged)) << "and so is the next";
        run("label:setTextColor(40, 50, 60) label:SetText('d')");
        EXPECT_EQ(Colours(), std::vector<eng::Color3B>(1, kLater));
    }
}

}  // namespace
}  // namespace xtest
