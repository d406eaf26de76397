// What the bar is made of: its pictures (ten slots, the refusals and their
// log lines, released by the clean-up), its layout element, the window's
// effect following the filled end, and the role's head bar built on it.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <string>

#include "ProssBarStage.h"
#include "Role/XRole.h"
#include "XHelper/XTable/XEdition.h"
#include "platform/ScriptedRandom.h"
#include "support/RecordingAnimation.h"

namespace xtest {
namespace {

// Adds the layout element to the stage: FromXml writes an element of fixed place and size, 40 by
// 12 at (2, 10), with the attributes under test, and lets a bar without pictures read it. The
// result of the read comes back through the reference; it is not written when no bar could be
// made, so callers check the pointer first.
class ProssBarParts : public ProssBarStage {
protected:
    // The bar's layout element with the attributes given, read into a fresh bar.
    XProssBar* FromXml(const std::string& attributes, bool& read) {
        // The bar starts with no picture, so whatever is in slot 0 afterwards came from the
        // element.
        XProssBar* bar = Bar(XProssBar::STYLE_RIGHT, 0);
        if (!bar) return nullptr;
        const std::string xml = "<XProssBar x=\"2\" y=\"10\" w=\"40\" h=\"12\" " + attributes + "/>";
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        read = bar->InitByXml(doc.FirstChildElement());
        return bar;
    }
};

TEST_F(ProssBarParts, AddBarFillsTheSlotsInOrderAndRefusesAnEleventhPictureWithALogLine) {
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 0);
    ASSERT_NE(bar, nullptr);
    bar->InitPross(1, 100);  // one band: the count never stops the adds
    // The modulo goes round the stage's picture names, so all ten slots can be filled whatever the
    // number of names.
    for (int i = 0; i < XProssBar::kMaxBars; ++i) bar->AddBar(m_aBands[i % kBands].c_str());
    EXPECT_EQ(bar->m_byImages, XProssBar::kMaxBars);
    const float offY = bar->m_fBarOffY;
    bar->AddBar(m_aBands[0].c_str());
    bar->AddBarByPath("anything.png");
    EXPECT_EQ(bar->m_byImages, XProssBar::kMaxBars);
    EXPECT_EQ(bar->m_fBarOffY, offY) << "nothing written behind the slots";
    EXPECT_TRUE(m_log.contains("[ERROR]XProssBar::AddBar all 10 bars are taken, img is[" + m_aBands[0] + "]!"));
    EXPECT_TRUE(m_log.contains("[ERROR]XProssBar::AddBarByPath all 10 bars are taken, img is[anything.png]!"));
    // The refused adds must leave the earlier pictures usable: band 0 still draws over the full 40
    // columns.
    bar->CalPross(100);
    Frame();
    EXPECT_EQ(Row(), Cols(40, '0'));
}

TEST_F(ProssBarParts, AddBarStopsAtTenBandsAndAtAnEmptyNameAndLogsAPictureThatCannotBeMade) {
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 0);
    ASSERT_NE(bar, nullptr);
    // Empty and null names are passed over without taking a slot; the names that match nothing
    // also leave slot 0 null, but each writes a log line.
    bar->AddBar("");
    bar->AddBar(nullptr);
    bar->AddBarByPath("");
    EXPECT_EQ(bar->m_byImages, 0);
    bar->AddBar("no such frame");
    bar->AddBarByPath("no/such/file.png");
    EXPECT_EQ(bar->m_byImages, 0);
    EXPECT_EQ(bar->m_apBar[0], nullptr);
    EXPECT_TRUE(m_log.contains("[ERROR]XProssBar::AddBar create bar is faild, img is[no such frame]!"));
    EXPECT_TRUE(m_log.contains("[ERROR]XProssBar::AddBarByPath create bar is faild, img is[no/such/file.png]!"));
    bar->InitPross(10, 100);
    bar->AddBar(m_aBands[0].c_str());
    EXPECT_EQ(bar->m_byImages, 0) << "ten bands laid out: no more pictures";
    // The stop depends on the current band count, so laying out two bands lets the next picture
    // in, and it goes to slot 0.
    bar->InitPross(2, 100);
    bar->AddBar(m_aBands[0].c_str());
    EXPECT_EQ(bar->m_byImages, 1);
    EXPECT_EQ(bar->m_apBar[0]->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(bar->m_fBarOffY, 0.0f) << "(8 - 8) / 2";
}

TEST_F(ProssBarParts, TheCleanUpGivesEveryPictureBackAndAReusedBarStartsEmpty) {
    // Counted before the bar is made, so the equal count after the clean-up covers every sprite
    // the bar took.
    const uint32_t freeAtStart = FreeSprites();
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 5);
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(FreeSprites(), freeAtStart);
    // Layout, mode and value are moved off their defaults first; otherwise the checks on the next
    // bar could pass without any reset.
    bar->InitPross(5, 500);
    bar->SetDynEnabled(XProssBar::DYN_LINEAR);
    bar->CalPross(120);
    bar->Cleanup();
    EXPECT_EQ(FreeSprites(), freeAtStart);
    // Made right after the clean-up, this bar must show the starting values and nothing of the 5
    // bands, the linear mode or the 120 set above.
    auto* again = static_cast<XProssBar*>(XProssBar::Create());
    ASSERT_NE(again, nullptr);
    for (XSprite* slot : again->m_apBar) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(again->m_byStyle, XProssBar::STYLE_RIGHT);
    EXPECT_EQ(again->m_byImages, 0);
    EXPECT_EQ(again->m_byBarCount, 0);
    EXPECT_EQ(again->m_dwPerValue, 0u);
    EXPECT_EQ(again->m_dwValue, 0u);
    EXPECT_EQ(again->m_byDynEnabled, XProssBar::DYN_PLAIN);
    EXPECT_FLOAT_EQ(again->m_fPer, 1.0f);
    EXPECT_FLOAT_EQ(again->m_fDynSpeed, 0.15f);
    EXPECT_FLOAT_EQ(again->m_fAddSpeed, 0.03f);
    again->Cleanup();
}

