// The combo counter: counting and expiry on the director's clock, the looks
// of edition 100 and their pop, the digits' places by edition read back from
// the headless GL view, the loader's refusals and the bounded count text.
#include <climits>

#include "XNumEffect/NumberStage.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XDirector.h"
#include "engine/gl/RenderStats.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

// Drives the shared XComboEffect object through hits, clock steps and ticks, then checks its
// fields and the pixels it draws into a 320 x 240 view. That object outlives a test, so the
// fixture puts it back to its start values on both sides of each one. Tests with pictures keep one
// order: add the images to the pack, start the packs, load the look, draw. Digits are found by the
// colour of their strip cell, so a test can read a digit's place straight from a row of pixels.
constexpr int kDigitSet = 1;
// Opaque grey, so that a pixel of the background differs from the black of the empty view.
const eng::Color4B kBack(60, 60, 60, 255);

class ComboTest : public NumberStage {
protected:
    // The image names as they stand in the pack, with the look number they are to be loaded under.
    struct Look {
        std::string back, digits;
        unsigned char look;
    };

    ComboTest() : NumberStage(320, 240) { Fresh(); }
    // Runs before the base stage is destroyed, so the sprites go back while the stage still
    // stands.
    ~ComboTest() override { Fresh(); }

    static XComboEffect& Combo() { return *XSingleton<XComboEffect>::InstancePtr(); }

    // The counter as at start, its sprites given back.
    static void Fresh() {
        XComboEffect& combo = Combo();
        for (XSprite*& sprite : combo.m_apBgSpr) GiveBack(sprite);
        for (auto& look : combo.m_apNumSpr)
            for (XSprite*& digit : look) GiveBack(digit);
        GiveBack(combo.m_pLabelSpr);
        // These only point into m_apNumSpr, whose sprites were given back above; giving them back
        // here would release them twice.
        for (XSprite*& glyph : combo.m_apCurNum) glyph = nullptr;
        combo.m_byShow = combo.m_byNumLen = combo.m_byPop = combo.m_byLook = 0;
        // SetComboTimer changes this value, and the first test counts on 5,000 ms.
        combo.m_wComboTime = 5000;
        combo.m_wComboNum = combo.m_wComboMax = 0;
        combo.m_fScale = combo.m_fBaseScale = 1.0f;
        combo.m_fDeadline = 0;
    }

    // The running director's clock `ms` milliseconds on.
    static void Advance(double ms) {
        XDirector& director = *static_cast<XDirector*>(eng::Director::getInstance());
        const eng::TimeVal& last = director.GetLastRun();
        // Added up in 64 bits and whole microseconds: a last run at 2.5 s and a step of 4,999 ms
        // give 2,500,000 + 4,999,000 = 7,499,000.
        const uint64_t micros = uint64_t(last.tv_sec) * 1000000u + uint64_t(last.tv_usec);
        director.run(eng::TimeVal::fromMicros(micros + uint64_t(ms * 1000.0)));
    }

    // Look `look` from a 150 x 40 background and a digit strip of 10 cells of
    // w x h cut every w, into the pack.
    Look AddLook(unsigned char look, int w, int h) {
        // The cell size is part of the name, so three strips for look 0 can lie in one pack
        // without sharing a name.
        const std::string tag = std::to_string(look) + "_" + std::to_string(w) + "x" + std::to_string(h);
        return {AddBlock("back" + tag + ".png", 150, 40, kBack),
                AddStrip("digits" + tag + ".png", kDigitSet + look, w, h, 10), look};
    }
    static void LoadLook(const Look& look) {
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(Combo().InitByImagePath(look.back.c_str(), "", look.digits.c_str(), look.look));
    }
    // The first column of row y that shows digit d of the look.
    int FirstColumnOf(int y, int look, int d) const {
        for (int x = 0; x < m_nWidth; ++x)
            if (rgbNear(At(x, y), CellColour(kDigitSet + look, d), 2)) return x;
        return -1;
    }
    uint32_t Draw() {
        // The counter runs on from frame to frame, so only the difference belongs to this one.
        const uint32_t before = eng::RenderStats::getDrawCalls();
        DrawFrame([] { Combo().OnDraw(); });
        return eng::RenderStats::getDrawCalls() - before;
    }

};

