// The weather particles' fall, restart and conversion, tick by tick.
#include <vector>

#include "WeatherStage.h"

namespace xtest {
namespace {

using WeatherParticles = WeatherStage;

// What a flake's restart draws, replayed.
struct Flake {
    // The fields stand in the order in which their numbers are drawn.
    float x;
    // The height at which this flake lands, 0 to 119. It starts 240 above it, so the flakes do not
    // all land on one line.
    int16_t ground;
    float vx;
    float vy;
    float scale;
};
// Takes exactly five numbers from the generator, in the order of the flake's own restart; a
// swapped line would shift every later value. With 50 for each number it gives x 50, ground 50, vx
// 0, vy -60 and scale 1.1.
Flake ReplayFlake(plat::Random& random) {
    Flake st;
    st.x = float(random.next() % 480);
    st.ground = int16_t(random.next() % 120);
    st.vx = float(50 - random.next() % 100);
    st.vy = float(-10 - random.next() % 90);
    st.scale = 0.1f * float(1 + random.next() % 20);
    return st;
}

TEST_F(WeatherParticles, SnowStartsEverySlotInOrderAndFallsByItsVelocity) {
    SeededRandom random(20);
    // The copy is made before anything is drawn, so it repeats the very numbers that the weather
    // is about to use.
    SeededRandom replay = random;
    plat::ScopedRandom scope(random);
    Weather().SetType(1);
    // SetType alone puts the count at 1, although no slot has been started before the first frame.
    EXPECT_EQ(Weather().m_wAlive, 1);
    Frame();
    EXPECT_EQ(random.m_dwDraws, 512u * 5u) << "five draws a flake, nothing else";
    std::vector<Flake> aFlakes;
    // All slots are replayed although four are checked, because a slot's numbers come after those
    // of all the slots before it.
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) aFlakes.push_back(ReplayFlake(replay));
    const unsigned aSlots[] = {0, 1, 300, 511};
    for (unsigned i : aSlots) {
        SCOPED_TRACE(i);
        const Flake& st = aFlakes[i];
        EXPECT_EQ(Slot(i).m_byState, XWeather::STATE_SNOW);
        EXPECT_EQ(Slot(i).m_shGround, st.ground);
        EXPECT_EQ(Slot(i).m_fVx, st.vx);
        EXPECT_EQ(Slot(i).m_fVy, st.vy);
        EXPECT_EQ(SpriteOf(i).getScaleX(), st.scale);
        EXPECT_EQ(SpriteOf(i).getScaleY(), st.scale);
        EXPECT_EQ(SpriteOf(i).getPosition(), eng::Vec2(st.x, st.ground + 240.0f));
        EXPECT_EQ(SpriteOf(i).getOpacity(), 0);
        EXPECT_EQ(SpriteOf(i).getBatchNode(), Weather().m_apTypeBatch[1]);
    }
    for (int nTick = 1; nTick <= 7; ++nTick) {
        Frame();
        for (unsigned i : aSlots) {
            SCOPED_TRACE(i);
            Flake& st = aFlakes[i];
            st.x += 0.03f * st.vx;
            // The left edge is tested first and includes 0. A flake put at 480 is not above 480,
            // so the second test leaves it there.
            if (st.x <= 0) st.x = 480;
            if (st.x > 480) st.x = 0;
            // The height over the ground starts at 240. Even at the fastest fall, -99, seven ticks
            // take off only about 21, so no flake lands and restarts during the loop.
            const float h = SpriteOf(i).getPosition().y - float(st.ground);
            EXPECT_FLOAT_EQ(SpriteOf(i).getPosition().x, st.x);
            EXPECT_NEAR(h, 240.0f + float(nTick) * 0.03f * st.vy, 1e-3f);
            // Six ticks reach 240, and the seventh would reach 280 and is capped at 255.
            EXPECT_EQ(SpriteOf(i).getOpacity(), nTick < 7 ? 40 * nTick : 255) << "40 a tick, up to 255";
        }
    }
    EXPECT_EQ(random.m_dwDraws, 512u * 5u) << "flakes in the air draw nothing";
}

TEST_F(WeatherParticles, ANewTypeConvertsAFlakeByItsRules) {
    // 50: every flake the same, x 50, ground 50, no x velocity.
    struct Case {
        uint8_t byType;
        uint8_t byAirState;     // a flake still falling, after one tick
        float fAirVx;
        unsigned dwAirBatch;    // its batch node's type
        float fLandedScaleX;    // the landed one restarts by the new type
        float fLandedScaleY;
    } const aCases[] = {
        {2, XWeather::STATE_DRIVING, 800.0f - 50, 1, 0.1f * 3, 0.1f * 3},  // 1 + 50 % 12
        {3, XWeather::STATE_SNOW, 0.0f, 1, 1.0f, 0.1f * 16},                 // 10 + 50 % 11
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(int(c.byType));
        m_pWeather = std::make_unique<XWeather>();
        // The assignment above has destroyed the former weather, so the layer's plain pointer must
        // be set anew before the next frame.
        m_pWeatherLayer->m_pWeather = m_pWeather.get();
        FixedRandom random(50);
        plat::ScopedRandom scope(random);
        Weather().SetType(1);
        Frame();
        Weather().SetType(c.byType);
        // Slot 0 is put down to land, while slot 1 stays in the air. One frame then shows both the
        // restart by the new type and what happens to a flake still falling.
        SpriteOf(0).setPosition(eng::Vec2(50, 49));  // below its ground: it lands now
        Frame();
        EXPECT_EQ(Slot(1).m_byState, c.byAirState);
        EXPECT_EQ(Slot(1).m_fVx, c.fAirVx);
        // A falling flake keeps the snow's batch node even when its state turns to driving; only
        // landing moves it to the new type's node.
        EXPECT_EQ(SpriteOf(1).getBatchNode(), Weather().m_apTypeBatch[c.dwAirBatch]);
        EXPECT_EQ(Slot(0).m_byState, c.byType);
        EXPECT_EQ(SpriteOf(0).getBatchNode(), Weather().m_apTypeBatch[c.byType]);
        // For type 2, 1 + 50 % 12 = 3 gives a scale of 0.3 both ways. For type 3, 10 + 50 % 11 =
        // 16 gives 1.6 in height only.
        EXPECT_EQ(SpriteOf(0).getScaleX(), c.fLandedScaleX);
        EXPECT_EQ(SpriteOf(0).getScaleY(), c.fLandedScaleY);
        EXPECT_EQ(SpriteOf(0).getPosition(), eng::Vec2(50, 50 + 240));
    }
}

TEST_F(WeatherParticles, TypeZeroAfterRainLetsTheDropsLandThenNothingRunsOrDraws) {
    SeededRandom random(7);
    plat::ScopedRandom scope(random);
    Weather().SetType(3);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(LitBytes(Screen()), 0) << "the rain shows";
    Weather().SetType(0);
    int nTicks = 0;
    while (Weather().m_wAlive && nTicks < 300) {
        Frame();
        ++nTicks;
    }
    ASSERT_EQ(Weather().m_wAlive, 0) << "every drop landed";
    EXPECT_GT(nTicks, 1) << "the drops in the air went on falling first";
    // The random count and the positions are noted once nothing is alive, so any later tick that
    // still touched a slot would show up in one of them.
    const uint32_t dwDraws = random.m_dwDraws;
    std::vector<eng::Vec2> aBefore;
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) aBefore.push_back(SpriteOf(i).getPosition());
    EXPECT_EQ(DrawCallsOfFrame(), 0u);
    Frame();
    EXPECT_EQ(random.m_dwDraws, dwDraws);
    for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) ASSERT_EQ(SpriteOf(i).getPosition(), aBefore[i]) << i;
    EXPECT_EQ(LitBytes(Screen()), 0);
    EXPECT_FALSE(Weather().IsRaining());
}

