// Skill effects on a recording map: where they are placed and register their
// attack areas by bind mode and facing, the screen-placed bind, the ids that
// never mirror, hit limits, hit-stop, slow motion, what a hit sets off, the
// frame's sub-effects, drawing, the free-standing game effects and the ids
// that have no record.
#include <gtest/gtest.h>

#include "EffectStage.h"
#include "XSound/XSoundManager.h"
#include "support/LooseSoundScope.h"

namespace {

using xtest::RecordingAnimation;
using Effect = xtest::EffectStage;

// The base record id; tests that need more records take kId + 1 and kId + 2. It has to stay below
// 4096, where the record table ends, and outside 2601 to 2607, where mirroring can depend on the
// edition.
constexpr uint16_t kId = 1000;

// Runs each bind through placing and one frame. Binds 0 and 2 take a world point from the owner
// once and keep it. Binds 1 and 4 store only the scaled offset and add the owner's position when
// it is needed. Bind 3 starts from the camera and ignores both facing and offset scale.
TEST_F(Effect, EachBindPlacesTheEffectAndItsAttackAreaForBothFacings) {
    struct Case {
        uint8_t bind;
        bool left;
        bool bound;              // SetSkillID's answer
        float x, y, h;           // where it starts
        float x1, x2, y1, y2, depth;
    };
    // Owner at (100, 50, 10), scale 2, camp 1; offsets (5, 3, 7); box (4, 6,
    // 20, 8, 3). The owner steps 30 to the right before the frame: only the
    // relative bind follows it. Bind 3 starts where the screen origin lies
    // (the camera at 1000, 2000).
    const Case cases[] = {
        {0, false, false, 110, 50, 16, 118, 158, 28, 44, 50},
        {0, true, false, 90, 50, 16, 42, 82, 28, 44, 50},
        {1, false, true, 10, 0, 6, 148, 188, 28, 44, 50},
        {1, true, true, -10, 0, 6, 72, 112, 28, 44, 50},
        {2, false, true, 110, 50, 16, 118, 158, 28, 44, 50},
        {2, true, true, 90, 50, 16, 42, 82, 28, 44, 50},
        {3, false, false, 1005, 2003, 7, 1013, 1053, 19, 35, 2003},
        {3, true, false, 1005, 2003, 7, 1013, 1053, 19, 35, 2003},
        {4, false, true, 10, 0, 6, 148, 188, 28, 44, 50},
    };
    Frame(0);
    XCamera::Instance()->m_fX = 1000;
    XCamera::Instance()->m_fY = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bind " << int(c.bind) << (c.left ? " left" : " right"));
        Record(kId, c.bind);
        // The case before left the owner at 130, so it goes back to 100 before the effect reads
        // its position.
        m_oOwner.m_fX = 100;
        m_oOwner.m_byFlip = c.left ? 1 : 0;
        XEffect* effect = Take();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->SetSkillID(kId, &m_oOwner), c.bound);
        // A false answer leaves the placing to the caller. Without a map a free effect would
        // register no area, and the count below would not move.
        if (!c.bound) m_oMap.AddMapObj(effect);
        // For bind 0 facing right, x is 100 + 5 * 2 = 110 and the height is 10 + 3 * 2 = 16;
        // facing left, x is 100 - 10 = 90. Bind 3 adds the plain offsets to the camera instead:
        // 1000 + 5, 2000 + 3 and a height of 7.
        EXPECT_FLOAT_EQ(effect->m_fX, c.x);
        EXPECT_FLOAT_EQ(effect->m_fY, c.y);
        EXPECT_FLOAT_EQ(effect->m_fH, c.h);
        EXPECT_EQ(effect->m_byFlip, c.left && c.bind != 3 ? 1 : 0);
        EXPECT_EQ(effect->m_byCamp, 1);
        EXPECT_EQ(effect->m_fScale, 2.0f);
        // Moving the owner between placing and the frame separates the binds: an area computed
        // from a stored world point stays, one computed from the owner shifts by 30.
        m_oOwner.m_fX = 130;
        const uint32_t before = Areas();
        EXPECT_EQ(effect->OnFrame(), 1);
        ASSERT_EQ(Areas(), before + 1);
        const XCollisionArea& area = LastArea();
        // With bind 1 facing right the box starts at 130 + 10 + 4 * 2 = 148 and ends 20 * 2
        // further, at 188. Facing left it is laid out the other way: 130 - 10 - 8 = 112 is the
        // right edge and 72 the left. Vertically it runs from 16 + 6 * 2 = 28 to 28 + 8 * 2 = 44.
        EXPECT_FLOAT_EQ(area.m_fX1, c.x1);
        EXPECT_FLOAT_EQ(area.m_fX2, c.x2);
        EXPECT_FLOAT_EQ(area.m_fY1, c.y1);
        EXPECT_FLOAT_EQ(area.m_fY2, c.y2);
        EXPECT_FLOAT_EQ(area.m_fDepth, c.depth);
        EXPECT_FLOAT_EQ(area.m_fHalfDepth, 6);
        EXPECT_EQ(area.m_pOwner, effect);
        EXPECT_EQ(area.m_wOwnerType, 2);
        effect->Cleanup();
    }
    EXPECT_EQ(m_oOwner.m_lstEffect.m_dwCount, 0u) << "a bound effect leaves its owner's list when cleaned up";
}