TEST_F(ComboTest, HitsWithinTheComboTimeCountOnALaterOneStartsAgainKeepingTheHighest) {
    XComboEffect& combo = Combo();
    EXPECT_FLOAT_EQ(combo.CalLJNum(), XDirector::RunningMs() + 5000);
    Advance(4999);
    // The clock alone ends nothing: the counter is hidden and its count cleared by the tick that
    // finds the deadline passed.
    combo.OnFrame();
    EXPECT_TRUE(combo.m_byShow);
    EXPECT_FLOAT_EQ(combo.CalLJNum(), XDirector::RunningMs() + 5000);
    EXPECT_EQ(combo.m_wComboNum, 2);
    // Counted from the second hit, which moved the deadline on.
    Advance(5001);
    combo.OnFrame();
    EXPECT_FALSE(combo.m_byShow);
    EXPECT_EQ(combo.m_wComboNum, 0);
    combo.CalLJNum();
    EXPECT_EQ(combo.m_wComboNum, 1);
    EXPECT_EQ(combo.m_byNumLen, 1);
    EXPECT_EQ(combo.GetComboMaxNum(), 2);
    // A reset clears the counts but leaves a shown counter shown.
    combo.Reset();
    EXPECT_EQ(combo.m_wComboNum, 0);
    EXPECT_EQ(combo.GetComboMaxNum(), 0);
    EXPECT_TRUE(combo.m_byShow);
}

TEST_F(ComboTest, TheComboTimeSetByScriptsDecidesWhenTheCounterGoes) {
    const std::pair<double, bool> cases[] = {{999, true}, {1001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Fresh();
        // Set before the hit, because the hit takes its deadline from the combo time. With the
        // default 5,000 ms the counter would still show after 1,001 ms.
        Combo().SetComboTimer(1000);
        Combo().CalLJNum();
        Advance(c.first);
        Combo().OnFrame();
        EXPECT_EQ(bool(Combo().m_byShow), c.second);
    }
}

TEST_F(ComboTest, InEditionHundredEveryThirtyHitsChangeTheLookAndEachHitPops) {
    g_wChannelNum = 100;
    std::vector<Look> looks;
    for (unsigned char look = 0; look < XComboEffect::kLooks; ++look) looks.push_back(AddLook(look, 42, 55));
    StartPacks();
    for (const Look& look : looks) LoadLook(look);
    XComboEffect& combo = Combo();
    for (int hit = 1; hit < 30; ++hit) combo.CalLJNum();
    EXPECT_EQ(combo.m_byLook, 0);
    combo.CalLJNum();
    // 30 / 30 = 1, and each look adds 0.1 to the base scale, hence 1.1 here and 1.4 for look 4.
    EXPECT_EQ(combo.m_byLook, 1);
    EXPECT_FLOAT_EQ(combo.m_fBaseScale, 1.1f);
    EXPECT_EQ(combo.m_apCurNum[0], combo.m_apNumSpr[1][3]);
    EXPECT_EQ(combo.m_apCurNum[1], combo.m_apNumSpr[1][0]);
    // Three ticks up by 0.15 × 1.1, then down to 1.0 and held there.
    const float pop[] = {1.165f, 1.33f, 1.495f, 1.33f, 1.165f, 1.0f};
    for (float scale : pop) {
        combo.OnFrame();
        EXPECT_NEAR(combo.m_fScale, scale, 1e-4f);
    }
    // Ten more ticks must neither start the pop again nor take the scale below 1.0.
    for (int tick = 0; tick < 10; ++tick) combo.OnFrame();
    EXPECT_EQ(combo.m_byPop, 241);
    EXPECT_FLOAT_EQ(combo.m_fScale, 1.0f);

    combo.UpdateNum(200);
    // 200 / 30 would be 6, but the look stops at 4, the last one.
    EXPECT_EQ(combo.m_byLook, 4);
    EXPECT_FLOAT_EQ(combo.m_fBaseScale, 1.4f);
    EXPECT_EQ(combo.m_apCurNum[0], combo.m_apNumSpr[4][2]);
    // Drawn with the look's digits, grown by the pop.
    combo.OnFrame();
    // UpdateNum starts the pop as a hit does: one step is 0.15 × 1.4 = 0.21.
    EXPECT_NEAR(combo.m_fScale, 1.21f, 1e-4f);
    Draw();
    // The places step by the unscaled 42: 134, 176 and 218. The scaled "2" reaches past 176, so
    // finding the first "0" there also shows that later digits lie on top.
    EXPECT_EQ(FirstColumnOf(212, 4, 2), 170 - 3 * 42 + 90);
    EXPECT_EQ(FirstColumnOf(212, 4, 0), 170 - 2 * 42 + 90);
    // The last digit from 218 on, 42 × 1.21 wide.
    EXPECT_TRUE(rgbNear(At(265, 212), CellColour(kDigitSet + 4, 0), 2)) << "unscaled it ends at 259";
    // 218 + 42 × 1.21 = 268.8, so 270 is past the last digit. The background covers only rows 120
    // to 159 here, which leaves this row black.
    EXPECT_TRUE(rgbNear(At(270, 212), eng::Color4B(0, 0, 0, 255), 2));
}

TEST_F(ComboTest, TheDigitsStandRightOfTheBackgroundsCornerByEdition) {
    struct Case {
        uint16_t edition;
        int w, h;        // digit cells
        int first, second;  // first columns of "1" and "2" of 12
        int row;
        int backRow;  // a row of the background
    };
    // The background stands at (320 − 150, 240 × 0.65 = 156), at 240 × 0.5 in edition 100.
    const Case cases[] = {
        {0, 42, 75, 170 - 14, 170 + 8, 158, 158},
        {3, 75, 75, 170 - 110 + 30, 170 - 55 + 30, 158, 158},
        {100, 42, 55, 170 - 84 + 90, 170 - 42 + 90, 212, 122},
    };
    std::vector<Look> looks;
    for (const Case& c : cases) looks.push_back(AddLook(0, c.w, c.h));
    StartPacks();
    for (size_t i = 0; i < looks.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.edition);
        // Set before loading, because the loader already places the background and that place
        // depends on the edition.
        g_wChannelNum = c.edition;
        Fresh();
        LoadLook(looks[i]);
        Combo().UpdateNum(12);
        EXPECT_EQ(Draw(), 2u) << "the background, then both digits in one call";
        EXPECT_EQ(FirstColumnOf(c.row, 0, 1), c.first);
        EXPECT_EQ(FirstColumnOf(c.row, 0, 2), c.second);
        // Columns 221, 221 and 261, all within the background's 170 to 319.
        EXPECT_TRUE(rgbNear(At(c.second + c.w + 1, c.backRow), kBack, 2)) << "the background beyond the digits";
    }
}