// A town's weather, a dungeon without any until every particle has landed,
// then the town's weather again: every slot is back in the type's layer and
// the weather shows within a few ticks.
TEST_F(WeatherParticles, AWeatherSetAgainAfterNoneHasLandedShowsEveryParticle) {
    // Each type gets a new weather, so no slot or batch node is left over from the type before.
    for (uint8_t byType : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        SCOPED_TRACE(int(byType));
        m_pWeather = std::make_unique<XWeather>();
        m_pWeatherLayer->m_pWeather = m_pWeather.get();
        SeededRandom random(byType);
        plat::ScopedRandom scope(random);
        Weather().SetType(byType);
        for (int i = 0; i < 30; ++i) Frame();
        Weather().SetType(0);
        // The slowest flake falls 10 * 0.03 = 0.3 pixels a tick and needs about 800 ticks for its
        // 240 pixels, hence a far higher limit than for rain.
        for (int i = 0; i < 2000 && Weather().m_wAlive; ++i) Frame();
        ASSERT_EQ(Weather().m_wAlive, 0) << "everything landed";
        Weather().SetType(byType);
        // Restarted flakes begin at opacity 0 and gain 40 a tick, so a few frames must pass before
        // the screen is read.
        for (int i = 0; i < 10; ++i) Frame();
        unsigned dwInLayer = 0;
        for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i) {
            eng::SpriteBatchNode* pBatch = SpriteOf(i).getBatchNode();
            // A drop that has just landed sits in the splash batch, so that node counts as well;
            // otherwise the total for rain could fall short.
            dwInLayer += pBatch == Weather().m_apTypeBatch[byType] || pBatch == Weather().m_pSplashBatch;
        }
        EXPECT_EQ(dwInLayer, XWeather::WEATHER_SLOTS);
        EXPECT_GT(LitBytes(Screen()), 0) << "the weather shows";
    }
}

TEST_F(WeatherParticles, TheScrollMovesParticlesAndWrapsThemAtTheEdges) {
    FixedRandom random(50);  // flakes with no x velocity
    plat::ScopedRandom scope(random);
    Weather().SetType(1);
    Frame();
    struct Case {
        float fX;
        short shScroll;
        float fExpected;
    } const aCases[] = {{3, -5, 480}, {5, -5, 480}, {100, -5, 95}, {478, 5, 0}, {475, 5, 480}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fX);
        // Height 200 is well over the ground at 50, so the flake cannot land and take a new x in
        // the same frame.
        SpriteOf(0).setPosition(eng::Vec2(c.fX, 200));
        m_pWeatherLayer->m_shScroll = c.shScroll;
        Frame();
        EXPECT_EQ(SpriteOf(0).getPosition().x, c.fExpected);
    }
}

}  // namespace
}  // namespace xtest
