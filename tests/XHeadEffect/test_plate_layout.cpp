// The plate's rows from its bottom: VIP icon, VIP level, a 10-pixel gap and
// the name; then the guild name, the title and the PK title, each centred and
// 5 pixels over the one below. Sizes come from the render strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "XHeadEffect/PlateStage.h"
#include "support/PlateName.h"
#include "support/RenderText.h"

namespace xtest {
namespace {

class PlateLayout : public PlateStage {
protected:
    // Size and place of a part as one row of numbers, for readable failures.
    static std::vector<float> Box(const XBaseWindow* part) {
        // The part must exist, unlike with At(), which answers a null part with (-1, -1). Tests
        // therefore assert the pointer first where a part is made on demand.
        return {part->m_fX, part->m_fY, part->m_fW, part->m_fH};
    }
};

TEST_F(PlateLayout, ALoneNameSitsCentredWithTheGapBeforeIt) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->m_pNameLabel, nullptr);
    plate->setRoleName("Hero");
    XLabel* name = plate->m_pNameLabel;
    EXPECT_EQ(PlateName(plate), "Hero");
    EXPECT_TRUE(Linked(*plate, name));
    EXPECT_TRUE(name->IsShown());
    EXPECT_EQ(name->m_byFontSize, 20);
    EXPECT_EQ(name->m_byHAlign, 1);
    EXPECT_EQ(name->m_byVAlign, 1);
    ASSERT_GT(name->m_fW, 0.0f) << "the label takes its text's size";
    // The row is the 10-pixel gap plus the name. Half of the width left over is the margin, and
    // the name starts after margin and gap.
    EXPECT_EQ(At(name), std::make_pair((kW - (10 + name->m_fW)) / 2 + 10, 0.0f));
    // m_fRowW is the width in front of the name, without the name itself, so a lone name leaves
    // just the gap.
    EXPECT_EQ(plate->m_fRowW, 10.0f);
    // The guild label exists from the start: its empty row still takes the gap.
    EXPECT_EQ(plate->m_fTotalH, name->m_fH + 5);
    EXPECT_FALSE(Linked(*plate, plate->m_pGuildLabel)) << "an unset guild is no child";
    // The width is overwritten by hand so that the expected place is a plain number that does not
    // depend on the font.
    name->m_fW = 80;
    plate->UpdatePosition();
    EXPECT_EQ(name->m_fX, 65.0f) << "10 + (200 - 90) x 0.5";
}

TEST_F(PlateLayout, TheLevelWaitsForTheIconAndSitsBetweenItAndTheName) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    plate->setRoleName("Hero");
    const auto named = At(plate->m_pNameLabel);
    // Level 0 is tried before any label exists; once a label was made, a null pointer could not be
    // expected any more.
    plate->setVipLevel(0);
    EXPECT_EQ(plate->m_pVipLabel, nullptr) << "level 0 makes nothing";
    plate->setVipLevel(7);
    ASSERT_NE(plate->m_pVipLabel, nullptr) << "made on first use";
    EXPECT_FALSE(Linked(*plate, plate->m_pVipLabel)) << "no icon, no level";
    // The name has not moved, so the hidden level takes no width in the row while the icon is
    // missing.
    EXPECT_EQ(At(plate->m_pNameLabel), named);
    plate->setVipResPath("");
    EXPECT_EQ(plate->m_pVipWnd, nullptr);
    plate->setVipResPath(m_szIcon.c_str());
    ASSERT_NE(plate->m_pVipWnd, nullptr);
    EXPECT_TRUE(plate->m_pVipWnd->IsShown());
    EXPECT_EQ(plate->m_pVipWnd->m_fW, kIconW) << "the frame's size";
    plate->setVipColor(1, 2, 3);
    // The label made for level 7 is now filled with 12, and since the icon exists it also becomes
    // a child of the plate.
    plate->setVipLevel(12);
    XLabel* level = plate->m_pVipLabel;
    XLabel* name = plate->m_pNameLabel;
    ASSERT_TRUE(Linked(*plate, level));
    EXPECT_TRUE(level->IsShown());
    EXPECT_EQ(RenderText(level->m_pRenderString), "12");
    EXPECT_EQ((std::vector<float>{level->m_fR, level->m_fG, level->m_fB}), (std::vector<float>{1, 2, 3}));
    ASSERT_GT(level->m_fW, 0.0f);
    // With a level 20 wide and a name 48 wide, the row is 12 + 20 + 10 + 48 = 90 and the margin
    // (200 - 90) / 2 = 55. The icon then stands at 55, the level at 67 and the name at 97.
    const float fMargin = (kW - (kIconW + level->m_fW + 10 + name->m_fW)) / 2;
    EXPECT_EQ(Box(plate->m_pVipWnd), (std::vector<float>{fMargin, 0, kIconW, kIconH})) << "the tallest of the row";
    // The level is centred against the icon's height: a label 20 high beside the 40-high icon gets
    // y = 10. The name stays at y = 0.
    EXPECT_EQ(At(level), std::make_pair(kIconW + fMargin, (kIconH - level->m_fH) / 2));
    EXPECT_EQ(At(name), std::make_pair(kIconW + level->m_fW + 10 + fMargin, 0.0f));
    EXPECT_EQ(plate->m_fRowW, kIconW + level->m_fW + 10);
}