// Three effects that run a frame and must register nothing, each for a different reason: a free
// effect outside a map, an owner-bound effect with a null owner, and a properly placed effect
// whose frame has an empty box.
TEST_F(Effect, AreasNeedAMapAnOwnerForTheBoundAndABox) {
    Record(kId, 0);
    Record(kId + 1, 1);
    XEffect* unplaced = Take();
    unplaced->SetSkillID(kId, &m_oOwner);  // not added to the map
    XEffect* orphan = Take();
    orphan->SetSkillID(kId + 1, nullptr);
    XEffect* boxless = Skill(kId);
    Frame(0);
    unplaced->OnFrame();
    orphan->OnFrame();
    EXPECT_EQ(Areas(), 0u);
    // The box is emptied only after the first two effects have run. Done earlier, they would
    // register nothing for lack of a box, and their own reasons would go untested.
    XFrameInfo& frame = m_rAni.m_pFrames[0];
    frame.m_sRcX = frame.m_sRcY = frame.m_sRcW = frame.m_sRcH = 0;
    frame.m_byRcTh = 0;
    boxless->OnFrame();
    EXPECT_EQ(Areas(), 0u) << "a frame without a box registers nothing";
}

// The camera is read once, when the effect is set up: 200 + 5 and 40 + 3 give the world point
// (205, 43). After that only drawing looks at the camera, so scrolling moves the picture and
// leaves the attack area where it was.
TEST_F(Effect, AScreenPlacedEffectKeepsItsWorldPointAsTheCameraScrollsAndNeverMirrors) {
    Record(kId, 3);
    Frame(0);
    // The second OnFrame steps the animation to frame 1, so that frame is set up too.
    Frame(1);
    XCamera* camera = XCamera::Instance();
    camera->m_fX = 200;
    camera->m_fY = 40;
    // The owner faces left, so the unflipped draw at the end shows that its facing was ignored.
    m_oOwner.m_byFlip = 1;
    XEffect* effect = Skill(kId);
    effect->OnFrame();
    const float x1 = LastArea().m_fX1;
    camera->m_fX = 260;
    camera->m_fY = 10;
    effect->OnFrame();
    EXPECT_FLOAT_EQ(LastArea().m_fX1, x1) << "its world point stays";
    EXPECT_FLOAT_EQ(LastArea().m_fDepth, 40 + 3);
    effect->OnDraw();
    ASSERT_EQ(m_rAni.m_aDraws.size(), 1u);
    const RecordingAnimation::Drawn& drawn = m_rAni.m_aDraws[0];
    // The camera has moved to (260, 10), which gives 205 - 260 = -55 across and 43 + 7 - 10 = 40
    // down, where 7 is the unscaled height offset.
    EXPECT_FLOAT_EQ(drawn.x, 205 - 260) << "so the screen point scrolls";
    EXPECT_FLOAT_EQ(drawn.y, (43 + 7) - 10);
    EXPECT_FALSE(drawn.flip);
}

