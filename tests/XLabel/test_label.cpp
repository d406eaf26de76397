// Labels driven through their Lua functions and their XML: the typewriter and
// its one event, offsets only where the text fits, the cut of long texts and
// UTF-16 texts from Lua without an end.
#include <gtest/gtest.h>

#include <string>

#include <tinyxml2.h>

#include "LabelStage.h"
#include "support/LuaRefusal.h"

namespace xtest {
namespace {

using Label = LabelStage;

// Draws reveal the characters and OnFrame raises the event, so the test steps the two apart. At 10
// a second a character comes every three draws: the first shows at once, three draws still show 1,
// and nine in all show 3.
TEST_F(Label, ATypewriterRevealsEveryThreeDrawsAndRaisesItsEventOnce) {
    run("label:SetAddPerSec(10, 1) label:SetText('abc')");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    EXPECT_EQ(Shown(), 1);
    Draws(3);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(eval("tostring(label:IsShowAll())"), "false");
    Draws(6);
    EXPECT_EQ(Shown(), 3);
    // All three characters are out, yet the event waits for the next OnFrame; drawing alone does
    // not raise it.
    EXPECT_EQ(Hits("all"), 0);
    m_pLabel->OnFrame();
    EXPECT_EQ(Hits("all"), 1);
    m_pLabel->OnFrame();
    run("label:SetText('de')");
    Draws(20);
    m_pLabel->OnFrame();
    EXPECT_EQ(Hits("all"), 1);  // the delay was used up
    EXPECT_EQ(eval("tostring(label:IsShowAll())"), "true");
}

TEST_F(Label, ASpeedAboveThirtyRevealsACharacterPerDraw) {
    run("label:SetAddPerSec(31, 0) label:SetText('abcd')");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    // Above thirty a second the draws per character stay at 1 and do not fall to 0.
    EXPECT_EQ(m_pLabel->m_pRenderString->m_dwFramesPerChar, 1u);
    Draws(2);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(Label, AHiddenLabelStandsStillAndShowAllNeedsASpeed) {
    run("label:SetAddPerSec(10, 1) label:SetText('abc') label:ShowWindow(false)");
    // Nine draws complete the same text on a visible label, so a count still at 1 shows that
    // hiding stops the reveal.
    Draws(9);
    m_pLabel->OnFrame();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Hits("all"), 0);
    run("label:ShowAll()");
    EXPECT_EQ(eval("tostring(label:IsShowAll())"), "true");
    run("label:SetAddPerSec(0, 0) label:SetText('abcd')");
    // The count is set back by hand so that ShowAll has something to complete; with a speed of 0
    // it must leave the 2 alone.
    m_pLabel->m_pRenderString->m_wShowCount = 2;
    run("label:ShowAll()");
    EXPECT_EQ(Shown(), 2);
}

TEST_F(Label, ARichTextRevealsWithoutTheEvent) {
    run("label:SetAddPerSec(10, 1) label:addBegin() label:addText('ab', 255, 0, 0) label:addText('c', 0, 255, 0)"
        " label:addEnd()");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    // A plain text made at this speed has 255 here until its reveal is over. A rich text has 0
    // from the start, and the OnFrame below raises nothing although a delay was set.
    EXPECT_EQ(m_pLabel->m_byAdding, 0);
    Draws(12);
    m_pLabel->OnFrame();
    EXPECT_EQ(Hits("all"), 0);
    EXPECT_EQ(eval("tostring(label:IsShowAll())"), "true");
}

TEST_F(Label, OffsetsFollowTheAlignmentOnlyWhereTheTextFits) {
    run("label:SetText('ab')");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    uint16_t tw = 0, th = 0;
    m_pLabel->m_pRenderString->GetSize(tw, th);
    // These must equal the label's own size, since the expected offsets come from them. y grows
    // upwards, so vertical alignment 0 is the top: a text 20 high would get y = 30 - 20 = 10. An
    // alignment of 7 gives 0.
    const float w = 40, h = 30;
    const struct {
        int ha, va;
        float x, y;
    } cases[] = {{0, 0, 0, h - th}, {1, 1, (w - tw) / 2, (h - th) / 2}, {2, 2, w - tw, 0}, {7, 7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ha);
        run("label:setHorizontalAlignment(" + std::to_string(c.ha) + ") label:setVerticalAlignment(" +
            std::to_string(c.va) + ")");
        EXPECT_FLOAT_EQ(m_pLabel->m_fTextX, c.x);
        EXPECT_FLOAT_EQ(m_pLabel->m_fTextY, c.y);
    }
    // Right alignment would put x at 1 - tw, below zero for this text; where the text does not
    // fit, both offsets become 0 instead.
    m_pLabel->SetSize(1, 1);
    run("label:setHorizontalAlignment(2) label:setVerticalAlignment(0)");
    EXPECT_FLOAT_EQ(m_pLabel->m_fTextX, 0);
    EXPECT_FLOAT_EQ(m_pLabel->m_fTextY, 0);
    run("label:setTextAutoScale('abcd')");
    m_pLabel->m_pRenderString->GetSize(tw, th);
    EXPECT_FLOAT_EQ(m_pLabel->m_fW, tw);
    EXPECT_FLOAT_EQ(m_pLabel->m_fH, th);
}

TEST_F(Label, LongAndUnendedTextsStayWithinTheirBytes) {
    // 86 three-byte characters: 258 bytes, cut to 85 whole ones.
    std::string text;
    for (int i = 0; i < 86; ++i) text += "\xe7\x82\xb9";
    m_pLabel->setText(text.c_str());
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    EXPECT_EQ(m_pLabel->m_pRenderString->m_wLength, 85);
    EXPECT_TRUE(m_log.contains("cut"));
    // Three bytes: one unit and half of another, no end.
    run("label:setTextByUnicode('a\\0b')");
    // The odd last byte counts as a unit of its own, so the length is 2 and not 1.
    EXPECT_EQ(m_pLabel->m_pRenderString->m_wLength, 2);
}

TEST_F(Label, ChangeColorRecoloursTheTextAndSetTextColorWaits) {
    run("label:SetText('a') label:setTextColor(10, 20, 30)");
    // Colour components are floats on the scale 0 to 255, not 0 to 1.
    EXPECT_FLOAT_EQ(m_pLabel->m_fR, 10);
    run("label:ChangeColor(1, 2, 3)");
    EXPECT_FLOAT_EQ(m_pLabel->m_fB, 3);
}

TEST_F(Label, TheXmlAttributesKeepEightBitsAndMakeTheText) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<XLabel x=\"0\" y=\"0\" w=\"100\" h=\"40\" size=\"300\" ha=\"0\" va=\"2\" mb=\"false\""
                        " color=\"4278255360\" text=\"ab\"/>"),
              tinyxml2::XML_SUCCESS);
    XLabel* label = static_cast<XLabel*>(XLabel::Create());
    ASSERT_TRUE(label->InitByXml(doc.FirstChildElement()));
    // Only the low eight bits of the size are kept: 300 - 256 = 44.
    EXPECT_EQ(label->m_byFontSize, 44);
    EXPECT_EQ(label->m_byHAlign, 0);
    EXPECT_EQ(label->m_byVAlign, 2);
    EXPECT_FALSE(label->m_bMB);
    // 4278255360 is 0xFF00FF00, so the green byte is 255 and the red byte 0.
    EXPECT_FLOAT_EQ(label->m_fG, 255);
    EXPECT_FLOAT_EQ(label->m_fR, 0);
    EXPECT_NE(label->m_pRenderString, nullptr);
    label->Cleanup();
}

