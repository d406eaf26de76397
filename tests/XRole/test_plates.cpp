// The name plate and the edition-100 head HP bar a role carries.
#include "RoleStage.h"

#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "support/PlateName.h"

namespace {

// Gives roles a name plate and a head HP bar and reads back the colour, text and bar values they
// end up with. Role id 1 supplies the plate height. The kind has to be set before the name or the
// bar is made, since it picks the name's colour and decides whether there is a bar at all. The
// plate and the bar belong to the role and are gone after OnRelease.
class RolePlates : public xtest::RoleStage {
protected:
    RolePlates() {
        // Offset 17 is the SHORT column: WORD, BYTE and seven WORDs before it take 2 + 1 + 14
        // bytes. It is signed, so -40 comes back as the plate height.
        RoleTable({{1, {{17, -40}}}});
        m_rRole.SetRoleID(1);
    }

    // The name the role keeps, when its plate shows a name: the stage has no
    // fonts to lay the plate's text out.
    static std::u16string Plate(const XRole& role) {
        if (!xtest::PlateNamed(role.m_pHeadEffect)) return u"-";
        return std::u16string(reinterpret_cast<const char16_t*>(role.m_szName));
    }
    static std::vector<int> NameColor(const XRole& role) {
        const XLabel& name = *role.m_pHeadEffect->m_pNameLabel;
        return {int(name.m_fR), int(name.m_fG), int(name.m_fB)};
    }
    static std::string Bytes(const std::u16string& text) {
        // The size counts one unit more than the text, so the two zero bytes of the UTF-16
        // terminator are part of the copy.
        return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
    }

