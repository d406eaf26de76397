// The reference chain: an owner's animation loads its animation table entry,
// whose frames load their textures and the animations of the effects they
// spawn with those effects' follow-ups; the last release unloads the same.
// Two owners load once, a self-spawning animation or a cycle ends with
// balanced counts, effect ids without a record are passed over, and the
// sprites and batches a load made go back to their pools.
#include <gtest/gtest.h>

#include "AniDrawStage.h"
#include "Role/Animation/XTexInitThread.h"

namespace {

// Fixture that reads the counts of the global animation and texture tables. The tests take
// references through XAnimation owners and check how far each one travels: animation, frame
// textures, spawned effects, follow-ups.
class ReferenceChain : public xtest::AniDrawStage {
protected:
    // Textures 1 to 3 single PNG pictures of this test, none delivered yet.
    void ThreeTextures() {
        // The three textures share one file, so the tests tell them apart by their objects and
        // counts, not by their pictures. LoadTextures supplies the rows a load looks up, MakeTex
        // the objects that are counted.
        const std::string png = AddPng("dot.png", xtest::Picture("size 4 4\nblock 0 0 4 4 255 0 0\n"));
        LoadTextures({"1\t" + png + "\t4\t4\t0", "2\t" + png + "\t4\t4\t0", "3\t" + png + "\t4\t4\t0"});
        StartPacks();
        for (uint16_t n = 1; n <= 3; ++n) MakeTex(n, 4, 4);
    }
    // Goes through the table entry without a check, so the id must have been made with MakeAni
    // first.
    static uint32_t Ref(uint16_t aniID) { return XDrawAnimation::m_oapAni[aniID]->m_dwRef; }
    static uint32_t TexRef(uint16_t index) { return XDrawTex::m_oapTex[index]->m_dwRef; }
};

TEST(XResObjGuard, AReferenceAskedForDuringItsOwnLoadOrReleaseIsSkipped) {
    // The shortest possible cycle: an object whose load and release hooks ask for itself again.
    struct SelfReferencing : XResObj {
        void OnLoad() override {
            ++m_nLoads;
            AddRef();  // the chain came back to itself
        }
        void OnRelease() override {
            ++m_nReleases;
            DelRef();
        }
        int m_nLoads = 0, m_nReleases = 0;
    } res;
    // The count goes to 1 and OnLoad runs. The AddRef nested in it is skipped, otherwise the count
    // would be 2 and the owner's one DelRef could never bring it to 0.
    res.AddRef();
    EXPECT_EQ(res.m_nLoads, 1);
    EXPECT_EQ(res.m_dwRef, 1u) << "the back edge holds nothing";
    // The count goes 1, 2, 1, 0, and just the last step runs OnRelease. The DelRef nested there
    // must be skipped as well, or the unsigned count would wrap below zero.
    res.AddRef();
    res.DelRef();
    res.DelRef();
    EXPECT_EQ(res.m_nReleases, 1);
    EXPECT_EQ(res.m_dwRef, 0u);
    EXPECT_EQ(res.m_byBusy, 0);
}

TEST_F(ReferenceChain, TwoOwnersLoadOnceAndTheSecondReleaseUnloads) {
    ThreeTextures();
    MakeAni(7, 2, 1);
    XAnimation first, second;
    first.m_wAniID = second.m_wAniID = 7;
    first.AddRef();
    ASSERT_NE(XDrawTex::m_oapTex[1]->m_pSprite, nullptr);
    XSprite* sprite = XDrawTex::m_oapTex[1]->m_pSprite;
    // Read after the first load, so a second load would raise it.
    const uint32_t sprites = InUse<XSprite>();
    second.AddRef();
    EXPECT_EQ(InUse<XSprite>(), sprites) << "no second load";
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_pSprite, sprite);
    EXPECT_EQ(Ref(7), 2u);
    // The 2 comes from the two frames of animation 7, which both show texture 1. The second owner
    // raised the animation's count and went no further down the chain.
    EXPECT_EQ(TexRef(1), 2u) << "one reference per frame that shows it";

    {
        xtest::LogCapture log;
        XDrawTex::DumpUsedInfo();
        const std::vector<std::string> lines = log.lines();
        ASSERT_EQ(lines.size(), 2u) << "the heading and the one texture in use";
        EXPECT_EQ(lines[0], "XDrawTex::DumpUsedInfo : ");
        // rfind from position 0 tests for a prefix: texture index 1 with two references. Textures
        // 2 and 3 have none and are not listed.
        EXPECT_EQ(lines[1].rfind("[1]ref[2]", 0), 0u) << lines[1];
        EXPECT_NE(lines[1].find("dot.png"), std::string::npos) << lines[1];
    }

