/*
 * Checks that plat::nextRandom draws from the source installed at the moment: lrand48 by default,
 * a script while a ScopedRandom holds it. Ending a scope must bring back the source before it. The
 * source is shared by the tests, so each one ends with the default in place.
 */
#include "platform/Random.h"
#include "platform/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RandomTest, TheDefaultSourceIsTheSeededLrand48) {
    srand48(4242);
    const long a = lrand48(), b = lrand48(), c = lrand48();
    // The same seed again rewinds the sequence, so the next three draws must equal a, b and c.
    srand48(4242);
    EXPECT_EQ(plat::nextRandom(), a);
    EXPECT_EQ(plat::nextRandom(), b);
    EXPECT_EQ(plat::nextRandom(), c);
}

TEST(RandomTest, AScriptGivesItsValuesInOrderStartsOverAndCountsTheDraws) {
    plat::ScriptedRandom script{7, 0, 2147483647};
    plat::ScopedRandom scope(script);
    // Five draws from three values: the fourth wraps round to 7.
    const long expected[] = {7, 0, 2147483647, 7, 0};
    for (long value : expected) EXPECT_EQ(plat::nextRandom(), value);
    EXPECT_EQ(script.drawCount(), 5u);

    plat::ScriptedRandom empty{};
    plat::ScopedRandom inner(empty);
    EXPECT_EQ(plat::nextRandom(), 0);
    EXPECT_EQ(empty.drawCount(), 1u);
}

TEST(RandomTest, ScopedSourcesNestAndRestore) {
    plat::Random* const system = &plat::random();
    plat::ScriptedRandom outer{1}, inner{2};
    {
        plat::ScopedRandom outerScope(outer);
        {
            plat::ScopedRandom innerScope(inner);
            EXPECT_EQ(plat::nextRandom(), 2);
        }
        EXPECT_EQ(plat::nextRandom(), 1);
    }
    EXPECT_EQ(&plat::random(), system);
    EXPECT_EQ(inner.drawCount(), 1u);
    EXPECT_EQ(outer.drawCount(), 1u);

    // setRandom reports lrand48 as null and null brings it back.
    EXPECT_EQ(plat::setRandom(&outer), nullptr);
    EXPECT_EQ(plat::setRandom(nullptr), &outer);
    EXPECT_EQ(&plat::random(), system);
}

}  // namespace