    XRole& m_rRole = m_aoRoles[0];
};

TEST_F(RolePlates, TheNameIsColouredByKind) {
    struct Case {
        uint8_t kind;
        eng::Color3B unicode;  // by SetRoleNameByUnicode
        eng::Color3B text;     // by SetRoleName
    };
    const eng::Color3B keep{255, 255, 255}, magenta{255, 0, 255}, olive{170, 187, 0};
    // The two setters differ for kinds 2 and 20: SetRoleNameByUnicode leaves the colour as it was,
    // SetRoleName paints it magenta.
    const Case cases[] = {{1, {255, 255, 255}, {255, 255, 255}}, {3, {0, 255, 0}, {0, 255, 0}},
                          {4, {0, 255, 255}, {0, 255, 255}},     {9, magenta, magenta},
                          {16, magenta, magenta},                {11, olive, olive},
                          {17, olive, olive},                    {2, keep, magenta},
                          {20, keep, magenta}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        XRole& role = *Take();
        role.SetRoleID(1);
        role.m_byTypeB = c.kind;
        role.SetRoleNameByUnicode(Bytes(u"ab").c_str());
        ASSERT_NE(role.m_pHeadEffect, nullptr);
        EXPECT_EQ(NameColor(role), (std::vector<int>{c.unicode.r, c.unicode.g, c.unicode.b}));
        // Back to white, so that the colour read next comes from SetRoleName and not from the call
        // before.
        role.m_pHeadEffect->setNameColor(keep.r, keep.g, keep.b);
        role.SetRoleName("cd");
        EXPECT_EQ(NameColor(role), (std::vector<int>{c.text.r, c.text.g, c.text.b}));
        EXPECT_TRUE(xtest::PlateNamed(role.m_pHeadEffect));
        EXPECT_EQ(role.m_wPlateHeight, -40);
        EXPECT_TRUE(role.m_pHeadEffect->IsShown());
    }
}

TEST_F(RolePlates, TheNameKeepsAtMost31UnitsAndNeverReadsPastTheTextGiven) {
    const std::u16string longName(40, u'x');
    m_rRole.SetRoleNameByUnicode(Bytes(longName).c_str());
    EXPECT_EQ(Plate(m_rRole), std::u16string(31, u'x'));
    // Three units and no terminator within the bytes given.
    const char16_t exact[3] = {u'p', u'q', u'r'};
    m_rRole.SetRoleNameByUnicode(reinterpret_cast<const char*>(exact), sizeof exact);
    // The buffer held 31 x's a moment ago, so reading exactly "pqr" shows that a terminator was
    // written after the third unit.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(m_rRole.m_szName)), u"pqr");
    EXPECT_EQ(Plate(m_rRole), u"pqr");
    XHeadEffect* plate = m_rRole.m_pHeadEffect;
    m_rRole.SetRoleNameByUnicode(Bytes(u"").c_str());
    // One byte is less than one UTF-16 unit, so it counts as empty text and the old name stays.
    m_rRole.SetRoleNameByUnicode(reinterpret_cast<const char*>(exact), 1);
    EXPECT_EQ(Plate(m_rRole), u"pqr") << "empty text is ignored";
    EXPECT_EQ(m_rRole.m_pHeadEffect, plate) << "one plate for the role's life";
    m_rRole.OnRelease();
    EXPECT_EQ(m_rRole.m_pHeadEffect, nullptr);
}

TEST_F(RolePlates, TheHeadBarIsForKinds13To16OfEdition100) {
    struct Case {
        uint16_t edition;
        uint8_t kind;
        bool bar;
    };
    // Kind 15 gets no bar although 13, 14 and 16 do, and in edition 0 even kind 13 goes without.
    const Case cases[] = {{100, 13, true}, {100, 14, true}, {100, 16, true},
                          {100, 15, false}, {100, 3, false}, {0, 13, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << int(c.kind));
        g_wChannelNum = c.edition;
        XRole& role = *Take();
        role.m_byTypeB = c.kind;
        role.m_dwMaxHP = 500;
        role.m_dwHP = 300;
        role.InitRoleHeadHP("frame.png", "bar.png");
        EXPECT_EQ(role.GetIsShowHeadHpPro(), c.bar);
        if (!c.bar) continue;
        EXPECT_EQ(role.m_pHeadHpBar->m_dwPerValue, 500u);
        EXPECT_EQ(role.m_pHeadHpBar->m_byBarCount, 1);
        EXPECT_EQ(role.m_pHeadHpBar->m_byImages, 0) << "no frame \"bar.png\" here: the slot stays empty";
        EXPECT_EQ(role.m_pHeadHpBar->m_dwValue, 300u);
        role.m_dwHP = 120;
        // The bar does not follow m_dwHP by itself here; the new 120 is checked after this call.
        role.UpdateHeadHpPro();
        EXPECT_EQ(role.m_pHeadHpBar->m_dwValue, 120u);
    }
}

TEST_F(RolePlates, TheHeadBarSpreadsMaxHPOverItsBarsAndNoBarsCountAsOne) {
    g_wChannelNum = 100;
    m_rRole.m_byTypeB = 13;
    m_rRole.InitRoleHeadHP("", "");
    ASSERT_NE(m_rRole.m_pHeadHpBar, nullptr);
    EXPECT_EQ(m_rRole.m_pHeadHpBar->m_dwPerValue, 1u) << "MaxHP 0 gives at least 1";
    EXPECT_EQ(m_rRole.m_pHeadHpBar->m_byImages, 0) << "no names, no images";
    // Each bar stands for MaxHP divided by the number of bars: 1000 / 4 = 250. Twelve bars give
    // 100 and not 83, so the divisor stops at 10. Zero bars divide by 1, which also avoids a
    // division by zero.
    const std::pair<uint8_t, uint32_t> cases[] = {{4, 250}, {12, 100}, {0, 1000}};
    for (const auto& [bars, per] : cases) {
        SCOPED_TRACE(int(bars));
        m_rRole.m_dwMaxHP = 1000;
        m_rRole.m_pHeadHpBar->m_byBarCount = bars;
        m_rRole.SetHeadHpProMaxHP();
        EXPECT_EQ(m_rRole.m_pHeadHpBar->m_dwPerValue, per);
        // The test never sets m_dwHP, so the 1000 is MaxHP: SetHeadHpProMaxHP fills the bar.
        EXPECT_EQ(m_rRole.m_pHeadHpBar->m_dwValue, 1000u);
    }
    m_rRole.OnRelease();
    EXPECT_EQ(m_rRole.m_pHeadHpBar, nullptr);
}

}  // namespace
