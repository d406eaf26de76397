// The four number factories: pooled map objects keeping their value, place
// and style, their life on a map and their way back to the pool.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Role/XRole.h"
#include "XMap/XMap.h"
#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "support/NumberGlyphs.h"

namespace {

// Numbers are made through the factories, read through their fields and then handed back by
// Cleanup, by Release or by a map that runs them until they are gone. The free count of the pool
// of type T is shared state, so each test takes it first and compares against it: one fewer while
// a number is out, the same once it is back. The glyph scope has to exist before a factory is
// called, because a set without its sign glyph makes the factory return null.
template <typename T>
uint32_t FreeCount() {
    return XMemPool<T>::GetMemPoolInst()->GetFreeCount();
}

TEST(XNumEffect, EachFactoryHandsOutAPooledNumberWithItsValuePlaceAndStyle) {
    xtest::NumberGlyphsScope glyphs;
    struct Case {
        // Lambdas without captures turn into plain function pointers, which lets factories with
        // different parameters share one table.
        XNumEffect* (*make)();
        int value;
        float x, h;
        uint8_t style, phase;
    };
    // Only the critical numbers shift their x. -77 is 111 pixels wide, so it starts at 500 - 55.5
    // = 444.5; -7 has two glyphs, 74 pixels, and starts at 500 - 37 = 463. The other two keep the
    // x they were given.
    const Case cases[] = {
        {[] { return XNumEffect::Create(-1234, 300, 80); }, -1234, 300, 80, XNumEffect::STYLE_NORMAL, 0},
        {[] { return XNumEffect::CreateSelf(-5, 10, 20); }, -5, 10, 20, XNumEffect::STYLE_SELF, 0},
        // Centred by its width: 3 glyphs of 37 pixels.
        {[] { return XNumEffect::CreateCrit(-77, 500, 60, false); }, -77, 444.5f, 60, XNumEffect::STYLE_CRIT, 255},
        {[] { return XNumEffect::CreateCrit(-7, 500, 60, true); }, -7, 463, 60, XNumEffect::STYLE_SELF_CRIT, 255},
    };
    // Taken once for all cases, so a number that failed to come back would also break the free - 1
    // check of the next case.
    const uint32_t free = FreeCount<XNumEffect>();
    for (const Case& c : cases) {
        XNumEffect* number = c.make();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(FreeCount<XNumEffect>(), free - 1);
        EXPECT_EQ(number->m_nValue, c.value);
        EXPECT_FLOAT_EQ(number->m_fX, c.x);
        EXPECT_FLOAT_EQ(number->m_fY, 0);
        EXPECT_FLOAT_EQ(number->m_fH, c.h);
        EXPECT_EQ(number->m_byStyle, c.style);
        EXPECT_EQ(number->m_byPhase, c.phase);
        EXPECT_EQ(number->m_byAlpha, 240);
        EXPECT_EQ(number->m_byTypeA, 2);
        EXPECT_EQ(number->m_byTypeB, 2);
        number->Cleanup();
        EXPECT_EQ(FreeCount<XNumEffect>(), free);
        number->Cleanup();  // a second clean-up finds it back already
        EXPECT_EQ(FreeCount<XNumEffect>(), free);
    }
}

TEST(XNumEffect, TheGlyphsAreTheSignAndTheDigitsOfTheMagnitude) {
    // Zero still has one digit, hence 2 with the sign. INT_MIN has the magnitude 2147483648, which
    // no int can hold, yet it must count ten digits like INT_MAX.
    const std::pair<int, uint8_t> cases[] = {{0, 2}, {-9, 2}, {10, 3}, {-1234, 5}, {INT_MAX, 11}, {INT_MIN, 11}};
    for (const auto& c : cases) EXPECT_EQ(XNumEffect::GlyphCount(c.first), c.second) << c.first;
}

TEST(XNumEffect, EachGlyphIsTheSetsGlyphOfItsCharacterTheSmallestIntToo) {
    xtest::NumberGlyphsScope glyphs;
    struct Case {
        int value;
        const char* printed;
    };
    const Case cases[] = {{-1234, "1234"}, {0, "0"}, {INT_MAX, "2147483647"}, {INT_MIN, "2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        XNumEffect* number = XNumEffect::Create(c.value, 0, 0);
        ASSERT_NE(number, nullptr);
        const size_t digits = std::strlen(c.printed);
        ASSERT_EQ(number->m_byNumLen, digits + 1);
        EXPECT_EQ(number->m_apNum[0], XNumEffect::m_apNumSprite[0]) << "the sign first";
        // Index 0 of both arrays belongs to the sign, so everything moves up by one: the character
        // '4' is glyph 5 of the set, and digit i of the number sits in place i + 1.
        for (size_t i = 0; i < digits; ++i)
            EXPECT_EQ(number->m_apNum[i + 1], XNumEffect::m_apNumSprite[c.printed[i] - '0' + 1]) << "digit " << i;
        // The place after the last digit must be null, or a short number could show digits left by
        // a longer one in the same pooled object. A number that fills the array has no such place
        // to read.
        if (digits + 1 < XNumGlyphs::kGlyphs) {
            EXPECT_EQ(number->m_apNum[digits + 1], nullptr);
        }
        number->Cleanup();
    }
}

TEST(XNumEffect, AFactoryWhoseSetHasNoSignGlyphGivesNullAndKeepsThePool) {
    struct Case {
        XSprite** set;
        XNumEffect* (*make)();
    };
    const Case cases[] = {
        {XNumEffect::m_apSelfCritNumSprite, [] { return XNumEffect::CreateCrit(-5, 0, 0, true); }},
        {XNumEffect::m_apCritNumSprite, [] { return XNumEffect::CreateCrit(-5, 0, 0, false); }},
        {XNumEffect::m_apNumSprite, [] { return XNumEffect::Create(-5, 0, 0); }},
        {XNumEffect::m_apSelfNumSprite, [] { return XNumEffect::CreateSelf(-5, 0, 0); }},
    };
    for (const Case& c : cases) {
        // Made anew for each case, before the sign is saved and removed. The table can be built
        // earlier because it holds the addresses of the static arrays, not of their sprites.
        xtest::NumberGlyphsScope glyphs;
        XSprite* const sign = c.set[0];
        c.set[0] = nullptr;
        const uint32_t free = FreeCount<XNumEffect>();
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_EQ(FreeCount<XNumEffect>(), free);
        // With the sign back, the same call must succeed, which shows that the missing glyph alone
        // caused the null.
        c.set[0] = sign;
        XNumEffect* number = c.make();
        EXPECT_NE(number, nullptr);
        if (number) number->Cleanup();
    }
    xtest::NumberGlyphsScope glyphs;
    XSupplyNum::m_apNumSprite[0] = nullptr;
    const uint32_t free = FreeCount<XSupplyNum>();
    EXPECT_EQ(XSupplyNum::Create(5, nullptr, 0), nullptr);
    EXPECT_EQ(FreeCount<XSupplyNum>(), free);
}

TEST(XNumEffect, OnAMapANumberRisesFadesAndGoesBackToItsPoolWhenGone) {
    xtest::NumberGlyphsScope glyphs;
    struct Case {
        bool crit;
        int ticks;  // the tick on which it is gone
        float rise;
    };
    // A normal number gains 1.5 on each of 35 ticks, 52.5 in all. A critical one gains 2.5 a tick
    // once it moves, so 20 takes 8 of its 22 ticks.
    const Case cases[] = {{false, 35, 52.5f}, {true, 22, 20.0f}};
    for (const Case& c : cases) {
        const uint32_t free = FreeCount<XNumEffect>();
        XMap map;
        XNumEffect* number = c.crit ? XNumEffect::CreateCrit(-3, 0, 0, false) : XNumEffect::Create(-3, 0, 0);
        ASSERT_NE(number, nullptr);
        ASSERT_TRUE(map.AddMapObj(number));
        // Stops one tick early: the number's fields have to be read while it is still on the map,
        // since the next frame gives it back to the pool.
        for (int tick = 1; tick < c.ticks; ++tick) map.OnFrame();
        ASSERT_EQ(map.m_dwCount, 1u) << "crit " << c.crit;
        EXPECT_GT(number->m_byAlpha, 0);
        // The last step is added by hand: a normal number stands at 51 after 34 ticks, and 51 +
        // 1.5 = 52.5.
        EXPECT_FLOAT_EQ(number->m_fRise + (c.crit ? 2.5f : 1.5f), c.rise);
        map.OnFrame();
        EXPECT_EQ(map.m_dwCount, 0u) << "crit " << c.crit;
        EXPECT_EQ(FreeCount<XNumEffect>(), free);
    }
}

TEST(XNumEffect, ANormalNumberStartsFadingOnItsTwentyFirstTickAtScaleOnePointTwo) {
    xtest::NumberGlyphsScope glyphs;
    XNumEffect* number = XNumEffect::Create(-1, 0, 0);
    ASSERT_NE(number, nullptr);
    for (int tick = 1; tick <= 20; ++tick) number->OnFrame();
    EXPECT_EQ(number->m_byAlpha, 240);
    number->OnFrame();
    // A fading tick takes 16, so 240 lasts 15 ticks from here and runs out on tick 35, the tick on
    // which the map test sees it leave.
    EXPECT_EQ(number->m_byAlpha, 224);
    EXPECT_FLOAT_EQ(number->m_fScale, 1.2f);
    number->Cleanup();
}

TEST(XNumEffect, ACriticalNumberSwellsThreeStepsAndShrinksBackInPlace) {
    xtest::NumberGlyphsScope glyphs;
    XNumEffect* number = XNumEffect::CreateCrit(-1, 0, 0, false);
    ASSERT_NE(number, nullptr);
    // Three steps of 0.2 up, three down, then it rests at 1.0. The comparison has a tolerance
    // because stepped float values need not equal these literals exactly.
    for (float scale : {1.2f, 1.4f, 1.6f, 1.4f, 1.2f, 1.0f, 1.0f}) {
        number->OnFrame();
        EXPECT_NEAR(number->m_fScale, scale, 1e-5f);
        EXPECT_EQ(number->m_byAlpha, 240);
        EXPECT_FLOAT_EQ(number->m_fRise, 0);
    }
    number->Cleanup();
    // The slot handed out again is a fresh normal number.
    XNumEffect* next = XNumEffect::Create(-2, 0, 0);
    ASSERT_NE(next, nullptr);
    // Critical numbers start at phase 255, so a factory that left the phase alone would make this
    // one swell too.
    EXPECT_EQ(next->m_byPhase, 0);
    EXPECT_FLOAT_EQ(next->m_fScale, 1.0f);
    next->Cleanup();
}

TEST(XSupplyNum, TheFactoryHandsOutAPooledNumberOverTheRoleTintedByItsKind) {
    xtest::NumberGlyphsScope glyphs;
    struct Case {
        unsigned char kind;
        eng::Color3B tint;
    };
    const Case cases[] = {{0, {128, 255, 0}}, {1, {55, 202, 232}}, {2, {238, 0, 0}}};
    // Declared outside the loop because each number keeps a plain pointer to it, and the role has
    // to outlive them all.
    XRole role;
    const uint32_t free = FreeCount<XSupplyNum>();
    for (const Case& c : cases) {
        XSupplyNum* number = XSupplyNum::Create(150, &role, c.kind);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(FreeCount<XSupplyNum>(), free - 1);
        EXPECT_EQ(number->m_nValue, 150);
        EXPECT_EQ(number->m_pRole, &role);
        EXPECT_EQ(number->m_byKind, c.kind);
        EXPECT_EQ(number->m_stColor, c.tint) << int(c.kind);
        EXPECT_EQ(number->m_byNumLen, 4);
        EXPECT_EQ(number->m_byAlpha, 255);
        EXPECT_FLOAT_EQ(number->m_fScale, 1.2f);
        EXPECT_EQ(number->m_byTypeA, 2);
        EXPECT_EQ(number->m_byTypeB, 2);
        number->Release();
        EXPECT_EQ(FreeCount<XSupplyNum>(), free);
    }
}

TEST(XSupplyNum, OnAMapItStaysThirtyTicksThenFadesOutOverTwentyTwoAndGoesBack) {
    xtest::NumberGlyphsScope glyphs;
    const uint32_t free = FreeCount<XSupplyNum>();
    XMap map;
    XSupplyNum* number = XSupplyNum::Create(5, nullptr, 0);
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(map.AddMapObj(number));
    for (int tick = 1; tick <= 30; ++tick) map.OnFrame();
    EXPECT_EQ(number->m_byAlpha, 255);
    for (int tick = 31; tick < 52; ++tick) map.OnFrame();
    // 21 fading ticks of 12 take 252 from 255. The next step would go below zero, where a byte
    // would wrap to 247, so tick 52 has to end the number instead.
    EXPECT_EQ(number->m_byAlpha, 3);
    EXPECT_EQ(map.m_dwCount, 1u);
    map.OnFrame();
    EXPECT_EQ(map.m_dwCount, 0u);
    EXPECT_EQ(FreeCount<XSupplyNum>(), free);
}

}  // namespace
