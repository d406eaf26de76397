// The steps of a role's frame around its life states: hit chains, hidden
// roles, hit-stop, MP regeneration, fading out, shake, bound effects,
// sparkles, the frame data, body areas, markers and the AI's cadence.
#include "FrameStage.h"

#include "XCamera/XCamera.h"
#include "XSound/XSoundManager.h"
#include "support/LooseSoundScope.h"

namespace {

// Adds nothing to the stage but a suite name. The tests set fields of a role, run OnFrame and
// compare what the frame left in the role, its bound effects, the map's areas and the recorded
// events. g_wChannelNum serves as the edition where the rules differ.
class RoleFrame : public xtest::FrameStage {};

// A pending act in m_byHitNextAct outranks the running one: the frame drops the bound effects,
// stops the role and switches to act 8. The field then returns to 255, its value for none, so it
// acts once.
TEST_F(RoleFrame, AHitChainEndsTheRolesAttacksAndForcesTheNextAct) {
    Record(700, 1);
    m_rRole.SpawnEffect(700, 255);
    XEffect* effect = m_rRole.m_lstEffect.m_pHead;
    XCollisionArea area;
    area.m_pOwner = effect;
    // The area is owned by the bound effect. When the chain ends that effect, the entry stays in
    // the list with a null owner; otherwise it would point at an effect that is gone.
    m_oMap.CollideReg(XMap::COLLIDE_ATTACK, 1, area);
    Place(5, 5);
    m_rRole.m_fVX = m_rRole.m_fVY = m_rRole.m_fVH = 40;
    m_rRole.m_byHitNextAct = 8;
    EXPECT_EQ(m_rRole.OnFrame(), 1);
    EXPECT_EQ(m_rRole.m_byAct, 8);
    EXPECT_EQ(m_rRole.m_byHitNextAct, 255);
    EXPECT_EQ(Bound(), "");
    EXPECT_EQ(m_oMap.GetAreas(XMap::COLLIDE_ATTACK, 1)[0].m_pOwner, nullptr) << "its attack area is gone";
    EXPECT_EQ(m_rRole.m_fVX, 0);
    EXPECT_EQ(m_rRole.m_fVY, 0);
}

// Type 9 returns 0 and its act stays on frame 0. Type 2, with the same m_byTypeC, returns 1 and
// steps to frame 1.
TEST_F(RoleFrame, HiddenRolesStandStillButPets) {
    for (uint8_t kind : {9, 2}) {
        SCOPED_TRACE(int(kind));
        m_rRole.m_byTypeB = kind;
        m_rRole.m_byTypeC = 3;
        Place(0, 0);
        EXPECT_EQ(m_rRole.OnFrame(), kind == 2 ? 1 : 0);
        EXPECT_EQ(m_rRole.m_astAct[0].m_wFrame, kind == 2 ? 1 : 0);
    }
}

TEST_F(RoleFrame, AHeldActNeitherMovesThinksNorStartsSkillsButItsEffectsAndTimersRun) {
    Record(700, 1);
    m_rRole.SpawnEffect(700, 255);
    const XAnimation& effectAni = m_rRole.m_lstEffect.m_pHead->m_stAni;
    XAIT ai{};
    m_rRole.m_pAIData = &ai;
    m_rRole.m_byThinkCD = 5;  // counted down only by a think step
    Place(1, 1);
    m_rRole.m_fVX = 100;
    m_rRole.m_byMoveMode = 1;
    // Freezes the act for two frames. The speed, the skill request and the think counter are set
    // so that a frame without a hold would change each of them.
    m_rRole.m_astAct[1].m_wHold = 2;
    m_rRole.UseSkill(0);
    m_rRole.m_byBlink = m_rRole.m_byTint = 5;
    m_rRole.m_byShake = 4;
    AdvanceMs(5);
    m_rRole.m_astSkill[2] = XRole::tagSkill{1, 0, 255, 0, 0};

    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_fX, 0) << "no move";
        EXPECT_EQ(m_rRole.m_byThinkCD, 5) << "no thought";
        EXPECT_EQ(m_rRole.m_byPendingSkill, 0) << "no skill start";
        EXPECT_EQ(m_rRole.m_byAct, 1);
        EXPECT_EQ(m_rRole.m_astAct[1].m_wHold, 2 - frame);
        EXPECT_EQ(m_rRole.m_byBlink, 5 - frame);
        EXPECT_EQ(m_rRole.m_byTint, 5 - frame);
        // The effect shows its first frame before it steps, so it stands at 0 after one role frame
        // and at 1 after two.
        EXPECT_EQ(effectAni.m_wFrame, frame - 1) << "the bound effect plays";
    }
    EXPECT_EQ(m_rRole.m_astSkill[2].m_byCooling, 0) << "the cool-down ended";
    EXPECT_EQ(int8_t(m_rRole.m_byShake), 2);
    // With the hold at 0, this one frame takes up the waiting skill as act 4 and counts the think
    // delay from 5 to 4.
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_byAct, 4) << "the hold is over";
    EXPECT_EQ(m_rRole.m_byThinkCD, 4);
}

