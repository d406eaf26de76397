// The town state: the entry event once per entry, the position report at
// most every 2,000 ms while online, the player and its companions taken back
// from a dungeon to where they stood, the weather of the map's row, and the
// failures that leave the state without a map.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "Game/XCityState.h"
#include "Game/XEventsIZState.h"
#include "Game/XInstZoneState.h"
#include "XCityState/StateStage.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "XControl/XJSControl.h"
#include "XMap/XWeather.h"
#include "engine/FileTestRoots.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "support/MusicScope.h"

namespace {

constexpr const char* kNotFromDungeon = "XGameStateManger::m_byLastState is not IZ!!!!!!!!!!";
constexpr const char* kGetRoleError = "XCityState::OnInit GetRole Error!!!!!!!!!!!!!!!";

class CityState : public xtest::StateStage {
protected:
    CityState() {
        m_oCity.SetMapId(kSnowTown);
        XGameStateManger::m_GameState[2] = &m_oCity;
        XCityState::m_byCityEnter = 0;
        XCityState::m_dwLastPosCheck = Clock();
    }
    ~CityState() override {
        m_oCity.OnReLoad();
        for (XMap* map : m_apDungeonMaps) map->release();
    }

    // Enters the town from state `from` and ticks until the map has loaded.
    void Enter(uint8_t from) {
        XGameStateManger::m_byLastState = from;
        ASSERT_EQ(m_oCity.OnInit(), 1);
        LoadUp();
    }
    void LoadUp() {
        for (int i = 0; i < 200 && g_byLoadPerc != 255; ++i) m_oCity.OnFrame();
        ASSERT_EQ(g_byLoadPerc, 255);
    }
    // A player of role 1 at (x, y), HP and MP below their maxima.
    XRole* Player(float x, float y) {
        XRole* role = Take();
        role->SetRoleID(1);
        role->m_fX = x;
        role->m_fY = y;
        role->m_dwMaxHP = 100;
        role->m_dwHP = 10;
        role->m_dwMaxMP = 50;
        role->m_dwMP = 5;
        return role;
    }
    template <class Map>
    Map* DungeonMap() {
        Map* map = new Map;
        m_apDungeonMaps.push_back(map);
        return map;
    }

