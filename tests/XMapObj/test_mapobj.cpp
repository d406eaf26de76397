// Map-object defaults, the shared slow-motion statics and the map's object list.
#include <gtest/gtest.h>

#include "MapObjStage.h"
#include "XBase/XMemLog.h"
#include "XMap/XMap.h"

namespace {

using xtest::StubMapObj;

// Puts the shared slow-motion state back after each test.
class SlowMotion : public ::testing::Test {
protected:
    // These are statics, so a value left here would change the tick time and animation of tests
    // that run later.
    void TearDown() override {
        XMapObj::m_bySlow = 0;
        XMapObj::m_fSlowVal = 0.2f;
    }
};

TEST(XMapObj, StartsWithItsDefaults) {
    StubMapObj obj;
    EXPECT_EQ(obj.m_byCamp, 0);
    EXPECT_EQ(obj.m_byTypeA, 0);
    EXPECT_EQ(obj.m_byTypeB, 0);
    EXPECT_EQ(obj.m_byTypeC, 0);
    EXPECT_EQ(obj.m_byStageMark, 0);
    EXPECT_EQ(obj.m_byFlip, 0);
    EXPECT_EQ(obj.m_byDrawClass, 0);
    EXPECT_EQ(obj.m_pMap, nullptr);
    EXPECT_EQ(obj.m_pLinkOwner, nullptr);
    EXPECT_EQ(obj.GetEnableSee(), 255);
    // The base class does not take the new value: its objects stay visible at 255.
    obj.SetEnableSee(0);
    EXPECT_EQ(obj.GetEnableSee(), 255);
    EXPECT_EQ(XMapObj::m_byLight, 0);
    EXPECT_EQ(XMapObj::m_stLhtClr, eng::Color4B(0, 0, 0, 0));
}

TEST(XMapObj, MemoryCountBalances) {
    // Only the difference counts, since other live objects may already be in the total.
    const uint32_t before = XMemLog::m_dwNew;
    {
        StubMapObj obj;
        EXPECT_GT(uint32_t(XMemLog::m_dwNew), before);
    }
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), before);
}

TEST_F(SlowMotion, TickTimeAndAnimationGate) {
    struct Case {
        uint8_t slow;
        float tick;
        bool animate;
    };
    // At the factor 0.2 a tick shrinks from 0.03 to 0.006 and animation runs on one tick in five,
    // when the counter is a multiple of 5: 255, 250 and 5 pass, 254 and 4 do not. A counter of 0
    // means normal speed.
    const Case cases[] = {
        {0, 0.03f, true}, {255, 0.006f, true}, {254, 0.006f, false}, {251, 0.006f, false},
        {250, 0.006f, true}, {5, 0.006f, true}, {4, 0.006f, false}, {1, 0.006f, false},
    };
    for (const Case& c : cases) {
        XMapObj::m_bySlow = c.slow;
        EXPECT_FLOAT_EQ(XMapObj::TickTime(), c.tick) << int(c.slow);
        EXPECT_EQ(XMapObj::AnimateThisTick(), c.animate) << int(c.slow);
    }
}

TEST_F(SlowMotion, FactorsThatCannotSlowGateNothing) {
    // 7 is no multiple of 5, so the usual factor would hold the animation back here. A true result
    // therefore comes from the factor being ignored.
    XMapObj::m_bySlow = 7;
    for (float factor : {0.0f, -1.0f, 1.0f, 3.0f}) {
        XMapObj::m_fSlowVal = factor;
        EXPECT_TRUE(XMapObj::AnimateThisTick()) << factor;
    }
}

TEST(XMap, AddMapObjAppendsAndEnters) {
    XMap map;
    StubMapObj first;
    StubMapObj second;
    EXPECT_TRUE(map.AddMapObj(&first));
    EXPECT_TRUE(map.AddMapObj(&second));
    EXPECT_EQ(map.m_dwCount, 2u);
    EXPECT_EQ(map.m_pHead, &first);
    EXPECT_EQ(map.m_pTail, &second);
    EXPECT_EQ(first.m_pMap, &map);
    EXPECT_EQ(second.m_pMap, &map);
    EXPECT_EQ(map.ChildrenOnFrame(), 2);
    EXPECT_EQ(first.m_nFrames, 1);
    EXPECT_EQ(second.m_nFrames, 1);
}

// An object can be linked into one map at a time. The refusal comes before OnEnterMap, so the
// entry count stays 1 and m_pMap still names the first map.
TEST(XMap, AddMapObjRefusesTwiceAndNull) {
    XMap map;
    XMap other;
    StubMapObj obj;
    EXPECT_FALSE(map.AddMapObj(nullptr));
    EXPECT_TRUE(map.AddMapObj(&obj));
    EXPECT_FALSE(map.AddMapObj(&obj));
    EXPECT_FALSE(other.AddMapObj(&obj));
    EXPECT_EQ(obj.m_nEntered, 1);
    EXPECT_EQ(obj.m_pMap, &map);
    EXPECT_EQ(map.m_dwCount, 1u);
    obj.OnLeaveMap(&map);
    EXPECT_EQ(obj.m_pMap, nullptr);
}

TEST(XMap, DestroyedMapLeavesObjectsFree) {
    // Declared outside the block so that it outlives the map. The map's destructor has to unlink
    // it, or the next map would refuse it as already linked.
    StubMapObj obj;
    {
        XMap map;
        map.AddMapObj(&obj);
    }
    EXPECT_EQ(obj.m_pLinkOwner, nullptr);
    XMap next;
    EXPECT_TRUE(next.AddMapObj(&obj));
}

TEST(XMap, DestroyedObjectLeavesTheList) {
    XMap map;
    StubMapObj kept;
    map.AddMapObj(&kept);
    {
        // The object's destructor takes it out of the list. As it was the tail, the tail must move
        // back to the kept object and that object's next link must become null.
        StubMapObj gone;
        map.AddMapObj(&gone);
    }
    EXPECT_EQ(map.m_dwCount, 1u);
    EXPECT_EQ(map.m_pTail, &kept);
    EXPECT_EQ(kept.m_pLinkNext, nullptr);
}

}  // namespace