// Each frame turns the sign and takes 1 off the size until 0, which stays. The field is an
// unsigned byte, so -3 is stored as 253 and needs the cast to read as signed.
TEST_F(RoleFrame, TheShakeSwingsBackToRest) {
    Place(0, 0);
    m_rRole.m_byShake = 4;
    std::string swings;
    for (int i = 0; i < 5; ++i) {
        m_rRole.OnFrame();
        swings += std::to_string(int8_t(m_rRole.m_byShake)) + " ";
    }
    EXPECT_EQ(swings, "-3 2 -1 0 0 ");
}

// Edition 0 adds 3 plus the bonus: 10 + 3 + 2 = 15, while 98 + 5 stops at the maximum of 100.
// Edition 100 adds 7 for the same bonus. In the "no wrap" case 0xFFFFFFF0 + 65538 would wrap in 32
// bits to 65522, which is under the maximum, so a cap applied after the sum would not catch it.
TEST_F(RoleFrame, MPRegeneratesOnDungeonsByTheEditionsRuleUpToTheMaximumWithoutWrapping) {
    struct Case {
        const char* what;
        uint16_t edition;
        int map;
        uint32_t mp, maxMp;
        uint16_t bonus;
        uint32_t after;  // MP after the frame
    } const cases[] = {
        {"3 + bonus", 0, XMap::TYPE_IZ, 10, 100, 2, 15},
        {"events dungeon", 0, XMap::TYPE_EVENTS_IZ, 10, 100, 0, 13},
        {"capped", 0, XMap::TYPE_IZ, 98, 100, 2, 100},
        {"full", 0, XMap::TYPE_IZ, 100, 100, 2, 100},
        {"town", 0, XMap::TYPE_TOWN, 10, 100, 2, 10},
        {"edition 100", 100, XMap::TYPE_IZ, 10, 100, 2, 17},
        {"no wrap", 0, XMap::TYPE_IZ, 0xFFFFFFF0u, 0xFFFFFFFFu, 65535, 0xFFFFFFFFu},
    };
    Listen(24);
    Place(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_wChannelNum = c.edition;
        OnMap(c.map);
        m_rRole.m_dwMP = c.mp;
        m_rRole.m_dwMaxMP = c.maxMp;
        m_rRole.m_wReMp = c.bonus;
        // A next tick of 0 is due at once, whatever the clock says, so one frame is enough for
        // each case.
        m_rRole.m_fNextReMp = 0;
        RunLua("events = {}");
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_dwMP, c.after);
        EXPECT_EQ(Events(), c.after != c.mp ? "24:0" : "");
    }
}

TEST_F(RoleFrame, MPRegeneratesOnceAPeriodOfTheGameClock) {
    struct Case {
        uint16_t edition;
        uint64_t period;
    } const cases[] = {{0, 1000}, {100, 500}};
    Place(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        m_rRole.m_dwMP = 0;
        m_rRole.m_dwMaxMP = 1000;
        m_rRole.m_fNextReMp = 0;
        m_rRole.OnFrame();
        const uint32_t first = m_rRole.m_dwMP;
        // The clock has not moved since the tick, so this frame adds nothing: ticks follow time,
        // not the number of frames.
        m_rRole.OnFrame();
        AdvanceMs(c.period - 1);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_dwMP, first) << "not yet";
        AdvanceMs(1);
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_dwMP, 2 * first);
    }
}

TEST_F(RoleFrame, ANextRegenerationTickBeyondTheClocksRangeWaitsRatherThanWrapping) {
    // Row 34 gives edition 100 a period of kHuge and 7 MP a tick. A next tick that wrapped would
    // lie in the past, and the role would gain MP again too early.
    Load(XTableFile::stConfig, Source({"DWORD", "DWORD", "DWORD"}, {{34, {long(kHuge), 7, 0}}}));
    g_wChannelNum = 100;
    Place(0, 0);
    m_rRole.m_dwMaxMP = 1000;
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_dwMP, 7u);
    AdvanceMs(2000);
    m_rRole.OnFrame();
    EXPECT_EQ(m_rRole.m_dwMP, 7u);
}