    XCityState m_oCity;
    std::vector<XMap*> m_apDungeonMaps;
};

TEST_F(CityState, RaisesTheEntryEventOnceOnTheFirstTickAfterLoading) {
    XGameStateManger::m_byLastState = 1;
    ASSERT_EQ(m_oCity.OnInit(), 1);
    XRole* player = Player(100, 200);
    m_oCity.m_pMap->AddMapObj(player);
    m_oCity.m_pMap->SetControl(player);
    int ticks = 0;
    while (g_byLoadPerc != 255 && ticks < 200) {
        m_oCity.OnFrame();
        ++ticks;
        EXPECT_EQ(Heard(), "") << "not before the tick after the progress reached 255, tick " << ticks;
    }
    ASSERT_EQ(g_byLoadPerc, 255);
    m_oCity.OnFrame();
    EXPECT_EQ(Heard(), "6:0");
    EXPECT_EQ(player->m_dwHP, 100u) << "refilled on entry";
    EXPECT_EQ(player->m_dwMP, 50u);
    for (int i = 0; i < 5; ++i) m_oCity.OnFrame();
    EXPECT_EQ(Heard(), "") << "once per entry";

    m_oCity.OnRealse();
    Enter(1);
    m_oCity.OnFrame();
    EXPECT_EQ(Heard(), "6:0") << "again on the next entry";
    EXPECT_EQ(m_oCity.m_pMap->m_pCtrlRole, player) << "entering from role selection keeps the town's player";
    EXPECT_TRUE(m_log.contains(kGetRoleError));
    EXPECT_TRUE(m_log.contains(kNotFromDungeon));
}

// Each row: the clock moves on, the player may move, the connection state;
// what the tick after that raises.
TEST_F(CityState, ReportsAMoveAtMostEvery2000MsAndOnlyOnline) {
    Enter(1);
    XRole* player = Player(100, 200);
    m_oCity.m_pMap->AddMapObj(player);
    m_oCity.m_pMap->SetControl(player);
    m_oCity.OnFrame();
    Heard();
    XCityState::m_dwLastPosCheck = Clock();
    struct Row {
        uint32_t ms;
        float moveX;  // 0: stays
        uint8_t offLine;
        const char* heard;
        const char* why;
    } rows[] = {
        {2000, 0, 0, "", "exactly 2,000 ms is not later"},
        {1, 0, 0, "1:0", "the first check sees the player where no report put it"},
        {2001, 0, 0, "", "standing still: checked, not reported"},
        {1000, 150, 0, "", "a move within 2,000 ms of the last check waits"},
        {1001, 0, 0, "1:0", "and is reported once the interval is over"},
        {2001, 160, 255, "", "offline: neither a report nor a check"},
        {0, 0, 0, "1:0", "online again: the check was not advanced while offline"},
        {0, 170, 0, "", "the next move waits for the next interval"},
        {2001, 0, 0, "1:0", ""},
    };
    for (const Row& row : rows) {
        Advance(row.ms);
            if (row.moveX) player->m_fX = row.moveX;
        g_byOffLine = row.offLine;
        m_oCity.OnFrame();
        EXPECT_EQ(Heard(), row.heard) << row.why;
    }
    EXPECT_EQ(m_oCity.m_fLastX, 170.0f);
    EXPECT_EQ(m_oCity.m_fLastY, 200.0f);
}

// From either dungeon state: the dungeon's player and its companions stand
// on the saved point in town, the player controlled, full, facing right and
// out of auto-battle; no report follows for that placement.
TEST_F(CityState, TakesThePlayerAndCompanionsBackFromADungeonToTheSavedPoint) {
    XInstZoneState inst;
    XEventsIZState events;
    inst.m_pMap = DungeonMap<XIZMap>();
    events.m_pMap = DungeonMap<XEventsIZMap>();
    XGameStateManger::m_GameState[3] = &inst;
    XGameStateManger::m_GameState[4] = &events;
    struct Case {
        uint8_t from;
        XMap* dungeon;
        float* saved;  // x, y, height of that state
    } cases[] = {
        {3, inst.m_pMap, &inst.m_fSaveX},
        {4, events.m_pMap, &events.m_fSaveX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from));
        float& savedX = c.saved[0];
        savedX = 640.0f + c.from;
        c.saved[1] = 150.0f;
        c.saved[2] = 20.0f;
        XRole* player = Player(900, 250);
        XRole* target = Take();
        player->m_byFlip = 1;
        player->m_byPAIStep = 3;
        player->m_byPAIFlee = 2;
        player->m_pAITarget = target;
        c.dungeon->AddMapObj(player);
        c.dungeon->SetControl(player);
        for (XRole*& pet : player->m_apElf) {
            pet = Take();
            pet->m_fX = 800;
            pet->m_byFlip = 1;
            c.dungeon->AddMapObj(pet);
        }
        m_log.clear();
        XGameStateManger::m_byLastState = c.from;
        ASSERT_EQ(m_oCity.OnInit(), 1);
        XMap* town = m_oCity.m_pMap;
        EXPECT_EQ(town->m_pCtrlRole, player);
        EXPECT_EQ(XJoystick::m_opCtrlRole, player);
        EXPECT_EQ(player->m_pMap, town);
        EXPECT_EQ(player->m_dwHP, 100u);
        EXPECT_EQ(player->m_dwMP, 50u);
        EXPECT_EQ(player->m_byPAIStep, 0);
        EXPECT_EQ(player->m_byPAIFlee, 0);
        EXPECT_EQ(player->m_pAITarget, nullptr);
        for (XRole* role : {player, player->m_apElf[0], player->m_apElf[1]}) {
            EXPECT_EQ(role->m_pLinkOwner, town) << "on the town's list";
            EXPECT_EQ(role->m_fX, savedX);
            EXPECT_EQ(role->m_fY, 150.0f);
            EXPECT_EQ(role->m_fH, 20.0f);
            EXPECT_EQ(role->m_byFlip, 0) << "faces right";
        }
        EXPECT_EQ(c.dungeon->m_pHead, nullptr) << "nothing left on the dungeon map";
        EXPECT_FALSE(m_log.contains(kNotFromDungeon));
        LoadUp();
        m_oCity.OnFrame();
        EXPECT_EQ(Heard(), "6:0");
        Advance(2001);
        m_oCity.OnFrame();
        EXPECT_EQ(Heard(), "") << "the placement itself is no move";
        m_oCity.OnRealse();
        for (XRole* role : {player, player->m_apElf[0], player->m_apElf[1]}) town->DelMapObj(role);
        town->SetControl(nullptr);
    }
}

