// The panel view of a map: no tick, an own drawing of the decoration layers
// with a guarded layer count, made from a Map.xls row like a town.
#include <gtest/gtest.h>

#include "XMap/MapStage.h"
#include "XMap/XSimpleMap.h"
#include "support/LogCapture.h"

namespace {

using xtest::Journal;
using xtest::JournalRole;

TEST(SimpleMap, ItsTickDoesNothing) {
    XSimpleMap map;
    Journal journal;
    JournalRole role(journal, "R");
    role.m_bFinished = true;
    ASSERT_TRUE(map.AddMapObj(&role));
    journal.clear();
    EXPECT_EQ(map.GetType(), XMap::TYPE_SIMPLE);
    EXPECT_EQ(map.OnFrame(), -1);
    EXPECT_TRUE(journal.empty()) << "no object ticked";
    EXPECT_EQ(map.m_pHead, &role) << "nor removed";
}

TEST(SimpleMap, ALayerCountOverTheEntriesIsLoggedAndCut) {
    XSimpleMap map;
    map.m_anSpriteNum[3] = 300;
    map.m_anSpriteNum[5] = 256;
    xtest::LogCapture log;
    map.visit();
    EXPECT_TRUE(log.contains("[XSimpleMap::visit] m_anSpriteNum[3] MapSprObj [300] over [256]!"));
    EXPECT_FALSE(log.contains("m_anSpriteNum[5]")) << "a full layer is no fault";
    EXPECT_EQ(map.m_anSpriteNum[3], 256);
}

TEST(SimpleMap, AMissingMapRowMakesNoMap) {
    xtest::LogCapture log;
    EXPECT_EQ(XSimpleMap::CreateByID(4321), nullptr);
}

}  // namespace