// The fade ends in the frame where less alpha is left than the offset takes. With 4, 63 frames
// leave 255 - 252 = 3 and the 64th ends it; with 255, the first frame leaves exactly 0 and the
// second ends it.
TEST_F(RoleFrame, AFadingRoleLosesTheOffsetAFrameThenBecomesARemovableNPC) {
    struct Case {
        uint8_t offset;
        int frames;  // frames until it is removable
        const char* events;
    } const cases[] = {{4, 64, "31:0"}, {2, 128, ""}, {255, 2, "31:0"}};
    Listen(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.offset));
        RunLua("events = {}");
        XRole::m_byDeadAlphaOffSet = c.offset;
        // The previous case ended with type 4, so the type is set again for each fade.
        m_rRole.m_byTypeB = 9;
        m_rRole.m_byTypeC = 1;
        Place(0, 0);
        m_rRole.Disappear();
        for (int i = 1; i < c.frames; ++i) ASSERT_EQ(m_rRole.OnFrame(), 0);
        EXPECT_EQ(m_rRole.m_byLifeState, 8);
        EXPECT_EQ(m_rRole.m_byAlpha, 255 - (c.frames - 1) * c.offset);
        EXPECT_EQ(m_rRole.OnFrame(), 0);
        EXPECT_EQ(Look(), "0 7 0 0 3");
        EXPECT_EQ(m_rRole.m_byAlpha, 0);
        EXPECT_EQ(m_rRole.m_byTypeB, 4);
        EXPECT_EQ(Events(), c.events);
        // The act loops over 3 frames: 64 steps leave it on frame 1, 128 steps on frame 2.
        EXPECT_EQ(m_rRole.m_astAct[0].m_wFrame, c.frames % 3) << "the act still steps while fading";
    }
}

// Flags are taken in the order 0x40, 0x80, 0x10, 0x08, and the one taken is cleared: 0xD0 spawns
// 2601 and leaves 0x90. In edition 0, 0x10 and 0x08 share effect 2603 and differ in tint. Bit 0x20
// spawns nothing and stays set.
TEST_F(RoleFrame, StatusSparklesComeOneAFrameInTheirOrderWithTheirEditionsEffectsAndTints) {
    for (uint16_t id : {2601, 2602, 2603, 2605, 2606, 2607, 2608}) Record(id, 1);
    struct Case {
        uint16_t edition;
        uint8_t flags;
        const char* bound;
        uint8_t left;
        eng::Color3B tint;
    } const cases[] = {
        {0, 0x40 | 0x80 | 0x10, "2601:255", 0x80 | 0x10, {255, 255, 255}},
        {0, 0x80 | 0x08, "2602:255", 0x08, {255, 255, 255}},
        {0, 0x10 | 0x08, "2603:255", 0x08, {128, 255, 0}},
        {0, 0x08 | 0x20, "2603:255", 0x20, {55, 202, 232}},
        {100, 0x40, "2601:255 2606:255", 0, {255, 255, 255}},
        {100, 0x80, "2605:255 2607:255", 0, {255, 255, 255}},
        {100, 0x10, "2608:255", 0, {128, 255, 0}},
        {0, 0x20, "", 0x20, {255, 255, 255}},
    };
    Place(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edition) + "/" + std::to_string(c.flags));
        g_wChannelNum = c.edition;
        m_rRole.CleanEffect();
        m_rRole.m_byFlags = c.flags;
        m_rRole.OnFrame();
        EXPECT_EQ(Bound(), c.bound);
        EXPECT_EQ(m_rRole.m_byFlags, c.left);
        for (const XEffect* effect = m_rRole.m_lstEffect.m_pHead; effect; effect = effect->m_pNext) {
            EXPECT_EQ(effect->m_stColor.g, c.tint.g);
            EXPECT_EQ(effect->m_stColor.b, c.tint.b);
            EXPECT_EQ(effect->m_pOwner, &m_rRole);
        }
    }
}