    first.DelRef();
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_pSprite, sprite) << "the second owner still holds it";
    second.DelRef();
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_pSprite, nullptr);
    EXPECT_EQ(Ref(7), 0u);
    EXPECT_EQ(TexRef(1), 0u);
}

TEST_F(ReferenceChain, NothingLoadsOrPlaysWhileTheLoaderIsStillFillingTheTables) {
    ThreeTextures();
    MakeAni(7, 2, 1);
    // With 1 the gate is shut, and the 255 stored further down opens it. The value is static, so
    // it would outlast this test if it were not set back.
    XTexInitThread::_byLoaded.store(1);
    XAnimation ani;
    ani.m_wAniID = 7;
    ani.AddRef();
    EXPECT_EQ(Ref(7), 0u) << "an entry seen before the gate may be half built";
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_pSprite, nullptr);
    ani.m_wFrame = 0;
    ani.m_byEndState = 0;
    // Entry 7 exists, yet the step gives what an unknown id gives: result 1 and the end state set.
    EXPECT_EQ(ani.OnFrame(), 1);
    EXPECT_EQ(ani.m_byEndState, XAnimation::kEnded) << "played as a missing animation";

    XTexInitThread::_byLoaded.store(255);
    XAnimation other;
    other.m_wAniID = 7;
    other.AddRef();
    // If this release went by the id alone, it would take the count of 7 from 1 to 0 and unload
    // what the other owner still uses.
    ani.DelRef();
    EXPECT_EQ(Ref(7), 1u) << "a reference taken before the gate holds nothing, and drops nothing of another's";
    other.DelRef();
    EXPECT_EQ(Ref(7), 0u);
}

TEST_F(ReferenceChain, TheReleaseGoesToTheAnimationTheReferenceWasTakenOn) {
    ThreeTextures();
    MakeAni(7, 1, 1);
    MakeAni(8, 1, 2);
    XAnimation ani;
    ani.m_wAniID = 7;
    ani.AddRef();
    ani.Clear();  // the owner forgets the id; the reference stays
    // The id is gone by now, so the release has to rely on what AddRef remembered.
    ani.DelRef();
    EXPECT_EQ(Ref(7), 0u);
    EXPECT_EQ(TexRef(1), 0u);

    ani.ChangeID(7);
    ani.AddRef();
    // Changing the id while a reference is held moves it: 7 drops to 0 and 8 rises to 1. The
    // ChangeID(7) above held none, so it moved nothing.
    ani.ChangeID(8);
    EXPECT_EQ(Ref(7), 0u);
    EXPECT_EQ(Ref(8), 1u);
    ani.m_wAniID = 7;  // set behind its back
    // Going by the id would release 7, which is at 0 already, and leave 8 loaded for good.
    ani.DelRef();
    EXPECT_EQ(Ref(8), 0u);
    EXPECT_EQ(Ref(7), 0u);
}

TEST_F(ReferenceChain, AnEffectAndItsFollowUpLoadAndReleaseWithTheAnimationThatSpawnsThem) {
    ThreeTextures();
    XDrawAnimation* spawner = MakeAni(10, 1, 1);
    spawner->m_pFrames[0].m_awEffID[2] = 300;  // effect e, any of the five slots
    MakeAni(20, 1, 2);                          // e's animation
    MakeAni(30, 1, 3);                          // f's animation
    SetEffect(300, 20);
    SetEffect(301, 30);
    // The first row makes 301 the follow-up of 300. The second gives 301 no follow-up, which ends
    // the chain.
    LoadSkills({{300, 301}, {301, 0xFFFF}});
    spawner->setChildrenScaleY(0.5f);

    XAnimation owner;
    owner.m_wAniID = 10;
    // This one reference runs through the whole chain. Animation 10 takes texture 1 and effect
    // 300, which leads to animation 20 with texture 2, and the follow-up 301 leads to animation 30
    // with texture 3. Each of them ends at a count of 1.
    owner.AddRef();
    EXPECT_EQ(Ref(20), 1u);
    EXPECT_EQ(Ref(30), 1u);
    for (uint16_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(TexRef(n), 1u) << n;
        EXPECT_NE(XDrawTex::m_oapTex[n]->m_pSprite, nullptr) << n;
    }
    EXPECT_EQ(XDrawTex::m_oapTex[1]->m_fChildScaleY, 0.5f) << "the animation's children scale reaches its texture";

    owner.DelRef();
    for (uint16_t aniID : {10, 20, 30}) EXPECT_EQ(Ref(aniID), 0u) << aniID;
    for (uint16_t n = 1; n <= 3; ++n) EXPECT_EQ(XDrawTex::m_oapTex[n]->m_pSprite, nullptr) << n;
}

