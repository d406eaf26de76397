// Rich text: coloured runs into the 512-unit buffer, one colour per unit.
#include <gtest/gtest.h>

#include <string>

#include "XFont/RenderStringStage.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

using RenderStringRich = RenderStringStage;

// Feeds coloured runs through AddBegin, AddText and AddEnd and checks the string that comes out.
// AddBegin empties the buffer, AddText appends a run with its colour, and AddEnd builds from what
// has been gathered without emptying it. A run that does not fit is dropped whole with this
// warning.
const char* kTooLong = "[Warning]renderstring is too long...";

TEST_F(RenderStringRich, EachGlyphTakesTheColourOfItsRun) {
    EXPECT_EQ(fonts().AddBegin(), 1);
    EXPECT_EQ(fonts().AddText(Bytes(u"AB"), 255, 0, 0), 0);
    // Null and empty runs add no units and leave no trace of their colour.
    EXPECT_EQ(fonts().AddText(nullptr, 1, 2, 3), 0);
    EXPECT_EQ(fonts().AddText(Bytes(u""), 1, 2, 3), 0);
    EXPECT_EQ(fonts().AddText(Bytes(u" C"), 0, 0, 255), 0);
    XRenderString* string = Keep(fonts().AddEnd(24, 0));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_wLength, 4);
    const std::vector<XSprite*> sprites = Sprites(*string);
    // The space is a unit without a sprite, so C is unit 3 but sprite 2. Its blue shows that
    // colours are looked up by unit and not by sprite.
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(sprites[1]->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(sprites[2]->getColor(), eng::Color3B(0, 0, 255));
}

TEST_F(RenderStringRich, ARunPastTheBufferIsRefusedAndOneThatFillsItStays) {
    struct Case {
        size_t first, second;
        uint16_t built;
        bool warned;
    } const cases[] = {{300, 300, 300, true}, {212, 300, 512, false}, {512, 0, 512, false}, {0, 513, 0, true}};
    for (const Case& c : cases) {
        LogCapture log;
        fonts().AddBegin();
        fonts().AddText(Bytes(std::u16string(c.first, u'A')), 255, 0, 0);
        fonts().AddText(Bytes(std::u16string(c.second, u'B')), 0, 255, 0);
        EXPECT_EQ(log.contains(kTooLong), c.warned) << c.first << " + " << c.second;
        XRenderString* string = Keep(fonts().AddEnd(24, 0));
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(string->m_wLength, c.built);
        const std::vector<XSprite*> sprites = Sprites(*string);
        ASSERT_EQ(sprites.size(), c.built);
        if (c.second && !c.warned) {
            EXPECT_EQ(sprites.back()->getColor(), eng::Color3B(0, 255, 0));
        }
        // Also keeps front() away from the empty vector of the last case.
        if (c.first) {
            EXPECT_EQ(sprites.front()->getColor(), eng::Color3B(255, 0, 0));
        }
        // A full buffer refuses every later run.
        log.clear();
        fonts().AddText(Bytes(u"C"), 0, 0, 255);
        // A refused run closes the buffer as well: after 300 + 300 even a single unit is turned
        // away, though 212 places were left.
        EXPECT_EQ(log.contains(kTooLong), c.built == 512 || c.warned);
    }
}

TEST_F(RenderStringRich, TheFormatAndOutlineColourHoldForLaterBuilds) {
    fonts().SetFormat(0, false, true);
    fonts().SetMBColor(1, 2, 3);
    fonts().AddBegin();
    fonts().AddText(Bytes(u"A"), 9, 9, 9);
    XRenderString* first = Keep(fonts().AddEnd(24, 0));
    // No AddBegin in between: the same text is built again, at half the scale and with another
    // spacing.
    XRenderString* second = Keep(fonts().AddEnd(12, 2));
    ASSERT_TRUE(first && second);
    for (XRenderString* string : {first, second}) {
        const std::vector<XSprite*> sprites = Sprites(*string);
        // Four outline copies and the face, so index 4 is the sprite in the run's colour.
        ASSERT_EQ(sprites.size(), 5u);
        EXPECT_EQ(sprites[0]->getColor(), eng::Color3B(1, 2, 3));
        EXPECT_EQ(sprites[4]->getColor(), eng::Color3B(9, 9, 9));
    }
    EXPECT_EQ(second->m_bySpacing, 2);
    EXPECT_FLOAT_EQ(second->m_fScale, 0.5f);
}

}  // namespace
}  // namespace xtest