// In edition 0 the ids 2601 to 2603 keep facing right; in edition 100 these are 2601 and 2605 to
// 2607. The table includes neighbours such as 2604 and 2608, so a range that is one too wide or
// too narrow shows up.
TEST_F(Effect, TheNeverMirroredIdsDependOnTheEdition) {
    struct Case {
        uint16_t edition, id;
        bool mirrored;
    };
    const Case cases[] = {
        {0, 2601, false},   {0, 2602, false},   {0, 2603, false},   {0, 2604, true},   {0, 2605, true},
        {100, 2601, false}, {100, 2602, true},  {100, 2603, true},  {100, 2604, true}, {100, 2605, false},
        {100, 2606, false}, {100, 2607, false}, {100, 2608, true},
    };
    // The owner faces left in all cases, so only the edition and the id can decide the result.
    m_oOwner.m_byFlip = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " effect " << c.id);
        // Has to be set before the effect is made, because the facing and the mirrored offset are
        // settled when it gets its id.
        g_wChannelNum = c.edition;
        Record(c.id, 0);
        XEffect* effect = Skill(c.id);
        EXPECT_EQ(effect->m_byFlip, c.mirrored ? 1 : 0);
        EXPECT_FLOAT_EQ(effect->m_fX, c.mirrored ? 90 : 110) << "the offset follows the facing";
        effect->Cleanup();
    }
}

// SetDeriveSkillID places the effect from the target at (300, 60, 20) and still records the owner
// as its owner. With binds 0 and 1 the offset is added at scale 2, giving x 300 + 10 and height 20
// + 6; with bind 3 no offset is added.
TEST_F(Effect, ADerivedEffectStartsAtItsTargetWhateverItsBind) {
    for (uint8_t bind : {0, 1, 3}) {
        SCOPED_TRACE(int(bind));
        Record(kId, bind);
        // A bind 3 effect placed by SetSkillID would start at 1000 + 5. Finding it at 300 shows
        // that the derived form does not use the camera.
        XCamera::Instance()->m_fX = 1000;
        XEffect* effect = Take();
        effect->SetDeriveSkillID(kId, &m_oOwner, &m_oTarget);
        EXPECT_FLOAT_EQ(effect->m_fX, bind == 3 ? 300 : 310);
        EXPECT_FLOAT_EQ(effect->m_fY, 60);
        EXPECT_FLOAT_EQ(effect->m_fH, bind == 3 ? 20 : 26);
        EXPECT_EQ(effect->m_pOwner, &m_oOwner);
        effect->Cleanup();
    }
}

// A limit of 0 ends the effect after its first frame, a positive one after that many hits, and -1
// leaves only the end of the animation.
TEST_F(Effect, TheHitLimitRemovesTheEffect) {
    Record(kId, 0, 0);   // "maxHit" omitted
    Record(kId + 1, 0, 3);
    Record(kId + 2, 0, -1);
    // OnHit does nothing for an effect without a skill row, so the two effects that are hit need
    // one. The first is never hit and goes without.
    Row(kId + 1);
    Row(kId + 2);
    XEffect* omitted = Skill(kId);
    XEffect* three = Skill(kId + 1);
    XEffect* unlimited = Skill(kId + 2);
    for (XEffect* effect : {omitted, three, unlimited}) effect->OnFrame();
    EXPECT_TRUE(omitted->NeedRemove()) << "after its first frame";
    // The check comes before the hit, so the limit of 3 is tested after 0, 1 and 2 hits and must
    // not have been reached yet.
    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_FALSE(three->NeedRemove()) << hit;
        three->OnHit(&m_oTarget);
        unlimited->OnHit(&m_oTarget);
    }
    EXPECT_TRUE(three->NeedRemove()) << "after its third hit";
    EXPECT_FALSE(unlimited->NeedRemove());
    EXPECT_EQ(unlimited->m_wHitCount, 0) << "unlimited effects count nothing";
    // One frame has already run, so kFrames more carry the animation past its last frame.
    for (int frame = 0; frame < kFrames; ++frame) unlimited->OnFrame();
    EXPECT_TRUE(unlimited->NeedRemove()) << "once its animation has ended";
}