// A dungeon state, its map or its player missing: the log line, and the town
// keeps the player it had.
TEST_F(CityState, ComingFromADungeonWithoutAPlayerKeepsTheTownAsItWas) {
    XInstZoneState inst;
    Enter(1);
    XRole* player = Player(100, 200);
    m_oCity.m_pMap->AddMapObj(player);
    m_oCity.m_pMap->SetControl(player);
    m_oCity.OnRealse();
    XIZMap* empty = DungeonMap<XIZMap>();
    struct Case {
        XGameSateBase* state;
        XIZMap* map;
        const char* what;
    } cases[] = {
        {nullptr, nullptr, "no dungeon state"},
        {&inst, nullptr, "no dungeon map"},
        {&inst, empty, "no player on the dungeon map"},
        {&m_oCity, nullptr, "not a dungeon state"},
    };
    for (const Case& c : cases) {
        XGameStateManger::m_GameState[3] = c.state;
        inst.m_pMap = c.map;
        m_log.clear();
        Enter(3);
        EXPECT_TRUE(m_log.contains(kNotFromDungeon)) << c.what;
        EXPECT_FALSE(m_log.contains(kGetRoleError)) << c.what;
        EXPECT_EQ(m_oCity.m_pMap->m_pCtrlRole, player) << c.what;
        EXPECT_EQ(player->m_fX, 100.0f) << c.what;
        m_oCity.OnRealse();
    }
}

TEST_F(CityState, TheWeatherAndLightningComeFromTheMapRow) {
    XWeather& weather = *XSingleton<XWeather>::InstancePtr();
    struct Case {
        uint16_t map;
        uint8_t type;
        uint16_t lightning;
    } cases[] = {{kSnowTown, XWeather::STATE_SNOW, 300}, {kClearTown, 0, 0}};
    for (const Case& c : cases) {
        m_oCity.SetMapId(c.map);
        Enter(1);
        EXPECT_EQ(weather.m_byType, c.type) << c.map;
        EXPECT_EQ(weather.m_wLightning, c.lightning) << c.map;
        m_oCity.OnRealse();
    }
}

// The snow town, a clear map until every flake has landed, the snow town
// again: within a few ticks every flake is back in the snow's layer.
TEST_F(CityState, TheTownsWeatherShowsAgainAfterAClearMap) {
    XWeather& weather = *XSingleton<XWeather>::InstancePtr();
    auto inSnow = [&weather] {
        unsigned count = 0;
        for (unsigned i = 0; i < XWeather::WEATHER_SLOTS; ++i)
            count += weather.m_astParticle[i].m_pSprite->getBatchNode() == weather.m_apTypeBatch[1];
        return count;
    };
    Enter(1);
    for (int i = 0; i < 10; ++i) m_oCity.OnFrame();
    EXPECT_EQ(inSnow(), XWeather::WEATHER_SLOTS);
    m_oCity.OnRealse();
    m_oCity.SetMapId(kClearTown);
    Enter(1);
    for (int i = 0; i < 10000 && weather.m_wAlive; ++i) m_oCity.OnFrame();
    ASSERT_EQ(weather.m_wAlive, 0) << "every flake landed";
    m_oCity.OnRealse();
    m_oCity.SetMapId(kSnowTown);
    Enter(1);
    for (int i = 0; i < 10; ++i) m_oCity.OnFrame();
    EXPECT_EQ(inSnow(), XWeather::WEATHER_SLOTS);
    m_oCity.OnRealse();
}

