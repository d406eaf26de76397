// The background a layout element gives its window: a picture of a sprite
// frame, stretched with AutoScale, or with `rect` a nine-slice frame of the
// window's size; the cap-inset text read by position, within its own bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "LayoutStage.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/XLayoutReader.h"
#include "support/LogCapture.h"

namespace {

using xtest::LogCapture;

const char* const kBadRect = "[WARNING]XLayoutReader::ReadRect [";

// The text in a heap block of exactly its bytes and terminator, so that a
// read past the end is caught by the address sanitizer.
bool ReadRectExactly(const std::string& text, eng::Rect& rect) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return XLayoutReader::ReadRect(copy.get(), rect);
}

TEST(LayoutRect, FourNumbersAreReadByPosition) {
    struct Case {
        const char* text;
        eng::Rect rect;
    };
    const Case cases[] = {
        {"{{10, {20, {30, {40}}", {10, 20, 30, 40}},
        {"  -5,ab+6,ab 7,ab8", {-5, 6, 7, 8}},         // two characters lead, two follow each comma
        {"{{1, {2, {3, {1234567}}", {1, 2, 3, 1234567}},  // seven digits
        {"{{1, {2, {3, {      12}", {1, 2, 3, 12}},     // the fourth runs over eight characters
        {"{{1, {2, {3, {       12}", {1, 2, 3, 1}},     // and no further
        {"{{1}}, {2}}, {3}}, {4}}", {1, 2, 3, 4}},       // a number ends at its first non-digit
    };
    for (const Case& c : cases) {
        eng::Rect rect(-1, -1, -1, -1);
        LogCapture log;
        ASSERT_TRUE(ReadRectExactly(c.text, rect)) << c.text;
        EXPECT_EQ(rect.origin.x, c.rect.origin.x) << c.text;
        EXPECT_EQ(rect.origin.y, c.rect.origin.y) << c.text;
        EXPECT_EQ(rect.size.width, c.rect.size.width) << c.text;
        EXPECT_EQ(rect.size.height, c.rect.size.height) << c.text;
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

TEST(LayoutRect, ATextThatHoldsNoFourNumbersIsNoRect) {
    const char* const cases[] = {
        "",                           // too short
        "{",
        "{{",
        "{{1",                        // under three commas
        "{{1, {2",
        "{{1, {2, {3",
        "{{1, {2, {3,",               // the fourth would start past the end
        "{{1, {2, {3, {",
        "{{12345678, {2, {3, {4}}",   // eight digits
        "{{1, {2, {3, {12345678}}",
        "{{a, {b, {c, {d}}",          // no digits
        "{{1, {2, {x, {4}}",
        "{{1, {2, {3, {}}",
        "{{-, {2, {3, {4}}",
    };
    for (const char* text : cases) {
        eng::Rect rect(1, 2, 3, 4);
        LogCapture log;
        EXPECT_FALSE(ReadRectExactly(text, rect)) << text;
        EXPECT_EQ(rect.origin.x, 1) << "untouched: " << text;
        EXPECT_EQ(rect.size.height, 4) << "untouched: " << text;
        EXPECT_TRUE(log.contains(kBadRect + std::string(text) + "]")) << text;
    }
    eng::Rect rect;
    EXPECT_FALSE(XLayoutReader::ReadRect(nullptr, rect));
}

class LayoutBackground : public xtest::LayoutStage {
protected:
    // One plain window of 100 x `h` with the attributes given in a panel (the
    // buttons flip their own pictures instead); the window.
    XBaseWindow* Window(const std::string& attributes, int h = 40) {
        const std::string xml = "<layout><ui type=\"XPanel\" x=\"0\" y=\"0\" w=\"800\" h=\"480\">"
                                "<XBaseWindow x=\"0\" y=\"0\" w=\"100\" h=\"" +
                                std::to_string(h) + "\" " + attributes + "/></ui></layout>";
        EXPECT_TRUE(Load(xml)) << attributes;
        return Made(Made().size() - 1);
    }
    std::string Bg(const char* frame) const { return "bg=\"" + FrameName(frame) + "\""; }
};

TEST_F(LayoutBackground, APictureKeepsTheWindowsSizeAndAutoScaleStretchesIt) {
    struct Case {
        const char* autoScale;
        float sx, sy;
    };
    const Case cases[] = {{"", 1, 1}, {"AutoScale=\"0\"", 1, 1}, {"AutoScale=\"1\"", 6.25f, 5}, {"AutoScale=\"7\"", 6.25f, 5},
                          {"AutoScale=\"yes\"", 1, 1}};
    for (const Case& c : cases) {
        XBaseWindow* window = Window(Bg("icon") + " " + c.autoScale);  // the icon is 16 x 8
        ASSERT_NE(window->m_pBgSprite, nullptr) << c.autoScale;
        EXPECT_EQ(window->m_pBgScale9, nullptr);
        EXPECT_EQ(window->m_pBgSprite->getContentSize(), eng::Size(16, 8));
        EXPECT_EQ(window->m_pBgSprite->getAnchorPoint(), eng::Vec2(0, 0));
        EXPECT_EQ(window->m_fW, 100) << c.autoScale;
        EXPECT_EQ(window->m_fH, 40) << c.autoScale;
        EXPECT_FLOAT_EQ(window->m_fSprScaleX, c.sx) << c.autoScale;
        EXPECT_FLOAT_EQ(window->m_fSprScaleY, c.sy) << c.autoScale;
    }
}

TEST_F(LayoutBackground, AMissingFrameIsLoggedAndTheWindowStillReads) {
    LogCapture log;
    XBaseWindow* picture = Window("bg=\"no-such-frame\"");
    EXPECT_EQ(picture->m_pBgSprite, nullptr);
    EXPECT_TRUE(log.contains("[ERROR]XBaseWindow::InitByXml create bg is faild, img is[no-such-frame]!"));
    XBaseWindow* frame = Window("bg=\"no-such-frame\" rect=\"{{1, {1, {1, {1}}\"");
    EXPECT_EQ(frame->m_pBgScale9, nullptr);
    EXPECT_TRUE(log.contains("[ERROR]XBaseWindow::InitByXml create scale9 is faild, img is[no-such-frame]!"));
    EXPECT_EQ(XUIManger::m_nPanelNum, 1);
}

TEST_F(LayoutBackground, ARectMakesANineSliceOfTheWindowsSize) {
    XBaseWindow* window = Window(Bg("grid") + " rect=\"{{10, {10, {10, {10}}\"", 50);
    XScale9Sprite* frame = window->m_pBgScale9;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(window->m_pBgSprite, nullptr) << "no picture beside the frame";
    EXPECT_EQ(frame->GetCapInsets().origin, eng::Vec2(10, 10));
    EXPECT_EQ(frame->GetCapInsets().size, eng::Size(10, 10));
    frame->visit();  // lays the pieces out for the size given
    const XSprite* topRight = static_cast<XSprite*>(frame->GetBatch()->getChildByTag(2));
    const XSprite* centre = static_cast<XSprite*>(frame->GetBatch()->getChildByTag(4));
    ASSERT_NE(topRight, nullptr);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(topRight->getPosition(), eng::Vec2(90, 40)) << "a frame of 100 x 50";
    EXPECT_FLOAT_EQ(centre->getScaleX(), 8.0f);
    EXPECT_FLOAT_EQ(centre->getScaleY(), 3.0f);
}

TEST_F(LayoutBackground, ARectThatCannotBeReadLeavesAPlainPicture) {
    const char* const cases[] = {"{{", "{{10, {10, {10}}", "{{10, {10, {10, {12345678}}", "{{a, {b, {c, {d}}"};
    for (const char* text : cases) {
        LogCapture log;
        XBaseWindow* window = Window(Bg("grid") + " rect=\"" + text + "\"");
        EXPECT_EQ(window->m_pBgScale9, nullptr) << text;
        ASSERT_NE(window->m_pBgSprite, nullptr) << text;
        EXPECT_EQ(window->m_pBgSprite->getContentSize(), eng::Size(30, 30));
        EXPECT_TRUE(log.contains(kBadRect + std::string(text) + "]")) << text;
    }
    XBaseWindow* empty = Window(Bg("grid") + " rect=\"\"");
    EXPECT_NE(empty->m_pBgSprite, nullptr) << "an empty rect is none";
}

TEST_F(LayoutBackground, FlipsReachThePicture) {
    XBaseWindow* both = Window(Bg("icon") + " FlipX=\"true\" FlipY=\"1\"");
    ASSERT_NE(both->m_pBgSprite, nullptr);
    EXPECT_TRUE(both->m_pBgSprite->isFlipX());
    EXPECT_TRUE(both->m_pBgSprite->isFlipY());
    XBaseWindow* none = Window(Bg("icon") + " FlipX=\"false\" FlipY=\"maybe\"");
    ASSERT_NE(none->m_pBgSprite, nullptr);
    EXPECT_FALSE(none->m_pBgSprite->isFlipX());
    EXPECT_FALSE(none->m_pBgSprite->isFlipY());
}

}  // namespace