TEST_F(PlateLayout, FourRowsStandFivePixelsApart) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    plate->setRoleName("Hero");
    plate->setRoleGuild("Guild");
    // The empty path is tried first, while there is no title window that could hide its effect.
    plate->setTitle("");
    EXPECT_EQ(plate->m_pTitleWnd, nullptr) << "an empty path makes nothing";
    plate->setTitle(m_szTitle.c_str());
    plate->setPKTitle(m_szPK.c_str());
    ASSERT_NE(plate->m_pTitleWnd, nullptr);
    ASSERT_NE(plate->m_pPKTitleWnd, nullptr);
    const XLabel* name = plate->m_pNameLabel;
    const XLabel* guild = plate->m_pGuildLabel;
    EXPECT_EQ(RenderText(guild->m_pRenderString), "Guild");
    ASSERT_GT(guild->m_fH, 0.0f);
    // Each row starts at the top of the one below plus 5. With both labels 20 high, the guild is
    // at 25, the title at 25 + 20 + 5 = 50, the PK title at 50 + 14 + 5 = 69, and the total height
    // is 69 + 8 = 77.
    const float fGuildY = name->m_fH + 5, fTitleY = fGuildY + guild->m_fH + 5, fPKY = fTitleY + kTitleH + 5;
    EXPECT_EQ(Box(guild), (std::vector<float>{(kW - guild->m_fW) / 2, fGuildY, guild->m_fW, guild->m_fH}));
    // Pictures are centred by their own widths: the 50-wide title at x = 75 and the 30-wide PK
    // title at x = 85.
    EXPECT_EQ(Box(plate->m_pTitleWnd), (std::vector<float>{(kW - kTitleW) / 2, fTitleY, kTitleW, kTitleH}));
    EXPECT_EQ(Box(plate->m_pPKTitleWnd), (std::vector<float>{(kW - kPKW) / 2, fPKY, kPKW, kPKH}));
    EXPECT_EQ(plate->m_fTotalH, fPKY + kPKH);
    EXPECT_TRUE(plate->m_pTitleWnd->IsShown());
    EXPECT_TRUE(plate->m_pPKTitleWnd->IsShown());
}