TEST_F(ComboTest, OutsideEditionHundredThePopNeverScalesTheDigits) {
    const Look look = AddLook(0, 42, 75);
    StartPacks();
    LoadLook(look);
    for (int hit = 0; hit < 12; ++hit) Combo().CalLJNum();
    for (int tick = 0; tick < 3; ++tick) Combo().OnFrame();
    // Twelve hits stay in look 0 with base scale 1.0, so three ticks give 1.45: the scale still
    // moves, only the drawing ignores it.
    EXPECT_GT(Combo().m_fScale, 1.4f);
    Draw();
    // The "2" covers columns 178 to 219; at 1.45 it would run on to about 238 and hide the
    // background at 220.
    EXPECT_TRUE(rgbNear(At(178 + 41, 158), CellColour(kDigitSet, 2), 2));
    EXPECT_TRUE(rgbNear(At(178 + 42, 158), kBack, 2));
    EXPECT_TRUE(rgbNear(At(160, 155), eng::Color4B(0, 0, 0, 255), 2)) << "nothing below the background's corner";
}

TEST_F(ComboTest, TheLoaderRefusesLookFiveAndEmptyPathsAndGoesOnWithoutItsLabel) {
    const std::string back = AddBlock("back.png", 150, 40, kBack);
    const std::string digits = AddStrip("digits.png", kDigitSet, 42, 75, 10);
    StartPacks();
    XComboEffect& combo = Combo();
    const uint32_t free = FreeSprites();
    EXPECT_FALSE(combo.InitByImagePath(back.c_str(), "", digits.c_str(), 5));
    EXPECT_FALSE(combo.InitByImagePath("", "", digits.c_str(), 0));
    EXPECT_FALSE(combo.InitByImagePath(nullptr, "", digits.c_str(), 0));
    EXPECT_EQ(FreeSprites(), free) << "nothing loaded";
    EXPECT_EQ(combo.m_apBgSpr[0], nullptr);

    // A false result does not mean that nothing was loaded: the background is in place before the
    // digits are tried.
    EXPECT_FALSE(combo.InitByImagePath(back.c_str(), "", "", 2)) << "no digits";
    EXPECT_NE(combo.m_apBgSpr[2], nullptr) << "the background stays";

    LogCapture log;
    EXPECT_TRUE(combo.InitByImagePath(back.c_str(), Name("none.png").c_str(), digits.c_str(), 1));
    EXPECT_TRUE(log.contains("[bool XComboEffect::InitByImagePath(char const*, char const*, char const*, unsigned "
                             "char)] Image[" + Name("none.png") + "] create m_pBgSpr faild!"));
    // The last digit is there, so loading went on past the missing label.
    EXPECT_NE(combo.m_apNumSpr[1][9], nullptr);
    EXPECT_EQ(combo.m_apBgSpr[1]->getPosition(), eng::Vec2(170, 156));
}

TEST_F(ComboTest, ACountOfMoreThanNineDigitsIsCutToNineAndLogged) {
    XComboEffect& combo = Combo();
    struct Case {
        int count;
        const char* shown;
    };
    // The sign is dropped, and INT_MIN, whose magnitude does not fit an int, must still give the
    // digits of 2147483648.
    const Case cases[] = {{1234567890, "123456789"}, {INT_MIN, "214748364"}, {-987, "987"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LogCapture log;
        combo.UpdateNum(c.count);
        EXPECT_STREQ(XComboEffect::m_szNum, c.shown);
        EXPECT_EQ(combo.m_byNumLen, std::strlen(c.shown));
        // Nine characters stand for "was cut" only because no row holds a count of exactly nine
        // digits.
        EXPECT_EQ(log.contains("cut to 9 digits"), std::strlen(c.shown) == 9);
    }
}

}  // namespace
}  // namespace xtest