// Follows a hold of 2 frame by frame. The first OnFrame does nothing; the second uses up the hold
// and moves the effect but stays on frame 0 without registering its area again; the third steps to
// frame 1 and acts on its data.
TEST_F(Effect, AHoldingEffectNeitherMovesNorHitsAndItsFrameDataActsAfterTheHold) {
    Record(kId, 0);
    Row(kId)[0] = 2;  // hit-stop frames
    Frame(0);
    Frame(1).m_sMovX = 7;
    XEffect* effect = Skill(kId);
    // A velocity of 100 moves the effect 3 per frame, the step expected below.
    effect->m_fVX = 100;
    effect->OnFrame();
    const float x = effect->m_fX;
    EXPECT_EQ(Areas(), 1u);
    effect->OnHit(&m_oTarget);
    EXPECT_EQ(effect->m_stAni.m_wHold, 2);
    // The second hit comes while the hold is still running and leaves it at 2 instead of raising
    // it to 4.
    effect->OnHit(&m_oTarget);
    EXPECT_EQ(effect->m_stAni.m_wHold, 2) << "a hold is not stacked";
    EXPECT_EQ(effect->OnFrame(), 0);
    EXPECT_FLOAT_EQ(effect->m_fX, x) << "no move while holding";
    EXPECT_EQ(Areas(), 1u) << "no area while holding";
    effect->OnFrame();  // the hold runs out
    EXPECT_EQ(effect->m_stAni.m_wFrame, 0);
    EXPECT_EQ(Areas(), 1u) << "the frame's data acted before the hold";
    const float resumed = effect->m_fX;
    EXPECT_FLOAT_EQ(resumed, x + 3);
    effect->OnFrame();
    EXPECT_EQ(effect->m_stAni.m_wFrame, 1);
    // Two moves add up here: 3 from the velocity, and the frame's own move of 7 * 2 = 14.
    EXPECT_FLOAT_EQ(effect->m_fX, resumed + 3 + 14) << "frame 1's move, at scale 2";
    EXPECT_EQ(Areas(), 2u);
}

// While the shared slow counter is not 0, an effect moves a fifth of its usual step on each call,
// 3 / 5 = 0.6, but its animation advances only when the counter is a multiple of 5. At 0 both run
// at full speed.
TEST_F(Effect, SlowMotionStepsTheAnimationOnlyOnEveryFifthCountAndMovesAFifth) {
    Record(kId, 0);
    XEffect* effect = Skill(kId);
    // This puts the animation on frame 0 before the velocity is set, so x is a clean starting
    // point for the sums below.
    effect->OnFrame();
    effect->m_fVX = 100;
    const float x = effect->m_fX;
    // The counter is static in XMapObj, not a field of this effect; the test plays the part of
    // whatever counts it.
    XMapObj::m_bySlow = 4;
    effect->OnFrame();
    EXPECT_EQ(effect->m_stAni.m_wFrame, 0) << "4 is no multiple of 5";
    EXPECT_NEAR(effect->m_fX, x + 0.6f, 1e-4f);
    XMapObj::m_bySlow = 5;
    effect->OnFrame();
    EXPECT_EQ(effect->m_stAni.m_wFrame, 1);
    XMapObj::m_bySlow = 0;
    effect->OnFrame();
    EXPECT_EQ(effect->m_stAni.m_wFrame, 2);
    // The distance is two slow steps and one full one, 0.6 + 0.6 + 3. It is compared with a
    // tolerance because fifths are not exact in a float.
    EXPECT_NEAR(effect->m_fX, x + 0.6f + 0.6f + 3.0f, 1e-4f);
}