// The map's music starts once per entry, on the tick that raises the entry
// event; a map without music starts none.
TEST_F(CityState, TheMapsMusicStartsWithTheEntryEvent) {
    xtest::FileTestRoots oRoots;
    xtest::MusicScope oMusic(oRoots.packageDir());
    const struct {
        uint16_t wMap;
        int nStarts;
    } aCases[] = {{kMusicTown, 1}, {kClearTown, 0}, {kMusicTown, 1}};
    for (const auto& c : aCases) {
        m_oCity.SetMapId(c.wMap);
        XGameStateManger::m_byLastState = 1;
        ASSERT_EQ(m_oCity.OnInit(), 1);
        for (int i = 0; i < 200 && g_byLoadPerc != 255; ++i) m_oCity.OnFrame();
        EXPECT_EQ(oMusic.Starts(), 0) << "not while the map loads, map " << c.wMap;
        m_oCity.OnFrame();
        EXPECT_EQ(Heard(), "6:0");
        EXPECT_EQ(oMusic.Starts(), c.nStarts) << "map " << c.wMap;
        for (int i = 0; i < 3; ++i) m_oCity.OnFrame();
        EXPECT_EQ(oMusic.Starts(), 0) << "once per entry, map " << c.wMap;
        m_oCity.OnRealse();
    }
}

TEST_F(CityState, WithoutAMapTheStateTicksAndTakesNoTouch) {
    struct Case {
        uint16_t map;
        bool logged;
    } cases[] = {{0xFFFF, false}, {99, true}};
    for (const Case& c : cases) {
        m_oCity.SetMapId(c.map);
        g_byLoadPerc = 7;
        m_log.clear();
        EXPECT_EQ(m_oCity.OnInit(), 0) << c.map;
        EXPECT_EQ(m_oCity.m_pMap, nullptr) << c.map;
        EXPECT_EQ(m_log.contains("CreateMap Faild!"), c.logged) << c.map;
        EXPECT_EQ(m_oCity.OnFrame(), 2);
        m_oCity.OnDraw();
        EXPECT_FALSE(m_oCity.ccTouchBegan(nullptr, nullptr)) << "below 100 nothing sees the touch";
    }
    EXPECT_EQ(Heard(), "");
}

TEST_F(CityState, AReloadDestroysTheMapAndTheNextEntryMakesANewOne) {
    Enter(1);
    EXPECT_EQ(m_oCity.GetMap(), m_oCity.m_pMap);
    XRole* player = Player(100, 200);
    XRole* pet = Take();
    player->m_apElf[0] = pet;
    for (XRole* role : {player, pet}) m_oCity.m_pMap->AddMapObj(role);
    m_oCity.m_pMap->SetControl(player);
    m_oCity.OnRealse();
    m_oCity.OnReLoad();
    EXPECT_EQ(m_oCity.GetMap(), nullptr);
    for (XRole* role : {player, pet}) {
        EXPECT_EQ(role->m_pMap, nullptr) << "no role keeps the destroyed map";
        bool inUse = false;
        XMemPool<XRole>::ForEachInUse([&](XRole* used) { inUse = inUse || used == role; });
        EXPECT_FALSE(inUse) << "back in its pool";
    }
    Enter(1);
    EXPECT_NE(m_oCity.GetMap(), nullptr);
    EXPECT_EQ(m_oCity.GetMapId(), kSnowTown);
    EXPECT_EQ(XCityState::ToCityState(&m_oCity), &m_oCity);
    XInstZoneState inst;
    EXPECT_EQ(XCityState::ToCityState(&inst), nullptr);
    EXPECT_EQ(XCityState::ToCityState(nullptr), nullptr);
}

}  // namespace