TEST_F(ReferenceChain, SelfSpawningAnimationsAndCyclesEndWithBalancedCounts) {
    ThreeTextures();
    // 40 spawns itself; 50 spawns 60, which spawns 50 back, and 60's
    // follow-up is 50's effect again.
    MakeAni(40, 2, 1)->m_pFrames[1].m_awEffID[0] = 400;
    MakeAni(50, 1, 2)->m_pFrames[0].m_awEffID[0] = 600;
    MakeAni(60, 1, 3)->m_pFrames[0].m_awEffID[4] = 500;
    SetEffect(400, 40);
    SetEffect(500, 50);
    SetEffect(600, 60);
    LoadSkills({{600, 500}});

    XAnimation self, cycle, inner;
    self.m_wAniID = 40;
    cycle.m_wAniID = 50;
    inner.m_wAniID = 60;
    // Frame 1 leads back to 40 while 40 is still loading. That reference is skipped, so the count
    // holds the owner alone.
    self.AddRef();
    EXPECT_EQ(Ref(40), 1u);
    // 50 loads and takes 60. Both ways back from 60, its frame's effect 500 and the follow-up of
    // 600, meet 50 during its load and are skipped. That leaves 50 at 1 and 60 at 1, and the inner
    // owner raises 60 to 2.
    cycle.AddRef();
    inner.AddRef();
    EXPECT_EQ(Ref(50), 1u);
    EXPECT_EQ(Ref(60), 2u) << "50's frame and the owner";
    EXPECT_EQ(TexRef(2), 1u);

    self.DelRef();
    cycle.DelRef();
    EXPECT_EQ(XDrawTex::m_oapTex[3]->m_pSprite != nullptr, true) << "60 still has its owner";
    // 60 unloads here, long after 50 has finished its own release. Its way back to 50 was skipped
    // on loading, so unloading must leave the count of 50 at 0 and not wrap it.
    inner.DelRef();
    for (uint16_t aniID : {40, 50, 60}) {
        EXPECT_EQ(Ref(aniID), 0u) << aniID;
        // A busy mark left behind would make later references to the animation be skipped.
        EXPECT_EQ(XDrawAnimation::m_oapAni[aniID]->m_byBusy, 0) << aniID;
    }
    for (uint16_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(TexRef(n), 0u) << n;
        EXPECT_EQ(XDrawTex::m_oapTex[n]->m_pSprite, nullptr) << n;
    }
}

TEST_F(ReferenceChain, EffectIdsWithoutARecordLoadNothingOfTheirOwn) {
    ThreeTextures();
    // Animation 0 is what an unguarded read past the effect table would find
    // in zeroed memory.
    MakeAni(0, 1, 2);
    XDrawAnimation* spawner = MakeAni(11, 1, 1);
    // kMaxEffectID + 1 is 4096, the first index past the effect table.
    spawner->m_pFrames[0].m_awEffID[0] = XEffect::kMaxEffectID + 1;
    spawner->m_pFrames[0].m_awEffID[1] = 0xFFFE;
    spawner->m_pFrames[0].m_awEffID[3] = 12;  // a described effect whose follow-up has no record
    MakeAni(33, 1, 3);
    SetEffect(12, 33);
    // The follow-up of 12 is 5000, past the table, and is dropped. Effect 4096 has no record, but
    // its skill row still names 12 as follow-up, and that is taken. So animation 33 is reached
    // once through slot 3 and once through slot 0.
    LoadSkills({{12, 5000}, {XEffect::kMaxEffectID + 1, 12}});

    XAnimation owner;
    owner.m_wAniID = 11;
    owner.AddRef();
    EXPECT_EQ(Ref(0), 0u);
    EXPECT_EQ(Ref(33), 2u) << "effect 12 itself, and as the follow-up of 4096";
    owner.DelRef();
    EXPECT_EQ(Ref(33), 0u);
    EXPECT_EQ(TexRef(1), 0u);
}