// OnHit first needs an owner and a skill row. It then reports the hit to the owner, and takes the
// light and the camera effect from single bytes of the row.
TEST_F(Effect, AHitTellsTheOwnerAndSetsTheLightAndTheCameraFromTheSkillRow) {
    Record(kId, 0);
    auto& row = Row(kId);
    row[19] = 1;
    row[20] = 2;
    row[21] = 3;
    row[23] = 4;
    row[24] = 9;
    row[25] = 0x02;
    row[26] = 0x01;
    XEffect* effect = Skill(kId);
    effect->OnHit(&m_oTarget);
    ASSERT_EQ(m_oOwner.m_aHits.size(), 1u);
    EXPECT_EQ(m_oOwner.m_aHits[0], std::make_pair(effect, static_cast<XRole*>(&m_oTarget)));
    EXPECT_EQ(XMapObj::m_byLight, 9);
    // The colour bytes are stored in reverse: row 21 is the first component, 20 the second and 19
    // the third, with row 23 as the fourth.
    EXPECT_EQ(XMapObj::m_stLhtClr, eng::Color4B(3, 2, 1, 4));
    // Row 25 is the low byte and row 26 the high byte: 0x02 and 0x01 make 0x0102.
    EXPECT_EQ(XCamera::Instance()->m_wEffectID, 0x0102);

    // Without light strength or camera effect they stay; without an owner or
    // a skill row nothing happens at all.
    XMapObj::m_byLight = 0;
    row[24] = 0;
    // Both bytes at 0xFF make 0xFFFF, which stands for no camera effect. The count of 1 below is
    // still the one from the first hit.
    row[25] = row[26] = 0xFF;
    effect->OnHit(&m_oTarget);
    EXPECT_EQ(XMapObj::m_byLight, 0);
    EXPECT_EQ(XCamera::Instance()->m_dwEffectCount, 1u);
    effect->m_pOwner = nullptr;
    effect->OnHit(&m_oTarget);
    XEffect::m_oastEffInfo[kId].m_pSkillRow = nullptr;
    // The owner is put back, so that this time the missing row alone stops the hit. The owner has
    // then seen the first two of the four hits.
    effect->m_pOwner = &m_oOwner;
    effect->OnHit(&m_oTarget);
    EXPECT_EQ(m_oOwner.m_aHits.size(), 2u);
}

// One frame starts three effects and a camera effect. Where each effect goes depends on its bind:
// into the owner's list when bound, onto the spawning effect's map when free. An id without a
// record counts as bound and is marked for removal.
TEST_F(Effect, AFrameSpawnsItsEffectsAndStartsItsCameraEffect) {
    Record(kId, 0);
    Record(kId + 1, 1);  // bound: into the owner's list
    Record(kId + 2, 0);  // free: onto the effect's map
    XFrameInfo& frame = Frame(0);
    // Slots 1 and 3 are left unset, so the spawning loop has to pass over gaps and not stop at the
    // first one.
    frame.m_awEffID[0] = kId + 1;
    frame.m_awEffID[2] = kId + 2;
    frame.m_awEffID[4] = 5000;  // no record: bound, and gone at the next check
    frame.m_wCameraID = 77;
    const uint32_t freeAtStart = FreeEffects();
    XEffect* effect = Skill(kId);
    // Counted after the effect itself has joined the map, so one more means the free sub-effect,
    // and one less at the end means that both have left.
    const uint32_t onMap = m_oMap.m_dwCount;
    effect->OnFrame();
    EXPECT_EQ(XCamera::Instance()->m_wEffectID, 77);
    ASSERT_EQ(m_oOwner.m_lstEffect.m_dwCount, 2u);
    XEffect* bound = m_oOwner.m_lstEffect.m_pHead;
    EXPECT_EQ(bound->m_wEffectID, kId + 1);
    ASSERT_EQ(bound->m_pNext, m_oOwner.m_lstEffect.m_pTail) << "the list chains through m_pNext";
    XEffect* unknown = bound->m_pNext;
    EXPECT_EQ(unknown->m_wEffectID, XEffect::kNone);
    EXPECT_TRUE(unknown->NeedRemove());
    EXPECT_EQ(unknown->OnFrame(), 0);
    EXPECT_EQ(m_oMap.m_dwCount, onMap + 1);
    // Four effects are out of the pool: the spawning one and its three sub-effects. Only three
    // hold the animation, because the one without a record never got one.
    EXPECT_EQ(FreeEffects(), freeAtStart - 4);
    EXPECT_EQ(m_rAni.m_dwRef, 3u) << "each skill effect holds the animation";

    // Cleaned up, every one goes back to the pool and lets go of the animation;
    // the one without a record has no owner to leave, so it is taken out of
    // the list first, as the owner's check does.
    m_oOwner.m_lstEffect.DelObj(unknown);
    // The free sub-effect was the last to join the map, so it is found at the tail. It has to be
    // read before the clean-up starts taking objects off the map.
    XEffect* spawned[] = {bound, unknown, static_cast<XEffect*>(m_oMap.m_pTail), effect};
    for (XEffect* e : spawned) e->Cleanup();
    EXPECT_EQ(FreeEffects(), freeAtStart);
    EXPECT_EQ(m_rAni.m_dwRef, 0u);
    EXPECT_EQ(m_oOwner.m_lstEffect.m_dwCount, 0u);
    EXPECT_EQ(m_oMap.m_dwCount, onMap - 1);
}