TEST_F(PlateLayout, ClearingThePKTitleMovesNothing) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    Fill(*plate);
    auto before = Children(*plate);
    // Kept only to be compared as an address. After ClearPKTitle the window is back in its pool
    // and must not be read through this pointer.
    const XBaseWindow* pk = plate->m_pPKTitleWnd;
    const float fTotalH = plate->m_fTotalH;
    const uint32_t windows = FreeWindows();
    plate->ClearPKTitle();
    EXPECT_EQ(plate->m_pPKTitleWnd, nullptr);
    EXPECT_EQ(FreeWindows(), windows + 1) << "back in its pool";
    // The expected list is the old one without the PK title, so the comparison covers the order of
    // the remaining children as well as their places.
    before.erase(std::remove_if(before.begin(), before.end(), [pk](const auto& child) { return child.first == pk; }),
                 before.end());
    EXPECT_EQ(Children(*plate), before);
    // The total height still counts the removed row, because clearing does not lay the plate out
    // again.
    EXPECT_EQ(plate->m_fTotalH, fTotalH);
    // A second clear finds no window and must simply do nothing.
    plate->ClearPKTitle();
    plate->setPKTitle(m_szPK.c_str());
    ASSERT_NE(plate->m_pPKTitleWnd, nullptr) << "a new one on the next use";
    EXPECT_EQ(plate->m_pPKTitleWnd->m_fY, plate->m_pTitleWnd->m_fY + kTitleH + 5);
}

TEST_F(PlateLayout, AUnicodeNameIsPlacedAloneAndTheRestStays) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    Fill(*plate);
    // The places are noted before the name changes; the Unicode setter places only the name, so
    // all five must be the same afterwards.
    const auto icon = At(plate->m_pVipWnd), level = At(plate->m_pVipLabel), title = At(plate->m_pTitleWnd),
               guild = At(plate->m_pGuildLabel), pk = At(plate->m_pPKTitleWnd);
    const char16_t units[] = u"Ab";
    // The setter takes the sixteen-bit units as a char pointer, hence the cast.
    plate->SetRoleNameByUnicode(reinterpret_cast<const char*>(units));
    const XLabel* name = plate->m_pNameLabel;
    EXPECT_EQ(PlateName(plate), "Ab");
    EXPECT_EQ(At(name), std::make_pair((kW - name->m_fW) / 2, 0.0f)) << "no gap, no icon counted";
    // The total height drops to that of the name alone, although the other rows still stand above
    // it.
    EXPECT_EQ(plate->m_fTotalH, name->m_fH);
    EXPECT_EQ(At(plate->m_pVipWnd), icon);
    EXPECT_EQ(At(plate->m_pVipLabel), level);
    EXPECT_EQ(At(plate->m_pTitleWnd), title);
    EXPECT_EQ(At(plate->m_pGuildLabel), guild);
    EXPECT_EQ(At(plate->m_pPKTitleWnd), pk);
    EXPECT_EQ(name->m_byFontSize, 20);
    EXPECT_TRUE(name->IsShown());
}

TEST_F(PlateLayout, ALongUtf8NameReachesTheLabelWhole) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    std::string name;
    // Two bytes per character make the byte length twice the character count, so a limit counted
    // in bytes would shorten the text or split a character.
    for (int i = 0; i < 60; ++i) name += "\xC3\xA9";  // 120 bytes of two-byte characters
    plate->setRoleName(name.c_str());
    const XRenderString* text = plate->m_pNameLabel->m_pRenderString;
    ASSERT_NE(text, nullptr);
    // The render string holds sixteen-bit units and m_wLength counts them, so 60 characters must
    // give a length of 60.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text->m_pText), text->m_wLength),
              std::u16string(60, u'\u00E9'))
        << "every character, none cut in half";
}

TEST_F(PlateLayout, TheColoursGoToTheirLabels) {
    XHeadEffect* plate = Plate();
    ASSERT_NE(plate, nullptr);
    plate->setNameColor(10, 20, 30);
    plate->setGuildColor(40, 50, 60);
    // Every channel has a different value, so a swapped channel or label would show up.
    EXPECT_EQ((std::vector<float>{plate->m_pNameLabel->m_fR, plate->m_pNameLabel->m_fB}), (std::vector<float>{10, 30}));
    EXPECT_EQ((std::vector<float>{plate->m_pGuildLabel->m_fG, plate->m_pGuildLabel->m_fB}),
              (std::vector<float>{50, 60}));
    // No VIP colour was set in this test, so this is the plate's default, untouched by the two
    // setters above.
    EXPECT_EQ((std::vector<int>{plate->m_stVipColor.r, plate->m_stVipColor.g, plate->m_stVipColor.b}),
              (std::vector<int>{255, 204, 0}));
}

}  // namespace
}  // namespace xtest