TEST_F(ReferenceChain, MissingAnimationsTexturesAndRowsAreLeftOut) {
    ThreeTextures();
    XDrawAnimation* ani = MakeAni(13, 3, 1);
    ani->m_pFrames[1].m_wTexID = 999;            // no texture object
    ani->m_pFrames[1].m_awEffID[0] = 77;         // so its effects are not followed
    ani->m_pFrames[2].m_wTexID = XFrameInfo::kNone;
    ani->m_pFrames[0].m_awEffID[0] = 78;         // a described effect whose animation is missing
    SetEffect(77, 14);
    SetEffect(78, 15);
    MakeAni(14, 1, 2);
    XDrawTex* unlisted = MakeTex(9, 4, 4);       // no Texture.xls row
    MakeAni(16, 1, 9);

    xtest::LogCapture log;
    // Four owners, four gaps: no id at all, an id without an animation, an animation with broken
    // frames, and an animation whose texture object has no table row.
    XAnimation none, missing, owner, rowless;
    missing.m_wAniID = 4444;
    owner.m_wAniID = 13;
    rowless.m_wAniID = 16;
    for (XAnimation* a : {&none, &missing, &owner, &rowless}) a->AddRef();
    EXPECT_EQ(Ref(14), 0u) << "a frame without a texture object spawns nothing";
    // Only frame 0 shows texture 1. Frame 1 names 999 and frame 2 no texture.
    EXPECT_EQ(TexRef(1), 1u);
    EXPECT_TRUE(log.contains("[Error]XDrawTex::OnLoad GetRowData<XTextureT> 9 failed !"));
    EXPECT_EQ(unlisted->m_pSprite, nullptr);
    // A load that fails keeps its count, so the owner's DelRef still pairs with its AddRef and
    // ends at 0.
    EXPECT_EQ(unlisted->m_dwRef, 1u) << "stays referenced, drawing nothing";
    for (XAnimation* a : {&none, &missing, &owner, &rowless}) a->DelRef();
    EXPECT_EQ(TexRef(1), 0u);
    EXPECT_EQ(unlisted->m_dwRef, 0u);
}

TEST_F(ReferenceChain, SpritesBatchesAndRecordsGoBackToTheirPools) {
    AddSheet(101, "size 32 16\nblock 0 0 16 16 255 0 0\nblock 16 0 16 16 0 255 0\n");
    AddSheet(102, "size 16 16\nblock 0 0 16 16 0 0 255\n");
    const std::string png = AddPng("single.png", xtest::Picture("size 4 4\nblock 0 0 4 4 255 0 0\n"));
    LoadTextures({"1\t" + png + "\t4\t4\t0", "2\tcut\t64\t16\t0"});
    // Each row gives the piece, its sheet, the x and y on the sheet, the texture, the x and y
    // offset in it, and the width and height. Texture 2 gets two pieces from sheet 101 and one
    // from 102.
    LoadCuts({"0\t101\t0\t0\t2\t0\t0\t16\t16", "1\t101\t16\t0\t2\t16\t0\t16\t16", "2\t102\t0\t0\t2\t32\t0\t16\t16"});
    StartPacks();
    MakeTex(1, 4, 4);
    Cut(*MakeTex(2, 64, 16), {0, 1, 2}, {101, 102});
    XDrawAnimation* ani = MakeAni(17, 2, 1);
    ani->m_pFrames[1].m_wTexID = 2;

    // Totals before the load. The checks below compare differences, so objects already in use do
    // not matter.
    const uint32_t sprites = InUse<XSprite>(), batches = InUse<XSpriteBatchNode>(), records = InUse<XSBNChildInfo>();
    const uint32_t memory = XMemLog::m_dwNew;
    XAnimation owner;
    owner.m_wAniID = 17;
    owner.AddRef();
    EXPECT_EQ(InUse<XSpriteBatchNode>(), batches + 4) << "a normal and a mirrored batch per sheet";
    // Three pieces, plain and mirrored, make six records. They stand for sprites that do not exist
    // until the sheets are delivered.
    EXPECT_EQ(InUse<XSBNChildInfo>(), records + 6) << "each piece queued plain and mirrored";
    // Delivery turns the six records into sprites, which with the single sprite of texture 1 makes
    // seven.
    Drain();
    EXPECT_EQ(InUse<XSprite>(), sprites + 7) << "the single sprite and six pieces";
    EXPECT_EQ(XDrawTex::m_oapTex[2]->m_ppBatch[0]->getChildrenCount(), 2u);
    EXPECT_EQ(XDrawTex::m_oapTex[2]->m_ppBatchMirror[1]->getChildrenCount(), 1u);

    owner.DelRef();
    EXPECT_EQ(XDrawTex::m_oapTex[2]->m_ppBatch[0], nullptr);
    EXPECT_EQ(InUse<XSprite>(), sprites);
    EXPECT_EQ(InUse<XSpriteBatchNode>(), batches);
    EXPECT_EQ(InUse<XSBNChildInfo>(), records);
    EXPECT_GT(XMemLog::m_dwNew, memory) << "the batch arrays stay for the next load";

    // A release while the sheets still load waits for their delivery.
    owner.AddRef();
    owner.DelRef();
    // The owner is gone, but the batches cannot go back yet because their sheets are still on the
    // way. Drain completes that, and all three totals return to where they began.
    EXPECT_GT(InUse<XSpriteBatchNode>(), batches);
    Drain();
    EXPECT_EQ(InUse<XSprite>(), sprites);
    EXPECT_EQ(InUse<XSpriteBatchNode>(), batches);
    EXPECT_EQ(InUse<XSBNChildInfo>(), records);
}

}  // namespace