namespace {

// A town map that counts the touches it is offered and takes the starts it
// is told to.
class TouchMap : public XMap {
public:
    bool ccTouchBegan(eng::Touch*, eng::Event*) override {
        ++m_anSeen[0];
        return m_bTakes;
    }
    void ccTouchMoved(eng::Touch*, eng::Event*) override { ++m_anSeen[1]; }
    void ccTouchEnded(eng::Touch*, eng::Event*) override { ++m_anSeen[2]; }
    bool m_bTakes = false;
    int m_anSeen[3] = {};
};

// With no window to take it, a touch reaches the map once the progress is
// 100 or more, in every edition (the stick, in edition 100, declines a touch
// away from it); below 100 nothing sees it.
TEST_F(CityState, TouchesReachTheMapOnlyOnceLoaded) {
    auto* map = new TouchMap;
    m_oCity.m_pMap = map;
    XGameStateManger::m_byLastState = 1;
    ASSERT_EQ(m_oCity.OnInit(), 1);
    ASSERT_EQ(m_oCity.m_pMap, map) << "the map made before is reloaded, not replaced";
    eng::Touch touch;
    touch.setTouchInfo(0, 1000, 20);
    struct Case {
        uint16_t edition;
        uint8_t perc;
        bool takes;
        bool began;
        int seen;
    } cases[] = {
        {0, 99, true, false, 0}, {0, 100, true, true, 1}, {0, 255, false, false, 1},
        {EDITION_100, 0, true, false, 0}, {EDITION_100, 255, true, true, 1},
    };
    for (const Case& c : cases) {
        g_wChannelNum = c.edition;
        g_byLoadPerc = c.perc;
        map->m_bTakes = c.takes;
        std::fill(std::begin(map->m_anSeen), std::end(map->m_anSeen), 0);
        EXPECT_EQ(m_oCity.ccTouchBegan(&touch, nullptr), c.began) << c.edition << " " << int(c.perc);
        m_oCity.ccTouchMoved(&touch, nullptr);
        m_oCity.ccTouchEnded(&touch, nullptr);
        for (int seen : map->m_anSeen) EXPECT_EQ(seen, c.seen) << c.edition << " " << int(c.perc);
    }
}

// A touch on the stick's area: in edition 100 the stick takes it (the map
// sees its moves and end, not its start) and follows it to its end; in the
// other editions the stick never sees it and the map has it.
TEST_F(CityState, InEditionHundredTheStickTakesATouchOnItsArea) {
    XJSControl& stick = *XSingleton<XJSControl>::InstancePtr();
    const eng::Rect stOldRect = stick.m_stCtrlRect;
    // The stick's area covers the whole view.
    stick.SetCtrlRect(eng::Rect(-10000, -10000, 20000, 20000), eng::Vec2(0, 0), 105);
    stick.m_byShow = stick.m_byEnable = 1;
    auto* map = new TouchMap;
    map->m_bTakes = true;
    m_oCity.m_pMap = map;
    XGameStateManger::m_byLastState = 1;
    ASSERT_EQ(m_oCity.OnInit(), 1);
    g_byLoadPerc = 255;
    eng::Touch touch;
    touch.setTouchInfo(0, 200, 150);
    const struct {
        uint16_t edition;
        bool stickTakes;
        int mapSeen[3];
    } cases[] = {{EDITION_100, true, {0, 1, 1}}, {0, false, {1, 1, 1}}, {EDITION_KO, false, {1, 1, 1}}};
    for (const auto& c : cases) {
        g_wChannelNum = c.edition;
        std::fill(std::begin(map->m_anSeen), std::end(map->m_anSeen), 0);
        stick.m_stCurrent = eng::Vec2(0, 0);
        EXPECT_TRUE(m_oCity.ccTouchBegan(&touch, nullptr)) << c.edition;
        EXPECT_EQ(stick.m_byTouching, c.stickTakes ? 1 : 0) << c.edition;
        touch.setTouchInfo(0, 220, 150);
        m_oCity.ccTouchMoved(&touch, nullptr);
        EXPECT_EQ(stick.m_stCurrent, c.stickTakes ? touch.getLocation() : eng::Vec2(0, 0)) << c.edition;
        m_oCity.ccTouchEnded(&touch, nullptr);
        EXPECT_EQ(stick.m_byTouching, 0) << c.edition;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(map->m_anSeen[i], c.mapSeen[i]) << c.edition << " call " << i;
        touch.setTouchInfo(0, 200, 150);
    }
    g_wChannelNum = 0;
    stick.m_stCtrlRect = stOldRect;
}

}  // namespace