TEST_F(ProssBarParts, TheElementGivesBandZeroItsStyleAndTheModeByAtoi) {
    struct Case {
        std::string attributes;
        bool read, picture;
        uint8_t style, mode, bands;
        eng::Vec2 anchor;
        float offX;
    };
    const std::string band = "bar=\"" + m_aBands[0] + "\" ";
    const eng::Vec2 unset(0.5f, 0.5f);  // the sprite's own anchor
    // Without a style, or with an empty one, the bar keeps style 1 but also the sprite's own
    // anchor and a zero offset. A given style sets both: 0 anchors at the left, and the others
    // tested end as style 1, anchored at the right with the bar's width of 40 as offset. The mode
    // is cut to a byte, so "257x" reads as 257 and gives 1, and -1 gives 255. A picture that
    // cannot be made fails the read, while a missing bar attribute does not.
    const Case cases[] = {
        {"", true, false, 1, 0, 0, unset, 0},
        {band, true, true, 1, 0, 1, unset, 0},
        {band + "style=\"0\" dynamic=\"3\"", true, true, 0, 3, 1, {0, 0}, 0},
        {band + "style=\"1\" dynamic=\"257x\"", true, true, 1, 1, 1, {1, 0}, 40},
        {band + "style=\"7\"", true, true, 1, 0, 1, {1, 0}, 40},
        {band + "style=\"\" dynamic=\"\"", true, true, 1, 0, 1, unset, 0},
        {band + "style=\"99999999999999999999\" dynamic=\"-1\"", true, true, 1, 255, 1, {1, 0}, 40},
        {"style=\"0\" dynamic=\"2\"", true, false, 1, 0, 0, unset, 0},  // read only with a picture
        {"bar=\"no such frame\" style=\"0\"", false, false, 1, 0, 0, unset, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        bool read = false;
        XProssBar* bar = FromXml(c.attributes, read);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(bar->m_apBar[0] != nullptr, c.picture);
        EXPECT_EQ(bar->m_byStyle, c.style);
        EXPECT_EQ(bar->m_byDynEnabled, c.mode);
        EXPECT_EQ(bar->m_byBarCount, c.bands);
        EXPECT_EQ(bar->m_byImages, c.bands);
        EXPECT_EQ(bar->m_fBarOffX, c.offX);
        if (c.picture) {
            EXPECT_EQ(bar->m_apBar[0]->getAnchorPoint(), c.anchor);
            EXPECT_EQ(bar->m_fBarOffY, 2.0f) << "(12 - 8) / 2";
        }
        bar->Cleanup();
    }
    EXPECT_TRUE(m_log.contains("[ERROR]XProssBar::InitByXml create bar is faild, img is[no such frame]!"));
}

TEST_F(ProssBarParts, TheEffectFollowsTheFilledEndByItsAnchorMode) {
    AnimationTableScope anis;
    anis.Add(7, 3);
    struct Case {
        const char* what;
        int8_t layer;
        uint8_t posType;
        float x, y;
    };
    // The bar at (2, 10), 40 x 8, drawn 0.25 full, its parent's origin (100, 200) at scale 2.
    const Case cases[] = {
        {"layer, left", 0, 0, 102, 214},     {"layer, centre", 0, 1, 107, 214},   {"layer, end", 0, 2, 112, 214},
        {"child, left", -128, 0, 104, 228}, {"child, centre", -128, 1, 114, 228}, {"child, end", -128, 2, 124, 228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recording outlives each bar, so it is emptied to let every case expect exactly one
        // draw.
        anis[7].m_aDraws.clear();
        XProssBar* bar = Bar();
        ASSERT_NE(bar, nullptr);
        bar->InitPross(1, 100);
        bar->CalPross(25);
        // The effect is placed by the fraction last drawn, so the bar has to be drawn once before
        // the effect.
        Frame();
        ASSERT_FLOAT_EQ(bar->m_fDrawPer, 0.25f);
        bar->SetLoopEffect(7);
        bar->OnFrame();
        bar->m_cLayer = c.layer;
        bar->m_byEffectPosType = c.posType;
        bar->m_fEffectScale = 1.5f;
        bar->OnDrawEffect(100, 200, 2.0f, 90);
        ASSERT_EQ(anis[7].m_aDraws.size(), 1u);
        const RecordingAnimation::Drawn& drawn = anis[7].m_aDraws[0];
        EXPECT_FLOAT_EQ(drawn.x, c.x);
        EXPECT_FLOAT_EQ(drawn.y, c.y);
        // The effect's own scale times the parent's: 1.5 * 2.
        EXPECT_FLOAT_EQ(drawn.sx, 3.0f);
        EXPECT_FLOAT_EQ(drawn.sy, 3.0f);
        bar->m_cLayer = 0;
        bar->Cleanup();
    }
}

TEST_F(ProssBarParts, TheEffectWaitsForABandValueAShownBarAndAPlayingEffect) {
    AnimationTableScope anis;
    anis.Add(7, 3);
    // The parent covers the whole screen, so the draw at the end goes through a real frame instead
    // of a direct call.
    XProssBar* bar = Bar(XProssBar::STYLE_LEFT, 1, Plain(0, 0, kScreenW, kScreenH));
    ASSERT_NE(bar, nullptr);
    bar->SetLoopEffect(7);
    bar->OnFrame();
    bar->OnDrawEffect(0, 0, 1.0f, 255);
    EXPECT_TRUE(anis[7].m_aDraws.empty()) << "no band value";
    // Each of the next steps lifts one obstacle and sets another, so a single condition holds the
    // effect back at a time.
    bar->InitPross(1, 100);
    bar->StopEffect();
    bar->OnDrawEffect(0, 0, 1.0f, 255);
    EXPECT_TRUE(anis[7].m_aDraws.empty()) << "held";
    bar->PlayerEffect();
    bar->ShowWindow(false);
    bar->OnDrawEffect(0, 0, 1.0f, 255);
    EXPECT_TRUE(anis[7].m_aDraws.empty()) << "hidden";
    bar->ShowWindow(true);
    bar->m_byEffectPosType = 2;
    // CalPross was never called, so the fraction is still its starting 1.0 and the end of the band
    // is the bar's full width.
    Frame();  // the parent draws the bar's effect after the bar
    ASSERT_EQ(anis[7].m_aDraws.size(), 1u);
    EXPECT_FLOAT_EQ(anis[7].m_aDraws[0].x, kX + kW) << "at the end of the full band";
    bar->Cleanup();  // its effect goes before the animations do
}

// Runs the head bar under a fixed g_wChannelNum of 100. The member initialiser saves the old
// number before the constructor body overwrites it, and the destructor cleans up the role first
// and then puts the number back, so later tests see the global unchanged.
class ProssBarHead : public ProssBarParts {
protected:
    ProssBarHead() : m_wEdition(g_wChannelNum) { g_wChannelNum = 100; }
    ~ProssBarHead() override {
        if (m_pRole) m_pRole->Cleanup();
        g_wChannelNum = m_wEdition;
    }
    uint16_t m_wEdition;
    // Stays null until the test takes a role, so the destructor copes with a test that ends before
    // that.
    XRole* m_pRole = nullptr;
};

TEST_F(ProssBarHead, TheRoleHeadBarIsALeftBarWithADamageTrailOverOneBandOfTheMaximum) {
    m_pRole = XRole::TakeFromPool();
    ASSERT_NE(m_pRole, nullptr);
    m_pRole->m_byTypeB = 13;
    // Set before InitRoleHeadHP, which makes one band out of the whole maximum: 1000 / 1 = 1000.
    m_pRole->m_dwMaxHP = 1000;
    m_pRole->m_dwHP = 1000;
    m_pRole->InitRoleHeadHP("", m_aBands[0].c_str());
    XProssBar* bar = m_pRole->m_pHeadHpBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_fW, 200.0f);
    EXPECT_EQ(bar->m_fH, 19.0f);
    EXPECT_EQ(bar->m_byStyle, XProssBar::STYLE_LEFT);
    EXPECT_EQ(bar->m_byDynEnabled, XProssBar::DYN_TRAIL);
    EXPECT_EQ(bar->m_byBarCount, 1);
    EXPECT_EQ(bar->m_dwPerValue, 1000u);
    EXPECT_EQ(bar->m_byImages, 1);
    EXPECT_FLOAT_EQ(bar->m_fBarScaleX, 10.0f);
    // Drawn over the head at (x - 100, y - 19) within a frame: its first 40
    // of 200 columns on the stage's row.
    ProbeWindow* head = Probe(0, 0, 1, 1);
    // The bar starts at kX + 100 - 100 = kX, so the stage's row begins at the bar's left edge.
    head->m_fnOnDraw = [this] { m_pRole->DrawHeadHPPro(kX + 100, 23); };
    Frame();
    EXPECT_EQ(Row(), Cols(40, '0'));
    // A full band's trail is its band value, 0 within the band: a drop from
    // full shows only the bump over the new value.
    plat::ScriptedRandom script{4};
    plat::ScopedRandom scope(script);
    m_pRole->m_dwHP = 800;
    m_pRole->UpdateHeadHpPro();
    Frame();
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.85f);
    // Forty draws outlast the eight of the flash and the shrinking after it.
    Frames(40);
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.8f);
    m_pRole->m_dwHP = 100;
    m_pRole->UpdateHeadHpPro();
    Frame();
    // 100 of 1000 fills 20 of the 200 columns. The lost part runs on to column 160, so it takes
    // all the rest of the 40 columns read here.
    EXPECT_EQ(Row(), Cols(20, '0', '+')) << "the lost part flashes";
    Frames(40);
    EXPECT_EQ(Row(), Cols(20, '0'));
    EXPECT_FLOAT_EQ(bar->m_fDrawPer, 0.1f);
}

}  // namespace
}  // namespace xtest