// OnDraw subtracts the camera, cuts to whole pixels and takes the scale from the owner. A bound
// effect holds only its offset and adds the owner's position at this moment, so binds 0 and 1 end
// up at the same point.
TEST_F(Effect, AnEffectIsDrawnAtItsPointWithItsOwnersScaleAndAdditiveByItsRow) {
    struct Case {
        uint8_t bind;
        uint8_t additive;
        float x, y;
    };
    // Owner at (100, 50, 10), camera at (20.5, 5): bound effects draw relative
    // to the owner, the others at their own point; depth and height add up.
    const Case cases[] = {
        {0, 0, 110 - 21, 50 + 16 - 5},
        {1, 1, 100 + 10 - 21, (50 + 0) + (10 + 6) - 5},
        {2, 0, 110 - 21, 50 + 16 - 5},
    };
    // The half pixel makes the cut visible: 110 - 20.5 = 89.5 becomes 89, which the table writes
    // as 110 - 21.
    XCamera::Instance()->m_fX = 20.5f;
    XCamera::Instance()->m_fY = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bind));
        Record(kId, c.bind);
        Row(kId)[18] = c.additive;
        m_rAni.m_aDraws.clear();
        XEffect* effect = Skill(kId);
        // A fresh effect is at XAnimation::kNone; the first OnFrame puts it on frame 0, so there
        // is a frame to draw.
        effect->OnFrame();
        effect->OnDraw();
        ASSERT_EQ(m_rAni.m_aDraws.size(), 1u);
        const RecordingAnimation::Drawn& drawn = m_rAni.m_aDraws[0];
        EXPECT_FLOAT_EQ(drawn.x, c.x) << "cut to whole pixels";
        EXPECT_FLOAT_EQ(drawn.y, c.y);
        EXPECT_EQ(drawn.sx, 2.0f);
        EXPECT_EQ(drawn.sy, 2.0f);
        EXPECT_EQ(drawn.alpha, 255);
        EXPECT_EQ(drawn.blend.src, 770u);
        // Row byte 18 changes only the destination factor: 1 when it is set, 771 otherwise. The
        // source factor is 770 either way.
        EXPECT_EQ(drawn.blend.dst, c.additive ? 1u : 771u);
        effect->Cleanup();
    }
}