// Acts 10 and 13 give their effects slots 0 and 3, act 4 gives 255. Act 29 while riding gives 7 in
// edition 100 but 255 in edition 0. The frame's 30 pixels follow the facing, so flip 1 ends at
// -30.
TEST_F(RoleFrame, AFramesDataActsOnceWithTheActsSkillSlot) {
    Record(701, 1);
    Record(702, 1);
    struct Case {
        uint8_t act;
        uint16_t edition;
        bool riding;
        uint8_t flip;
        const char* bound;
        float x;
    } const cases[] = {
        {10, 0, false, 0, "701:0 702:0", 30},  {13, 0, false, 1, "701:3 702:3", -30},
        {4, 0, false, 0, "701:255 702:255", 30}, {29, 100, true, 0, "701:7 702:7", 30},
        {29, 0, true, 0, "701:255 702:255", 30},
    };
    Control();
    Listen(56);
    XCamera* camera = XCamera::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.act));
        g_wChannelNum = c.edition;
        m_rRole.m_wRideID = c.riding ? 1 : XRole::kNone;
        m_rRole.CleanEffect();
        RunLua("events = {}");
        m_rRole.m_fX = 0;
        m_rRole.m_fVH = 0;
        m_rRole.m_fVY = 80;
        m_rRole.m_byFlip = c.flip;
        m_rRole.m_byAfterImgCount = 0;
        // Frame 1 is the one the act steps onto in the first OnFrame after Place, so its data acts
        // at once.
        XFrameInfo& frame = ActFrame(c.act, 1);
        frame.m_sMovX = 30;
        frame.m_sSpdH = 50;
        frame.m_awEffID[0] = 701;
        // With the first and the fifth entry filled, a scan that stopped early would miss 702.
        frame.m_awEffID[4] = 702;
        frame.m_wCameraID = 7;
        frame.m_byCutIn = 1;
        frame.m_byStay = 20;
        Place(c.act, 5);
        // The camera is a singleton whose counter runs on from case to case, so the check is on
        // its growth.
        const uint32_t effects = camera->m_dwEffectCount;
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_fX, c.x) << "moved, not scaled, its velocity stopped";
        EXPECT_EQ(m_rRole.m_fVY, 0);
        EXPECT_EQ(m_rRole.m_fVH, 50);
        EXPECT_EQ(Bound(), c.bound);
        EXPECT_EQ(camera->m_dwEffectCount, effects + 1);
        EXPECT_EQ(camera->m_wEffectID, 7);
        EXPECT_EQ(Events(), "56:1") << "the controlled role's cut-in";
        ASSERT_EQ(m_rRole.m_byAfterImgCount, 1);
        const XRole::tagAfterImage& img = m_rRole.m_astAfterImg[m_rRole.m_byAfterImgHead];
        // 255 / 20 is 12 in whole numbers, which leaves 243.
        EXPECT_EQ(img.m_byAlpha, 255 - 255 / 20) << "recorded at 255, faded once";
        EXPECT_EQ(img.m_byKind, XRole::AFTERIMG_PLAIN);

        // The frame's data is used up: the next frame of the same animation
        // frame (held) does nothing.
        m_rRole.m_astAct[m_rRole.m_byAct].m_wHold = 1;
        m_rRole.m_astAct[m_rRole.m_byAct].m_pFrameInfo = &frame;
        m_rRole.OnFrame();
        EXPECT_EQ(m_rRole.m_fX, c.x);
        EXPECT_EQ(Bound(), c.bound);
        // The reference writes into the act's own frame data, so the values are taken out again.
        // For effects and the camera kNone, not 0, means none.
        frame.m_sMovX = frame.m_sSpdH = 0;
        for (uint16_t& id : frame.m_awEffID) id = XFrameInfo::kNone;
        frame.m_wCameraID = XFrameInfo::kNone;
        frame.m_byCutIn = frame.m_byStay = 0;
    }
}

TEST_F(RoleFrame, AFramePlaysItsSoundById) {
    xtest::LooseSoundScope sound;
    ASSERT_TRUE(sound.loaded());
    ActFrame(0, 1).m_wSoundID = sound.kSound;
    Place(0, 0);
    m_rRole.OnFrame();
    EXPECT_EQ(XSoundManager::m_bySoundNum, 1);
    EXPECT_EQ(XSoundManager::m_ostSoundID[0], sound.kSound);
    ActFrame(0, 1).m_wSoundID = XFrameInfo::kNone;
}

