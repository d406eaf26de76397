// What a role's drawing hands its act animations: nothing for roles that do
// not show, the blink and fade alpha, the after-images that have begun to
// fade, the rising soul, and the marker setters.
#include "AfterImage.h"
#include "RoleDrawStage.h"

#include "XBase/XScreenGlobals.h"
#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XProssBar.h"

namespace {

// Calls the role's drawing methods and reads what the recording animations noted: point, scale,
// alpha, blend, frame and order. The stage gives act n its own animation, so Draws(n) tells which
// act was drawn, and the records add up until the test ends. The camera, the slow motion, the
// controlled role and the edition are shared state that changes the result, so tests set them
// before drawing. Effects and windows made on the stack are hooked into the role and have to be
// unhooked before they go out of scope.
class RoleDraw : public xtest::RoleDrawStage {
protected:
    struct Place {
        float x, y, scale;
        bool flip;
        unsigned blendDst;  // the source is always 770
    };
    // One scale is compared with both axes, so this does not suit the soul, which stretches
    // unevenly. Alpha and frame are left to the caller.
    static void ExpectDrawn(const xtest::RecordingAnimation::Drawn& d, const Place& p) {
        EXPECT_FLOAT_EQ(d.x, p.x);
        EXPECT_FLOAT_EQ(d.y, p.y);
        EXPECT_FLOAT_EQ(d.sx, p.scale);
        EXPECT_FLOAT_EQ(d.sy, p.scale);
        EXPECT_EQ(d.flip, p.flip);
        EXPECT_EQ(d.blend.src, 770u);
        EXPECT_EQ(d.blend.dst, p.blendDst);
    }
};

TEST_F(RoleDraw, RolesThatDoNotShowDrawNothing) {
    struct Case {
        const char* what;
        void (*hide)(XRole&);
    };
    const Case cases[] = {
        {"not shown", [](XRole& r) { r.SetEnableSee(0); }},
        {"hidden", [](XRole& r) { r.m_byTypeC = 3; }},
        {"no row", [](XRole& r) { r.m_pRoleT = nullptr; }},
        {"act 255", [](XRole& r) { r.m_byAct = XRole::kNoAct; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A second role with the same role ID plays the same animations, so its draws would also
        // land in Draws(0).
        XRole& role = m_aoRoles[1];
        role.SetRoleID(1);
        role.ChangeAct(0, true, 9);
        role.m_astAct[0].OnFrame();
        // Hiding comes last, because SetRoleID and ChangeAct supply the very row and act that two
        // of the cases take away.
        c.hide(role);
        role.OnDraw();
        role.OnDrawShadow();
        EXPECT_TRUE(Draws(0).empty());
        role.Reset();
    }
    // Type C 3 hid the role in the loop above. With type B 2 the same value no longer does.
    m_rRole.m_byTypeC = 3;
    m_rRole.m_byTypeB = 2;
    m_rRole.OnDraw();
    EXPECT_EQ(Draws(0).size(), 1u) << "a hidden pet still shows";
}

TEST_F(RoleDraw, BlinkAndFadeSetTheAlpha) {
    struct Case {
        bool ctrl;
        uint8_t blink, alpha, drawn;
    };
    // An odd blink count halves the alpha and an even one leaves it. The controlled role starts
    // from 255 whatever its own alpha, giving 127 or 255; another role starts from its own, so 200
    // gives 100 or 200.
    const Case cases[] = {
        {true, 3, 40, 127}, {true, 2, 40, 255}, {false, 3, 200, 100}, {false, 2, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.blink));
        m_oMap.m_pCtrlRole = c.ctrl ? &m_rRole : nullptr;
        m_rRole.m_byBlink = c.blink;
        m_rRole.m_byAlpha = c.alpha;
        m_rRole.OnDraw();
        ASSERT_FALSE(Draws(0).empty());
        EXPECT_EQ(Draws(0).back().alpha, c.drawn);
    }
    m_oMap.m_pCtrlRole = nullptr;
}

TEST_F(RoleDraw, TheActDrawsAtTheShakenPointScaledAndMirrored) {
    m_rRole.m_fX = 100;
    m_rRole.m_fY = 50;
    m_rRole.m_fH = 30;
    // The shake is kept in an unsigned byte, 253 here, and must be read back as signed: 100 - 20 -
    // 3 = 77. Read as unsigned, x would be 333. The height adds to y: 50 + 30 = 80.
    m_rRole.m_byShake = uint8_t(-3);
    m_rRole.m_fRoleScale = 1.5f;
    m_rRole.m_byFlip = 1;
    XCamera::Instance()->m_fX = 20;
    m_rRole.OnDraw();
    ASSERT_EQ(Draws(0).size(), 1u);
    ExpectDrawn(Draws(0)[0], {77, 80, 1.5f, true, 771});  // x 100 - 20 - 3
}

TEST_F(RoleDraw, AnAfterImageShowsOnlyOnceItHasBegunToFade) {
    XRole::tagAfterImage& img = xtest::OneAfterImage(m_rRole, 10, 20, 4, 255);
    img.m_fH = 5;
    // A frame other than 0 shows that the image draws the frame it recorded, not the start of the
    // act.
    img.m_wFrame = 1;
    img.m_byFlip = 1;
    img.m_byKind = XRole::AFTERIMG_HALF;
    m_rRole.OnDraw();
    EXPECT_TRUE(Draws(4).empty()) << "fresh: alpha 255";

    img.m_byAlpha = 200;
    m_rRole.OnDraw();
    ASSERT_EQ(Draws(4).size(), 1u);
    EXPECT_EQ(Draws(4)[0].frame, 1) << "the recorded frame";
    EXPECT_EQ(Draws(4)[0].alpha, 200);
    ExpectDrawn(Draws(4)[0], {10, 25, 1, true, 1});  // additive
    EXPECT_TRUE(m_rRole.m_byFlags & XRole::FLAG_AFTERIMG) << "a half-hurt image keeps the flag";

    // Freeing the entry also shows that the flag is worked out anew by each draw: with no image
    // left to draw it is cleared.
    img.m_byAct = XRole::kNoAct;
    m_rRole.OnDraw();
    EXPECT_EQ(Draws(4).size(), 1u) << "a free entry draws nothing";
    EXPECT_FALSE(m_rRole.m_byFlags & XRole::FLAG_AFTERIMG);

    // The entry is made drawable again, so that slow motion alone can explain why no second draw
    // appears.
    img.m_byAct = 4;
    XMapObj::m_bySlow = 3;
    m_rRole.OnDraw();
    XMapObj::m_bySlow = 0;
    EXPECT_EQ(Draws(4).size(), 1u) << "none in slow motion";
}

TEST_F(RoleDraw, RecordedAfterImagesFadeByTheirStepAndTheRingWrapsAfterEight) {
    m_rRole.m_fX = 7;
    m_rRole.m_byFlip = 1;
    m_rRole.m_astAct[m_rRole.m_byAct].m_wFrame = XAnimation::kNone;  // not started
    m_rRole.RecordAfterImage(30, XRole::AFTERIMG_HURT, 159);  // step 159 / 30 = 5
    const XRole::tagAfterImage& first = m_rRole.m_astAfterImg[0];
    EXPECT_EQ(first.m_byAct, m_rRole.m_byAct);
    EXPECT_EQ(first.m_wFrame, 0) << "an act not yet started records frame 0";
    EXPECT_EQ(first.m_byStep, 5);
    EXPECT_EQ(first.m_byFlip, 1);
    EXPECT_EQ(first.m_fX, 7);
    m_rRole.FadeAfterImages();
    EXPECT_EQ(first.m_byAlpha, 154);

    m_rRole.RecordAfterImage(200, XRole::AFTERIMG_PLAIN, 100);  // 100 / 200 is 0: at least 1
    EXPECT_EQ(m_rRole.m_astAfterImg[1].m_byStep, 1);
    m_rRole.RecordAfterImage(0, XRole::AFTERIMG_PLAIN, 3);      // no lifetime: gone on the next fade
    // Three records are in entries 0 to 2. Six more fill 3 to 7 and then take entry 0 again, so
    // its alpha becomes 50 and the count stops at eight.
    for (int i = 0; i < 6; ++i) m_rRole.RecordAfterImage(10, XRole::AFTERIMG_PLAIN, 50);
    EXPECT_EQ(m_rRole.m_byAfterImgHead, 0) << "the ninth record takes the first entry again";
    EXPECT_EQ(m_rRole.m_byAfterImgCount, XRole::kAfterImages);
    EXPECT_EQ(first.m_byAlpha, 50);

    m_rRole.FadeAfterImages();
    // Entry 2 was recorded with alpha 3 and no lifetime, so a single fade frees it.
    EXPECT_EQ(m_rRole.m_astAfterImg[2].m_byAct, XRole::kNoAct);
    // Entry 1 lasts longest: alpha 100 at step 1 needs 100 fades. The entries of alpha 50 lose 5 a
    // fade and are gone after ten.
    for (int i = 0; i < 100; ++i) m_rRole.FadeAfterImages();
    EXPECT_EQ(m_rRole.m_byAfterImgCount, 0) << "all spent: the ring is empty";
    m_rRole.RecordAfterImage(10, XRole::AFTERIMG_PLAIN, 50);
    EXPECT_EQ(m_rRole.m_byAfterImgHead, 0) << "an empty ring starts again at its first entry";
}

TEST_F(RoleDraw, TheSoulRisesAndStretchesAsTheBodyFades) {
    m_rRole.m_byLifeState = 7;
    m_rRole.m_astAct[14].OnFrame();  // the frame update holds them on a frame
    m_rRole.m_astAct[15].OnFrame();
    // Mode 2 shows the soul with act 14 and mode 4 with act 15. For alpha 155, t is 100: x scale
    // 0.1 + 0.8 = 0.9, y scale 0.4 squared + 1 = 1.16, and the soul stands 100 higher.
    struct Case {
        uint8_t mode, alpha, act, drawn;
        float sx, sy, y;
    };
    // t = 255 - alpha: x scale t / 1000 + 0.8, y scale (t * 0.004)^2 + 1.
    const Case cases[] = {
        {2, 155, 14, 255, 0.9f, 1.16f, 100.0f},
        {4, 55, 15, 110, 1.0f, 1.64f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        m_rRole.m_byMoveMode = c.mode;
        m_rRole.m_byAlpha = c.alpha;
        m_rRole.OnDrawSoul();
        ASSERT_EQ(Draws(c.act).size(), 1u);
        const auto& d = Draws(c.act)[0];
        // The soul's alpha is twice the body's, held at 255: 155 would give 310 and is cut to 255,
        // while 55 gives 110.
        EXPECT_EQ(d.alpha, c.drawn);
        EXPECT_NEAR(d.sx, c.sx, 1e-5);
        EXPECT_NEAR(d.sy, c.sy, 1e-5);
        EXPECT_FLOAT_EQ(d.y, c.y);
        EXPECT_EQ(d.blend.dst, 1u);
    }
    m_rRole.m_byMoveMode = 1;
    m_rRole.OnDrawSoul();
    m_rRole.m_byMoveMode = 2;
    m_rRole.m_byMapKind = XMap::TYPE_TOWN;
    m_rRole.OnDrawSoul();
    EXPECT_EQ(Draws(14).size(), 1u) << "no soul while plainly fading, nor in town";
}

TEST_F(RoleDraw, MarkerSettersReplaceAndRemoveTheirEffect) {
    m_oAnis.Add(900, 1);
    const uint32_t free = XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount();
    m_rRole.SetEquipEffectId(900);
    m_rRole.SetEffectId(900);
    ASSERT_TRUE(m_rRole.m_pEquipEffect && m_rRole.m_pRoleEffect);
    EXPECT_EQ(m_rRole.m_wEquipEffectID, 900);
    // Setting the same ID again goes through the replacing path. The free count at the end would
    // be short if the first markers had not gone back to the pool.
    m_rRole.SetEffectId(900);
    m_rRole.SetEquipEffectId(900);
    m_rRole.m_pRoleEffect->m_stAni.OnFrame();
    m_rRole.m_pEquipEffect->m_stAni.OnFrame();
    m_rRole.m_fY = 10;
    m_rRole.OnDraw();
    ASSERT_EQ(m_oAnis[900].m_aDraws.size(), 2u) << "the equip marker at the point, the role marker above the head";
    EXPECT_FLOAT_EQ(m_oAnis[900].m_aDraws[0].y, 10.0f);
    EXPECT_FLOAT_EQ(m_oAnis[900].m_aDraws[1].y, 10.0f + kPlateH);

    m_rRole.SetEffectId(XRole::kNone);
    m_rRole.SetEquipEffectId(XRole::kNone);
    EXPECT_EQ(m_rRole.m_pRoleEffect, nullptr);
    EXPECT_EQ(m_rRole.m_pEquipEffect, nullptr);
    EXPECT_EQ(m_rRole.m_wEquipEffectID, XRole::kNone);
    EXPECT_EQ(XMemPool<XEffect>::GetMemPoolInst()->GetFreeCount(), free) << "every marker went back";
}

TEST_F(RoleDraw, VisibilityPassesToTheCompanionsEvenWhenTheyNameEachOther) {
    XRole& pet = m_aoRoles[1];
    // The two roles name each other, so a setter that passed the value on without a stop would
    // call itself forever.
    m_rRole.m_apElf[0] = &pet;
    pet.m_apElf[0] = &m_rRole;
    m_rRole.SetEnableSee(0);
    EXPECT_EQ(pet.GetEnableSee(), 0);
    EXPECT_EQ(m_rRole.GetEnableSee(), 0);
    pet.m_apElf[0] = nullptr;
    m_rRole.m_apElf[0] = nullptr;
}

TEST_F(RoleDraw, TheUIViewDrawsAtItsPointOnTheGround) {
    // The height must not count in the window view: y stays 40 and does not become 110.
    m_rRole.m_fH = 70;
    m_rRole.OnUIRoleDraw(30, 40, 1.0f, 255);
    ASSERT_EQ(Draws(0).size(), 1u);
    EXPECT_FLOAT_EQ(Draws(0)[0].x, 30.0f);
    EXPECT_FLOAT_EQ(Draws(0)[0].y, 40.0f);
}

TEST_F(RoleDraw, InitializeShodowRefusesAnEmptyNameAndLogsAMissingFrame) {
    // The sprite is static and made once. If one were left over, InitializeShodow would return
    // true whatever the name and the refusals could not be seen.
    ASSERT_EQ(XRole::m_pShadowSprite, nullptr);
    EXPECT_FALSE(XRole::InitializeShodow(""));
    EXPECT_FALSE(XRole::InitializeShodow(nullptr));
    EXPECT_FALSE(XRole::InitializeShodow("no-such-shadow.png"));
    EXPECT_TRUE(m_log.contains("[static bool XRole::InitializeShodow(char const*)][0]create faild!"));
    EXPECT_EQ(XRole::m_pShadowSprite, nullptr);
}

TEST_F(RoleDraw, BoundEffectsOfBindTwoThreeAnd255GoBehindTheRoleTheOthersInFront) {
    const uint8_t binds[] = {1, 2, 3, 255, 4};
    XEffect effects[std::size(binds)];
    for (size_t i = 0; i < std::size(binds); ++i) {
        const uint16_t ani = uint16_t(800 + i);
        m_oAnis.Add(ani, 1);
        effects[i].m_wEffectID = 5;
        effects[i].m_byBind = binds[i];
        effects[i].m_stAni.m_wAniID = ani;
        effects[i].m_stAni.OnFrame();
        // The list links the effects themselves, which live in this function's array. They must be
        // taken out again before it ends, or the role would keep pointers to dead objects.
        m_rRole.m_lstEffect.AddObj(&effects[i]);
    }
    m_rRole.OnDraw();
    ASSERT_EQ(Draws(0).size(), 1u);
    // Serials run across the animations, so a lower one means drawn earlier and therefore behind.
    const int role = Draws(0)[0].serial;
    for (size_t i = 0; i < std::size(binds); ++i) {
        SCOPED_TRACE(int(binds[i]));
        const auto& drawn = m_oAnis[uint16_t(800 + i)].m_aDraws;
        ASSERT_EQ(drawn.size(), 1u);
        const bool behind = binds[i] == 2 || binds[i] == 3 || binds[i] == 255;
        EXPECT_EQ(drawn[0].serial < role, behind);
    }
    for (XEffect& effect : effects) m_rRole.m_lstEffect.DelObj(&effect);
}

// A window that writes down where it was drawn instead of drawing.
template <class Window>
class DrawnAt : public Window {
public:
    // The size decides where the role puts the window, so it is given by hand. The base depends on
    // the template parameter, hence its members need this->.
    explicit DrawnAt(float w, float h) {
        this->m_fW = w;
        this->m_fH = h;
        this->ShowWindow(true);
    }
    void OnDraw(float x, float y, float, uint8_t) override { m_aAt.push_back({x, y}); }
    std::vector<std::pair<float, float>> m_aAt;
};

TEST_F(RoleDraw, ThePlateAndTheHeadBarSitOverTheHeadByTheirSize) {
    DrawnAt<XHeadEffect> plate(60, 20);
    DrawnAt<XProssBar> bar(80, 10);
    m_rRole.m_pHeadEffect = &plate;
    m_rRole.m_pHeadHpBar = &bar;
    m_rRole.m_wPlateHeight = kPlateH;
    m_rRole.m_fRoleScale = 1.5f;
    m_rRole.m_fX = 100;
    m_rRole.m_fY = 50;
    struct Case {
        uint16_t edition;
        uint8_t kind, slow;
        size_t plates, bars;
    };
    // Plates and bars are running totals over the rows, so their order matters. Kind 3 draws a
    // plate in the first row, but in slow motion the total stays 1. Kind 13 adds a bar with or
    // without slow motion.
    const Case cases[] = {{0, 3, 0, 1, 0}, {100, 13, 0, 1, 1}, {100, 13, 3, 1, 2}, {100, 14, 0, 1, 3},
                          {100, 3, 3, 1, 3}, {0, 12, 0, 2, 3},  {100, 18, 0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        g_wChannelNum = c.edition;
        m_rRole.m_byTypeB = c.kind;
        XMapObj::m_bySlow = c.slow;
        m_rRole.OnDraw();
        XMapObj::m_bySlow = 0;
        EXPECT_EQ(plate.m_aAt.size(), c.plates) << "plates for kinds 0-5, 12 and 18 on, none in slow motion";
        EXPECT_EQ(bar.m_aAt.size(), c.bars) << "bars in edition 100 for kinds 13, 14 and 16";
    }
    // The plate's lower edge sits at the scaled plate height, 50 + 60 = 110, and its own height is
    // not used. The bar is lowered by its own height: 50 + 60 - 10 = 100.
    EXPECT_EQ(plate.m_aAt[0], std::make_pair(70.0f, 110.0f)) << "x - 60 / 2, y + 40 x 1.5";
    EXPECT_EQ(bar.m_aAt[0], std::make_pair(60.0f, 100.0f)) << "x - 80 / 2, 40 x 1.5 + y - 10";
    // Both windows are locals and end before the role does, so its pointers are cleared first.
    m_rRole.m_pHeadEffect = nullptr;
    m_rRole.m_pHeadHpBar = nullptr;
}

}  // namespace
