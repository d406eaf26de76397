// The map's registration of collision areas: refusals, order and the list limit.
#include <gtest/gtest.h>

#include <string>

#include "MapObjStage.h"
#include "XMap/XMap.h"
#include "support/LogCapture.h"

namespace {

// Checks how a map files collision areas into four lists, one for each pair of type and camp. This
// helper builds an area with fixed depth and owner values and takes the edges as given, even
// reversed, so that a test can see what CollideReg changes. Registration refuses bad types and
// camps, and reports false once a list is full.
XCollisionArea Area(float x1, float x2, float y1, float y2) {
    XCollisionArea area;
    area.m_fX1 = x1;
    area.m_fX2 = x2;
    area.m_fY1 = y1;
    area.m_fY2 = y2;
    area.m_fDepth = 30;
    area.m_fHalfDepth = 4;
    area.m_wOwnerType = 2;
    return area;
}

TEST(XMapCollide, RefusesOtherTypesAndCampsWithTheirLog) {
    struct Case {
        unsigned char type, camp;
        const char* line;
    };
    const Case cases[] = {
        {2, 0, "XMap::CollideReg type 2 must be less than 2"},
        {255, 1, "XMap::CollideReg type 255 must be less than 2"},
        {0, 2, "XMap::CollideReg camp 2 must be less than 2"},
        {1, 200, "XMap::CollideReg camp 200 must be less than 2"},
        {7, 3, "XMap::CollideReg camp 3 must be less than 2"},  // the camp is asked first
    };
    for (const Case& c : cases) {
        // A new map for each case, so the counts below start at zero.
        XMap map;
        xtest::LogCapture log;
        EXPECT_FALSE(map.CollideReg(c.type, c.camp, Area(0, 1, 0, 1)));
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        for (unsigned char type = 0; type < 2; ++type)
            for (unsigned char camp = 0; camp < 2; ++camp) {
                EXPECT_EQ(map.GetAreaCount(type, camp), 0u);
                // Even an empty list has a readable first slot, whose owner type keeps its default
                // of 0xFFFF until an area is stored.
                EXPECT_EQ(map.GetAreas(type, camp)[0].m_wOwnerType, 0xFFFF);  // never filled
            }
    }
}

TEST(XMapCollide, StoresAreasInOrderInTheirOwnList) {
    XMap map;
    xtest::StubMapObj owner;
    // Both pairs are reversed: registration must store 50, 10 as 10, 50 and 8, -2 as -2, 8.
    XCollisionArea area = Area(50, 10, 8, -2);
    area.m_pOwner = &owner;
    EXPECT_TRUE(map.CollideReg(XMap::COLLIDE_BODY, 1, area));
    EXPECT_EQ(map.GetAreaCount(1, 1), 1u);
    EXPECT_EQ(map.GetAreaCount(0, 1), 0u);
    EXPECT_EQ(map.GetAreaCount(1, 0), 0u);
    const XCollisionArea& stored = map.GetAreas(1, 1)[0];
    EXPECT_FLOAT_EQ(stored.m_fX1, 10);
    EXPECT_FLOAT_EQ(stored.m_fX2, 50);
    EXPECT_FLOAT_EQ(stored.m_fY1, -2);
    EXPECT_FLOAT_EQ(stored.m_fY2, 8);
    EXPECT_FLOAT_EQ(stored.m_fDepth, 30);
    EXPECT_FLOAT_EQ(stored.m_fHalfDepth, 4);
    EXPECT_EQ(stored.m_pOwner, &owner);
    EXPECT_EQ(stored.m_wOwnerType, 2);
    // Getters asked for a type or camp outside 0 and 1 answer null or zero and do not index the
    // lists.
    EXPECT_EQ(map.GetAreas(2, 0), nullptr);
    EXPECT_EQ(map.GetAreaCount(0, 2), 0u);
}

TEST(XMapCollide, DropsAreasPastSeventyTwoPerList) {
    XMap map;
    // Indices 0 to 71 fit. The last one kept starts at x 71, and the eight later areas must not
    // overwrite it.
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(map.CollideReg(XMap::COLLIDE_ATTACK, 0, Area(float(i), float(i + 1), 0, 1)), i < 72) << i;
    EXPECT_EQ(map.GetAreaCount(0, 0), 72u);
    EXPECT_FLOAT_EQ(map.GetAreas(0, 0)[71].m_fX1, 71);
    // The other lists keep their own room.
    EXPECT_TRUE(map.CollideReg(XMap::COLLIDE_ATTACK, 1, Area(0, 1, 0, 1)));
    EXPECT_TRUE(map.CollideReg(XMap::COLLIDE_BODY, 0, Area(0, 1, 0, 1)));
}

}  // namespace
