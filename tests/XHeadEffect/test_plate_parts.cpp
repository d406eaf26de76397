// What the plate takes from the pools goes back with its clean-up, linked or
// not; a part an exhausted pool withheld is left out and the plate goes on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "XHeadEffect/PlateStage.h"
#include "support/FailingNew.h"

namespace xtest {
namespace {

using PlateParts = PlateStage;

TEST_F(PlateParts, EveryLabelAndPictureGoesBackWithTheCleanup) {
    struct Case {
        const char* what;
        std::function<void(XHeadEffect&)> fill;
    };
    const Case cases[] = {
        {"nothing set: both labels unlinked", [](XHeadEffect&) {}},
        {"a name only", [](XHeadEffect& p) { p.setRoleName("Hero"); }},
        {"a level without an icon", [](XHeadEffect& p) { p.setVipLevel(5); }},
        {"every part", [this](XHeadEffect& p) { Fill(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (XBaseWindow* spare = XHeadEffect::Create()) spare->Cleanup();  // no block is made below
        if (XBaseWindow* spare = XLabel::Create()) spare->Cleanup();
        const uint32_t labels = FreeLabels(), windows = FreeWindows();
        XHeadEffect* plate = static_cast<XHeadEffect*>(XHeadEffect::Create());
        ASSERT_NE(plate, nullptr);
        c.fill(*plate);
        plate->Cleanup();
        EXPECT_EQ(FreeLabels(), labels);
        EXPECT_EQ(FreeWindows(), windows);
        EXPECT_EQ(plate->m_pNameLabel, nullptr);
        EXPECT_EQ(plate->m_pVipLabel, nullptr);
    }
}

TEST_F(PlateParts, APartItsExhaustedPoolWithholdsIsLeftOut) {
    // The plate pool, and the pool not exhausted, have free ones.
    for (XBaseWindow* spare : {XHeadEffect::Create(), XLabel::Create(), XBaseWindow::Create()})
        if (spare) spare->Cleanup();
    struct Case {
        bool labels;  // which pool is exhausted: the labels' or the plain windows'
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.labels ? "labels" : "windows");
        std::vector<XBaseWindow*> held = c.labels ? TakeAll<XLabel>() : TakeAll<XBaseWindow>();
        g_nFailFrom = c.labels ? sizeof(XLabel) * XMemPoolBlock<XLabel>::value
                               : sizeof(XBaseWindow) * XMemPoolBlock<XBaseWindow>::value;
        XHeadEffect* plate = Plate();
        if (plate) {
            const char16_t units[] = u"Ab";
            plate->setRoleName("Hero");
            plate->SetRoleNameByUnicode(reinterpret_cast<const char*>(units));
            plate->setRoleGuild("Guild");
            plate->setNameColor(1, 2, 3);
            plate->setGuildColor(1, 2, 3);
            plate->setVipResPath(m_szIcon.c_str());
            plate->setVipLevel(5);
            plate->setTitle(m_szTitle.c_str());
            plate->setPKTitle(m_szPK.c_str());
        }
        g_nFailFrom = 0;
        for (XBaseWindow* window : held) window->Cleanup();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->m_pNameLabel == nullptr, c.labels);
        EXPECT_EQ(plate->m_pGuildLabel == nullptr, c.labels);
        EXPECT_EQ(plate->m_pVipLabel == nullptr, c.labels);
        EXPECT_FALSE(plate->m_pVipLabel && Linked(*plate, plate->m_pVipLabel)) << "no icon to stand by";
        EXPECT_EQ(plate->m_pVipWnd == nullptr, !c.labels);
        EXPECT_EQ(plate->m_pTitleWnd == nullptr, !c.labels);
        EXPECT_EQ(plate->m_pPKTitleWnd == nullptr, !c.labels);
        if (c.labels) {
            // The pictures stand on the rows of no name and no guild.
            EXPECT_EQ(plate->m_pTitleWnd->m_fY, kIconH + 5);
            EXPECT_EQ(plate->m_pPKTitleWnd->m_fY, kIconH + 5 + kTitleH + 5);
        } else {
            EXPECT_EQ(plate->m_pNameLabel->m_fX, (kW - (10 + plate->m_pNameLabel->m_fW)) / 2 + 10);
        }
        plate->ClearPKTitle();
        ClearLayers();
    }
}

}  // namespace
}  // namespace xtest