// A game effect has an animation and a point but no record, so the frame step does nothing and the
// caller draws it and gives it back itself. DelGameEffect releases the animation and returns the
// effect to the pool.
TEST_F(Effect, AGameEffectOnlyShowsItsAnimation) {
    const uint32_t freeAtStart = FreeEffects();
    // 0xFFFF names no animation. The call answers null, and no effect may be missing from the pool
    // afterwards.
    EXPECT_EQ(XEffect::CreateGameEffect(1, 2, 0xFFFF), nullptr);
    EXPECT_EQ(FreeEffects(), freeAtStart);
    XEffect* effect = XEffect::CreateGameEffect(30, 40, kAni);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_wEffectID, XEffect::kNone);
    EXPECT_EQ(effect->m_byTypeA, 2);
    EXPECT_EQ(effect->m_byTypeB, 1);
    EXPECT_FLOAT_EQ(effect->m_fX, 30);
    EXPECT_EQ(m_rAni.m_dwRef, 1u);
    // NeedRemove answers true as long as there is no skill id, so a list that drops effects by
    // this answer would drop a game effect at once.
    EXPECT_TRUE(effect->NeedRemove()) << "not a skill effect";
    EXPECT_EQ(effect->OnFrame(), 0);
    effect->StopEffect();
    effect->OnGameEffectDraw(7, 8, 1.5f, 0);
    effect->OnGameEffectDraw(7, 8, 2.0f, 3.0f, 60);
    XCamera::Instance()->m_fX = 10;
    effect->OnGameEffectDraw(4.0f, 60);
    // All three draws came after StopEffect, so stopping a game effect does not keep it from being
    // drawn.
    ASSERT_EQ(m_rAni.m_aDraws.size(), 3u);
    EXPECT_EQ(m_rAni.m_aDraws[0].alpha, 255) << "the one-scale form draws opaque";
    EXPECT_EQ(m_rAni.m_aDraws[0].sy, 1.5f);
    EXPECT_EQ(m_rAni.m_aDraws[1].sy, 3.0f);
    EXPECT_EQ(m_rAni.m_aDraws[1].alpha, 60);
    // Its own x of 30 less the camera's 10. This form takes no position and leaves the horizontal
    // scale at 1, whatever its first argument.
    EXPECT_FLOAT_EQ(m_rAni.m_aDraws[2].x, 20) << "at the camera position of its own point";
    EXPECT_EQ(m_rAni.m_aDraws[2].sx, 1.0f);
    effect->DelGameEffect();
    EXPECT_EQ(m_rAni.m_dwRef, 0u);
    EXPECT_EQ(FreeEffects(), freeAtStart);
}

// 4095 is the last id with a record. Above it an effect keeps the id kNone, and its frame step,
// hit and draw all do nothing.
TEST_F(Effect, IdsAboveTheTableHaveNoRecord) {
    EXPECT_EQ(XEffect::GetEffInfo(4095), &XEffect::m_oastEffInfo[4095]);
    EXPECT_EQ(XEffect::GetEffInfo(4096), nullptr);
    for (uint16_t id : {4096, 5000, 0xFFFE}) {
        SCOPED_TRACE(id);
        XEffect* effect = Take();
        // The answer is true, as for a bound effect, so a caller does not add it to the map.
        // NeedRemove is what gets rid of it later.
        EXPECT_TRUE(effect->SetSkillID(id, &m_oOwner));
        EXPECT_TRUE(effect->SetDeriveSkillID(id, &m_oOwner, &m_oTarget));
        EXPECT_EQ(effect->m_wEffectID, XEffect::kNone);
        EXPECT_EQ(effect->OnFrame(), 0);
        effect->OnHit(&m_oTarget);
        effect->OnDraw();
        EXPECT_TRUE(effect->NeedRemove());
    }
    EXPECT_TRUE(m_oOwner.m_aHits.empty());
    EXPECT_TRUE(m_rAni.m_aDraws.empty());
}

// Writes into several fields, gives the effect back and checks that the next one taken carries
// none of it. A field left over would show up in an unrelated skill.
TEST_F(Effect, ThePoolHandsOutResetEffects) {
    Record(kId, 1);
    XEffect* effect = Skill(kId);
    effect->m_byFlip = 1;
    effect->m_stColor = eng::Color3B{1, 2, 3};
    effect->m_wHitCount = 4;
    effect->Cleanup();
    effect->Cleanup();  // a second clean-up changes nothing
    XEffect* again = Take();
    EXPECT_EQ(again->m_wEffectID, XEffect::kNone);
    EXPECT_EQ(again->m_pOwner, nullptr);
    EXPECT_EQ(again->m_pNext, nullptr);
    EXPECT_EQ(again->m_byFlip, 0);
    EXPECT_EQ(again->m_wHitCount, 0);
    EXPECT_EQ(again->m_stColor, eng::Color3B(255, 255, 255));
    EXPECT_EQ(again->m_stAni.m_wFrame, XAnimation::kNone);
    EXPECT_EQ(again->m_stAni.m_byEndState, 0);
    EXPECT_EQ(again->m_bySkillSlot, 255);
}