TEST_F(Label, AddEndTakesItsDefaultsAndWrongArgumentsAreRefused) {
    run("label:addBegin() label:addText('ab', 1, 2, 3) label:addEndAutoScale()");
    ASSERT_NE(m_pLabel->m_pRenderString, nullptr);
    const LuaRefusal refusals[] = {
        {"label:addEnd('x')", "error in function 'addEnd'."},
        {"label:SetAddPerSec(1)", "error in function 'SetAddPerSec'."},
        {"label:setTextByUnicode(1, 2)", "error in function 'setTextByUnicode'."},
    };
    ExpectRefused(refusals, [this](const char* chunk) {
        const int top = lua_gettop(L);
        std::string text;
        if (luaL_dostring(L, chunk) != 0) text = lua_tostring(L, -1);
        lua_settop(L, top);
        // Lua puts the quoted chunk and its line before the message. Looking for the closing "]:"
        // first keeps colons inside the chunk out of the search, and the ": " after it ends the
        // line number.
        const size_t place = text.find("]:");
        const size_t start = place == std::string::npos ? place : text.find(": ", place);
        return start == std::string::npos ? text : text.substr(start + 2);
    });
}

TEST_F(Label, ATouchIsNeverTaken) {
    eng::Touch touch;
    AtUI(touch, 5, 5);
    // The handler is called directly, so the 0 is the label's own answer.
    EXPECT_EQ(m_pLabel->ccTouchBegan(&touch, nullptr), 0);
}

}  // namespace
}  // namespace xtest