// The box is scaled by 2 and set off from the role: x runs from 100 + 4 * 2 = 108 to 108 + 20 * 2
// = 148. Facing left mirrors it around 100, to 52 and 92, with x1 still the smaller edge. Heights
// run from 6 * 2 = 12 to 12 + 8 * 2 = 28, while m_fY becomes the depth, with a half depth of 3 * 2
// = 6.
TEST_F(RoleFrame, AFrameWithABoxRegistersTheBodyForTheRolesCamp) {
    struct Case {
        const char* what;
        uint8_t kind;
        int map;
        uint8_t flip;
        bool box;
        bool registered;
        float x1, x2;
    } const cases[] = {
        {"facing right", 9, XMap::TYPE_IZ, 0, true, true, 108, 148},
        {"facing left", 9, XMap::TYPE_IZ, 1, true, true, 52, 92},
        {"no box", 9, XMap::TYPE_IZ, 0, false, false, 0, 0},
        {"pet in town", 2, XMap::TYPE_TOWN, 0, true, false, 0, 0},
        {"pet in a dungeon", 2, XMap::TYPE_EVENTS_IZ, 0, true, true, 108, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnMap(c.map);
        // Areas of the previous case would otherwise add to the count.
        m_oMap.CollideClean();
        m_rRole.m_byTypeB = c.kind;
        m_rRole.m_byFlip = c.flip;
        m_rRole.m_fRoleScale = 2;
        m_rRole.m_fX = 100;
        m_rRole.m_fY = 50;
        m_rRole.m_fH = 0;
        XFrameInfo& frame = ActFrame(XRoleCmd::WAIT, 1);
        frame.m_sRcX = c.box ? 4 : 0;
        frame.m_sRcY = c.box ? 6 : 0;
        frame.m_sRcW = c.box ? 20 : 0;
        frame.m_sRcH = c.box ? 8 : 0;
        frame.m_byRcTh = c.box ? 3 : 0;
        Place(0, 0);
        m_rRole.OnFrame();
        ASSERT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 1), c.registered ? 1u : 0u);
        EXPECT_EQ(m_oMap.GetAreaCount(XMap::COLLIDE_BODY, 0), 0u);
        if (!c.registered) continue;
        const XCollisionArea& area = m_oMap.GetAreas(XMap::COLLIDE_BODY, 1)[0];
        EXPECT_EQ(area.m_fX1, c.x1);
        EXPECT_EQ(area.m_fX2, c.x2);
        EXPECT_EQ(area.m_fY1, 12);
        EXPECT_EQ(area.m_fY2, 28);
        EXPECT_EQ(area.m_fDepth, 50);
        EXPECT_EQ(area.m_fHalfDepth, 6);
        EXPECT_EQ(area.m_pOwner, &m_rRole);
        EXPECT_EQ(area.m_wOwnerType, 1);
    }
}

TEST_F(RoleFrame, TheMarkersLoopTheirAnimations) {
    m_rRole.SetEffectId(kEffectAni);
    m_rRole.SetEquipEffectId(kEffectAni);
    Place(0, 0);
    std::string frames;
    for (int i = 0; i < 5; ++i) {
        m_rRole.OnFrame();
        frames += std::to_string(m_rRole.m_pRoleEffect->m_stAni.m_wFrame) +
                  std::to_string(m_rRole.m_pEquipEffect->m_stAni.m_wFrame) + " ";
    }
    // Each pair is the role marker's frame, then the equip marker's. Both show frame 0 first and
    // return to it after frame 2.
    EXPECT_EQ(frames, "00 11 22 00 11 ");
    m_rRole.DelRoleEffect();
    m_rRole.DelRoleEquipEffect();
}

// A role whose state 0 handler counts its runs and goes to state 3, which
// has none.
class ThinkingRole : public XRole {
public:
    // The value returned becomes the next state: 0 leads to 3, and 3 returns itself. The test
    // registers this handler for both, so the count goes on after the change.
    uint8_t Think() {
        ++m_nRuns;
        return m_byAIState ? m_byAIState : 3;
    }
    int m_nRuns = 0;
};

TEST_F(RoleFrame, TheAIThinksOnceEveryThinkPlusOneFrames) {
    ThinkingRole role;
    role.SetRoleID(1);
    role.m_pMap = &m_oMap;
    role.m_byMapKind = XMap::TYPE_IZ;
    role.ChangeAct(0, true, 9);
    XAIT ai{};
    // A value of 2 gives one run in three frames: the first thinks, the next two count down.
    ai.m_byThink = 2;
    role.m_pAIData = &ai;
    // The handler type belongs to a base class, so the derived method needs the cast. Calling it
    // is valid only on an object that really is a ThinkingRole.
    const auto think = static_cast<XAIObj<XRole>::Handler>(&ThinkingRole::Think);
    role.m_astHandler[0] = role.m_astHandler[3] = think;
    std::string cadence;
    for (int i = 0; i < 9; ++i) {
        role.OnFrame();
        cadence += std::to_string(role.m_nRuns) + "/" + std::to_string(role.m_byAIState) + " ";
    }
    EXPECT_EQ(cadence, "1/3 1/3 1/3 2/3 2/3 2/3 3/3 3/3 3/3 ");
    // The map belongs to the stage, so the local role lets go of it before Release.
    role.m_pMap = nullptr;
    role.Release();
}

}  // namespace
