// The weather a map draws from its row's three chances.
#include <gtest/gtest.h>

#include "MapTownStage.h"
#include "XMap/XMapT.h"
#include "platform/ScriptedRandom.h"
#include "support/LogCapture.h"

namespace xtest {
namespace {

using MapWeather = MapTownStage;

// Checks how a map turns its row's three chances into a weather type, and when it refuses to.
// Scripted draws replace the random source, so a test knows the number GetWeatherID gets and can
// count how many it took. A map without a row, or one whose chances fail the sum check, yields 0
// without using a draw.
TEST_F(MapWeather, TheDrawFallsIntoTheChancesInOrder) {
    // The town: weather 1 at 40, 2 at 30, 3 at 30.
    RecordingMapPtr map = Load(kTownMap);
    struct Case {
        long draw;
        uint8_t type;
    };
    // The upper bound of each range is inclusive: 40 is still type 1 and 70 still type 2. Larger
    // draws wrap at 100, so 141 counts as 41 and 199 as 99.
    const Case cases[] = {{0, 1}, {40, 1}, {141, 2}, {70, 2}, {71, 3}, {99, 3}, {199, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        plat::ScriptedRandom script{c.draw};
        plat::ScopedRandom scope(script);
        EXPECT_EQ(map->GetWeatherID(), c.type);
        EXPECT_EQ(script.drawCount(), 1u);
    }
}

TEST_F(MapWeather, AllOfTheFirstChanceAlwaysGivesTheFirstType) {
    RecordingMapPtr map = Load(kBareMap);
    // A fixed seed makes the 200 draws the same in each run.
    srand48(18);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(map->GetWeatherID(), 1) << i;
}

TEST_F(MapWeather, ChancesThatDoNotAddUpTo100GiveNoWeather) {
    RecordingMapPtr map = Load(kOddWeatherMap);
    plat::ScriptedRandom script{0};
    plat::ScopedRandom scope(script);
    LogCapture log;
    EXPECT_EQ(map->GetWeatherID(), 0);
    EXPECT_TRUE(log.contains("three map weather random value not equal 100"));
    EXPECT_EQ(script.drawCount(), 0u);
}

TEST_F(MapWeather, TheChancesAreAddedIn8Bits) {
    RecordingMapPtr map = Load(kBareMap);
    XMapT row = *map->m_pMapT;
    row.m_byChance1 = 200;  // 200 + 100 + 56 is 100 in 8 bits
    row.m_byChance2 = 100;
    row.m_byChance3 = 56;
    map->m_pMapT = &row;
    plat::ScriptedRandom script{99};
    plat::ScopedRandom scope(script);
    EXPECT_EQ(map->GetWeatherID(), 1);
    // Also drops the pointer to the local row, which is destroyed before the map.
    map->m_pMapT = nullptr;  // without a row there is none
    EXPECT_EQ(map->GetWeatherID(), 0);
    EXPECT_EQ(script.drawCount(), 1u);
}

}  // namespace
}  // namespace xtest