// An effect on the stack does not belong to the pool. DelGameEffect still releases its animation;
// the pool then refuses the object and the refusal is logged, so the references stay balanced.
TEST_F(Effect, AnEffectNoPoolMadeReportsTheMisuseWhenGivenBack) {
    XEffect stray;
    stray.SetDrawAni(kAni);
    EXPECT_EQ(m_rAni.m_dwRef, 1u);
    stray.DelGameEffect();
    EXPECT_EQ(m_rAni.m_dwRef, 0u);
    EXPECT_TRUE(m_log.contains("[XEffect::OnException]\nRole/XEffect(627) : XMemPoolInst::pushObj() Error : pObj is "
                               "not create from XMemPool!"));
}

TEST_F(Effect, AFramePlaysItsSoundById) {
    xtest::LooseSoundScope sound;
    ASSERT_TRUE(sound.loaded());
    Record(kId, 0);
    Frame(0).m_wSoundID = sound.kSound;
    // One frame is enough: the sound id lands in the first slot of the sound manager's list.
    Skill(kId)->OnFrame();
    EXPECT_EQ(XSoundManager::m_bySoundNum, 1);
    EXPECT_EQ(XSoundManager::m_ostSoundID[0], sound.kSound);
}

// Cleanup must release the animation the effect shows, although a game effect has no record to
// look it up in. An animation still held would be carried over to the next user of the pooled
// effect.
TEST_F(Effect, AGameEffectCleanedUpLetsGoOfItsAnimation) {
    RecordingAnimation& other = m_oAnis.Add(11, 2);
    XEffect::tagEffInfo& info = Record(kId, 0);
    // The skill record names animation 11 and not kAni, so a load for the skill cannot be mistaken
    // for the game effect's animation.
    info.m_wAniID = 11;
    XEffect* shown = XEffect::CreateGameEffect(0, 0, kAni);
    ASSERT_NE(shown, nullptr);
    shown->Cleanup();  // rather than DelGameEffect
    EXPECT_EQ(m_rAni.m_dwRef, 0u);
    // Released once and only once; a second release would unbalance the count for other users.
    EXPECT_EQ(m_rAni.m_nReleases, 1);
    XEffect* skill = Take();
    ASSERT_EQ(skill, shown) << "the pool hands the same effect out again";
    skill->SetSkillID(kId, &m_oOwner);
    EXPECT_EQ(other.m_dwRef, 1u);
    EXPECT_EQ(other.m_nLoads, 1) << "its next animation loads";
}

// SpawnEffect hands back an effect that is already placed: in the owner's list when bound, on the
// owner's map when free. A free effect with no map to go to is returned to the pool, and the
// answer is null.
TEST_F(Effect, ARolesSpawnedEffectJoinsItsListOrItsMapOrGoesBackWithoutAMap) {
    Record(kId, 1);
    Record(kId + 1, 0);
    const uint32_t free = FreeEffects();
    XEffect* bound = m_oOwner.SpawnEffect(kId, 2);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(m_oOwner.m_lstEffect.m_pHead, bound);
    EXPECT_EQ(bound->m_bySkillSlot, 2);
    XEffect* placed = m_oOwner.SpawnEffect(kId + 1, 255, &m_oTarget);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_pMap, &m_oMap);
    EXPECT_EQ(placed->m_fX, m_oTarget.m_fX + 10) << "at the given role, offset 5 at the scale 2";

    XMap* map = m_oOwner.m_pMap;
    m_oOwner.m_pMap = nullptr;
    EXPECT_EQ(m_oOwner.SpawnEffect(kId + 1, 255), nullptr);
    m_oOwner.m_pMap = map;
    // Only the bound and the placed effect are still out; without the return this would be free -
    // 3.
    EXPECT_EQ(FreeEffects(), free - 2) << "the free effect without a map went back";

    // CleanEffect empties the owner's list only. The placed effect belongs to the map and is
    // cleaned up on its own.
    m_oOwner.CleanEffect();
    EXPECT_EQ(m_oOwner.m_lstEffect.m_dwCount, 0u);
    placed->Cleanup();
    EXPECT_EQ(FreeEffects(), free);
}

}  // namespace
