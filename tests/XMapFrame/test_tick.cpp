// The map tick: the walk band, the edition-100 scroll, who is run, the camera
// and the stage trigger, NPC arrival and the ground marker, the decoration
// counts and the load percentage.
#include <algorithm>

#include "FrameStage.h"
#include "Role/XRoleT.h"

namespace xtest {
namespace {

using MapTick = FrameStage;

// Each row places one role, runs one frame and compares its position and speed. With the right
// edge at 1000, camp 0 is held at 950 and camp 1 at 940; with the left edge raised to 50, camp 0
// is held at 50 and camp 1 at 60. Standing exactly on a limit is not a clamp and does not stop the
// role.
TEST_F(MapTick, TheWalkBandHoldsPlayersPetsAndShownMonstersAtTheRightAndEveryoneButKind13AtTheLeft) {
    enum Row : uint8_t { NO_ROW, HELD_ROW, FREE_ROW };
    struct Case {
        uint8_t typeB, typeC, camp, stageBound;
        uint32_t target;  // the right edge still grows when above 1,000
        Row row;
        float x, y;
        uint32_t hp;
        float toX, toY;
        bool stoppedX, stoppedY;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 1000, NO_ROW, 990, 200, 100, 950, 200, true, false},
        {1, 1, 1, 1, 1000, NO_ROW, 990, 200, 100, 940, 200, true, false},
        {2, 0, 0, 1, 1000, NO_ROW, 990, 200, 100, 950, 200, true, false},
        {3, 0, 0, 1, 1000, NO_ROW, 951, 200, 100, 950, 200, true, false},
        {3, 0, 0, 1, 1000, NO_ROW, 950, 200, 100, 950, 200, false, false},
        {9, 1, 1, 1, 1000, NO_ROW, 990, 200, 100, 940, 200, true, false},   // a shown monster
        {9, 1, 1, 1, 1200, NO_ROW, 990, 200, 100, 990, 200, false, false},  // ... not while the edge grows
        {9, 0, 1, 1, 1000, NO_ROW, 990, 200, 100, 990, 200, false, false},
        {1, 1, 0, 0, 1000, NO_ROW, 990, 200, 100, 990, 200, false, false},  // not bound to its stage
        {13, 1, 0, 1, 1000, NO_ROW, 990, 500, 100, 990, 500, false, false}, // kind 13: no clamp at all
        {13, 1, 0, 1, 1000, NO_ROW, 10, 50, 100, 10, 50, false, false},
        {1, 1, 0, 1, 1000, HELD_ROW, 990, 200, 100, 950, 200, true, false},
        {1, 1, 0, 1, 1000, FREE_ROW, 990, 500, 100, 990, 500, false, false},
        {1, 1, 0, 1, 1000, FREE_ROW, 10, 50, 100, 10, 50, false, false},
        {3, 0, 0, 1, 1000, NO_ROW, 10, 200, 100, 50, 200, true, false},    // the left edge, raised to 50
        {3, 0, 1, 1, 1000, NO_ROW, 10, 200, 100, 60, 200, true, false},
        {3, 0, 0, 1, 1000, NO_ROW, 10, 200, 0, 10, 200, true, false},      // no HP left: only stopped
        {3, 0, 0, 0, 1000, NO_ROW, 10, 200, 100, 10, 200, true, false},
        {3, 0, 0, 2, 1000, NO_ROW, 10, 200, 100, 10, 200, true, false},    // bound, but not as 1
        {3, 0, 0, 1, 1000, NO_ROW, 500, 401, 100, 500, 400, false, true},  // top and bottom
        {3, 0, 0, 1, 1000, NO_ROW, 500, 99, 100, 500, 100, false, true},
        {3, 0, 0, 1, 1000, NO_ROW, 500, 400, 100, 500, 400, false, false},
    };
    // A role without a table row is held just like one whose row has the band value 0xFFFF; a row
    // with 0 frees it from every side, top and bottom included.
    XRoleT held{}, free{};
    held.m_wWalkBand = 0xFFFF;
    free.m_wWalkBand = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.typeB) << " x " << c.x << " y " << c.y);
        StageMap map;
        map.m_wLeftX = 0;
        map.m_dwRightX = 1000;
        map.m_dwRightXTarget = c.target;
        // Top is the larger y here, so the allowed depth runs from 100 to 400, both included: 401
        // goes back to 400 and 99 up to 100.
        map.m_wTopY = 400;
        map.m_wBottomY = 100;
        JournalRole role(m_aJournal, "r", c.camp);
        role.m_byTypeB = c.typeB;
        role.m_byTypeC = c.typeC;
        role.m_byStageMark = c.stageBound;
        role.m_pRoleT = c.row == HELD_ROW ? &held : c.row == FREE_ROW ? &free : nullptr;
        role.m_fX = c.x;
        role.m_fY = c.y;
        role.m_dwHP = c.hp;
        role.m_dwMaxHP = 100;
        map.AddRole(&role);
        role.m_fVX = role.m_fVY = 3;  // entering the map stopped it
        map.OnFrame();
        EXPECT_EQ(role.m_fX, c.toX);
        EXPECT_EQ(role.m_fY, c.toY);
        // The two axes stop separately. A role pushed back in x keeps its y speed of 3, and the
        // other way round.
        EXPECT_EQ(role.m_fVX == 0, c.stoppedX);
        EXPECT_EQ(role.m_fVY == 0, c.stoppedY);
        // The raise to 50 does not depend on where the role stands: a role clamped at the right
        // edge, or one not moved at all, raises it too.
        EXPECT_EQ(map.m_wLeftX, c.row == FREE_ROW ? 0 : 50);  // raised by the clamp of a held role
    }
}

// With the edge at 40, taking off the margin of 50 would go below zero, which an unsigned value
// would turn into a huge limit. No right limit applies in that case, so the player stays at 3000.
TEST_F(MapTick, ABandNarrowerThanItsMarginsHoldsNobodyAtTheRight) {
    m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 40;
    m_oMap.m_wTopY = 400;
    JournalRole& role = AddRole("p", 3000, 200, 1);
    m_oMap.OnFrame();
    EXPECT_EQ(role.m_fX, 3000);
}

// The edge goes from 50 to 57 and then to 64, where the target is reached and set to 0, so the
// third tick moves nothing. Under the other edition the edge, the camera and the pending target
// all stay as they were.
TEST_F(MapTick, TheEdition100ScrollMovesTheLeftEdgeAndTheCameraSevenPixelsATickUntilItArrives) {
    XCamera& camera = *XCamera::Instance();
    for (uint16_t edition : {uint16_t(EDITION_100), uint16_t(EDITION_KO)}) {
        SCOPED_TRACE(edition);
        g_wChannelNum = edition;
        StageMap map;
        map.m_wLeftX = 50;
        map.m_wScrollToX = 64;
        // The camera starts on the same x as the edge, so both should end on 64 if they move by
        // the same steps.
        camera.m_fX = 50;
        camera.SetScenePos(50, 0);
        std::vector<int> edges;
        for (int tick = 0; tick < 3; ++tick) {
            map.OnFrame();
            edges.push_back(map.m_wLeftX);
        }
        const bool scrolls = edition == EDITION_100;
        EXPECT_EQ(edges, scrolls ? std::vector<int>({57, 64, 64}) : std::vector<int>({50, 50, 50}));
        EXPECT_EQ(camera.m_fX, scrolls ? 64 : 50);
        EXPECT_EQ(camera.m_nSceneX0, scrolls ? 64 : 50);
        EXPECT_EQ(map.m_wScrollToX, scrolls ? 0 : 64);
    }
}

// Only 4 pixels are left, less than a step of 7, so a single tick ends the scroll at 64. The
// player at 68 is 4 inside the new edge and waits, the one at 69 is 5 inside and does not, and a
// player in act 0 is left alone even at 68.
TEST_F(MapTick, AtTheScrollsEndARunningPlayerJustInsideTheNewEdgeWaits) {
    g_wChannelNum = EDITION_100;
    struct Case {
        uint8_t act;
        float x;
        bool waits;
    };
    const Case cases[] = {{2, 68, true}, {2, 69, false}, {0, 68, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "act " << int(c.act) << " x " << c.x);
        StageMap map;
        map.m_wLeftX = 60;
        map.m_wScrollToX = 64;
        map.m_wTopY = 400;
        WaitingRole role(m_aJournal, "p", 0);
        role.m_byTypeB = 1;
        role.m_fX = c.x;
        role.m_fY = 200;
        map.AddRole(&role);
        map.SetControl(&role);
        // Set after the role has entered the map, because entering makes it wait and would spoil
        // the act the case needs.
        role.m_byAct = c.act;
        m_aJournal.clear();  // entering the map made it wait
        map.OnFrame();
        EXPECT_EQ(std::count(m_aJournal.begin(), m_aJournal.end(), "p wait forced"), c.waits ? 1 : 0);
        EXPECT_EQ(map.m_wScrollToX, 0);
    }
}

// One step brings the edge to 57, past the player at 52. He is put on the edge, his flip is
// cleared and act 0 becomes act 2, so that he runs along with the scroll that is still on its way
// to 200.
TEST_F(MapTick, APlayerLeftBehindByTheScrollTurnsRightAndRuns) {
    g_wChannelNum = EDITION_100;
    m_oMap.m_wLeftX = 50;
    m_oMap.m_wScrollToX = 200;
    m_oMap.m_wTopY = 400;
    JournalRole& role = AddRole("p", 52, 200, 1);
    role.m_astAct[2].m_wAniID = 7;  // a run act to switch to
    role.m_byAct = 0;
    role.m_byFlip = 1;
    m_oMap.SetControl(&role);
    m_oMap.OnFrame();
    EXPECT_EQ(role.m_fX, 57);
    EXPECT_EQ(role.m_byFlip, 0);
    EXPECT_EQ(role.m_byAct, 2);
}

// The controlled player is not in the count, so three players on the map give 2.
TEST_F(MapTick, OtherPlayersAreCountedAndStageMonstersThatWaitAreLeftAlone) {
    m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 1000;
    m_oMap.m_wTopY = 400;
    JournalRole& me = AddRole("me", 500, 200, 1);
    AddRole("p1", 500, 200, 1);
    AddRole("p2", 500, 200, 1);
    JournalRole& waiting = AddRole("m", 5, 200, 9);
    waiting.m_byTypeC = 2;
    // A waiting monster is passed over before the removal check as well: although finished, it
    // stays in the list, and at x 5 it is not clamped, while the other monster is moved to 50.
    waiting.m_bFinished = true;
    JournalRole& shown = AddRole("n", 5, 200, 9);
    m_oMap.SetControl(&me);
    m_oMap.OnFrame();
    EXPECT_EQ(m_oMap.m_byPlayerCount, 2);
    EXPECT_EQ(std::count(m_aJournal.begin(), m_aJournal.end(), "m frame"), 0);
    // The owner link points to the list part of the map, hence the cast to that base before
    // comparing.
    EXPECT_EQ(waiting.m_pLinkOwner, static_cast<XLinkManager<XMapObj>*>(&m_oMap));
    EXPECT_EQ(waiting.m_fX, 5);
    EXPECT_EQ(shown.m_fX, 50);
}

// At 299 nothing happens; at 300, the trigger itself, the event is raised, the stage changes and
// the trigger goes back to 0. The same tick can then move the start state from 254 to 255.
TEST_F(MapTick, ReachingTheStageTriggerRaisesEvent29OnceAndChangesTheStage) {
    Hear(29);
    m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 1000;
    m_oMap.m_wTopY = 400;
    m_oMap.m_wStageTriggerX = 300;
    XRole::m_obyIZStart = 254;
    JournalRole& me = AddRole("me", 299, 200, 1);
    m_oMap.SetControl(&me);
    m_oMap.OnFrame();
    EXPECT_EQ(Heard(), "");
    EXPECT_EQ(m_oMap.m_nStageChanges, 0);
    EXPECT_EQ(XRole::m_obyIZStart, 254);  // the monsters wait while a trigger is pending
    me.m_fX = 300;
    m_oMap.OnFrame();
    // This extra tick, with the player still at 300, proves that the cleared trigger does not fire
    // a second time.
    m_oMap.OnFrame();
    EXPECT_EQ(Heard(), "29:0 ");
    EXPECT_EQ(m_oMap.m_nStageChanges, 1);
    EXPECT_EQ(m_oMap.m_wStageTriggerX, 0);
    EXPECT_EQ(XRole::m_obyIZStart, 255);
}

// No trigger is pending in either half. In the first the start state stays 254 for want of a
// controlled role; in the second there is one, but the state is 0 and must not be moved on to 255.
TEST_F(MapTick, WithoutAControlledRoleNoStageStartsAndTheMonstersKeepWaiting) {
    Hear(29);
    m_oMap.m_wStageTriggerX = 0;
    XRole::m_obyIZStart = 254;
    m_oMap.OnFrame();
    EXPECT_EQ(XRole::m_obyIZStart, 254);
    XRole::m_obyIZStart = 0;
    JournalRole& me = AddRole("me", 100, 200, 1);
    m_oMap.SetControl(&me);
    m_oMap.OnFrame();
    EXPECT_EQ(XRole::m_obyIZStart, 0);  // only the first command's 254 moves on
}

// The player stands at 100 in a view 1000 wide, too far left to draw the camera away from 0, while
// the scroll is at 6000. A camera x above 0 therefore means that it followed the scroll, which
// takes both zone 11 and a load value of 255.
TEST_F(MapTick, AnEndlessZoneOnceLoadedHasTheCameraFollowTheScrollInsteadOfThePlayer) {
    struct Case {
        int zone;
        uint8_t loaded;
        bool followsScroll;
    };
    const Case cases[] = {{11, 255, true}, {11, 100, false}, {3, 255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " load " << int(c.loaded));
        // The camera is one shared instance and the first case moves it, so each case has to start
        // from 0 again.
        ResetCamera();
        g_byLoadPerc = c.loaded;
        StageMap map;
        map.m_nIZType = c.zone;
        map.m_nScrollX = 6000;
        map.m_wTopY = 400;
        map.m_dwRightX = map.m_dwRightXTarget = 10000;
        JournalRole role(m_aJournal, "p", 0);
        role.m_byTypeB = 1;
        role.m_fX = 100;
        map.AddRole(&role);
        map.SetControl(&role);
        map.OnFrame();
        EXPECT_EQ(XCamera::Instance()->m_fX > 0, c.followsScroll) << XCamera::Instance()->m_fX;
    }
}

// Closeness is tested on each axis alone and must be under 50. An offset of -49.5 and 49.5 still
// counts although it is about 70 away in a straight line, while 50 on one axis is already too far.
// Whether or not the event is raised, the move state, the touched role and the marker are all
// reset.
TEST_F(MapTick, AnIdlePlayerWithin50OfTheNpcItRanToRaisesEvent10AndTheRunAndMarkerEndEitherWay) {
    Hear(10);
    struct Case {
        float dx, dy;
        uint8_t moveState;
        const char* heard;
    };
    const Case cases[] = {
        {49, 0, 3, "10:npc "}, {0, -49, 3, "10:npc "}, {-49.5f, 49.5f, 3, "10:npc "},
        {50, 0, 3, ""},        {0, 50, 3, ""},         {-50, 0, 3, ""},
        {0, 0, 4, ""},  // a ground touch, not a run to the NPC
    };
    JournalRole& me = AddRole("me", 400, 200, 1);
    // The NPC is never added to the map; the tick reaches it only through the touched-role
    // pointer.
    JournalRole npc(m_aJournal, "npc", 0);
    Name(&npc, "npc");
    m_oMap.SetControl(&me);
    m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 1000;
    m_oMap.m_wTopY = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " state " << int(c.moveState));
        // Only the text is emptied; the handler registered by Hear stays in place for the next
        // case.
        RunChunk(L, "got = ''");
        me.m_byAct = 0;
        npc.m_fX = me.m_fX + c.dx;
        npc.m_fY = me.m_fY + c.dy;
        m_oMap.m_pTouchRole = &npc;
        m_oMap.m_byMoveState = c.moveState;
        m_oMap.m_byShowMarker = 255;
        m_oMap.OnFrame();
        EXPECT_EQ(Heard(), c.heard);
        EXPECT_EQ(m_oMap.m_byMoveState, 0);
        EXPECT_EQ(m_oMap.m_pTouchRole, nullptr);
        EXPECT_EQ(m_oMap.m_byShowMarker, 0);
    }
}

// Acts 20 and 27 count as idle just like act 0, so each of them ends the run and raises the event,
// giving two in all. Act 2 is still moving, so the state and the marker survive the tick.
TEST_F(MapTick, WhileThePlayerMovesTheRunToTheNpcAndTheMarkerStay) {
    Hear(10);
    JournalRole& me = AddRole("me", 400, 200, 1);
    JournalRole npc(m_aJournal, "npc", 0);
    Name(&npc, "npc");
    m_oMap.SetControl(&me);
    m_oMap.m_wTopY = 400;
    m_oMap.m_dwRightX = m_oMap.m_dwRightXTarget = 1000;
    for (uint8_t act : {uint8_t(2), uint8_t(20), uint8_t(27)}) {
        SCOPED_TRACE(int(act));
        // The NPC is put right on the player, so distance cannot be what holds the event back and
        // the act alone decides.
        npc.m_fX = me.m_fX;
        npc.m_fY = me.m_fY;
        me.m_byAct = act;
        m_oMap.m_pTouchRole = &npc;
        m_oMap.m_byMoveState = 3;
        m_oMap.m_byShowMarker = 255;
        m_oMap.OnFrame();
        const bool idle = act != 2;
        EXPECT_EQ(m_oMap.m_byShowMarker, idle ? 0 : 255);
        EXPECT_EQ(m_oMap.m_byMoveState, idle ? 0 : 3);
    }
    EXPECT_EQ(Heard(), "10:npc 10:npc ");
}

// 256 is the highest count that is kept. The tick cuts 300 down to it and the draw does the same
// with 257, each with a log line naming the layer and the count it found.
TEST_F(MapTick, ALayerCountAbove256IsLoggedAndCutBothInTheTickAndInTheDraw) {
    m_oMap.m_anSpriteNum[3] = 300;
    m_oMap.OnFrame();
    EXPECT_TRUE(m_log.contains("[XMap::OnFrame] m_anSpriteNum[3] MapSprObj [300] over [256]!"));
    EXPECT_EQ(m_oMap.m_anSpriteNum[3], 256);
    // Set after the tick, so only the check in the draw can catch it.
    m_oMap.m_anSpriteNum[7] = 257;
    m_oMap.visit();
    EXPECT_TRUE(m_log.contains("[XMap::visit] m_anSpriteNum[7] MapSprObj [257] over [256]!"));
    EXPECT_EQ(m_oMap.m_anSpriteNum[7], 256);
}

// The first tick fixes the total at 30, so 20 loads count from the base of 10. At 20 loaded half
// are done, and the first answer goes halfway from 0 to 50, which is 25. At 30 loaded the goal is
// 100, and the answers go to 62, 81 and 90, fractions dropped. Had the later total of 40 been
// used, the first answer would have been 16.
TEST_F(MapTick, TheLoadPercentageIsZeroUntilTheFirstTickThenClimbsByHalves) {
    XResLoader::_dwTotal = 10;
    XResLoader::_dwLoaded = 10;
    m_oMap.m_dwLoadBase = 10;
    EXPECT_EQ(m_oMap.GetLoadPerc(), 0);
    XResLoader::_dwTotal = 30;  // the map asked for 20 loads
    m_oMap.OnFrame();
    XResLoader::_dwTotal = 40;  // asked for after the first tick: not waited for
    EXPECT_EQ(m_oMap.m_dwLoadTotal, 30u);
    XResLoader::_dwLoaded = 20;
    EXPECT_EQ(m_oMap.GetLoadPerc(), 25);
    XResLoader::_dwLoaded = 30;
    std::vector<int> climb;
    for (int i = 0; i < 3; ++i) climb.push_back(m_oMap.GetLoadPerc());
    EXPECT_EQ(climb, std::vector<int>({62, 81, 90}));
}

// Each call closes half the gap between the last answer and the share loaded. With 5 of 10 loaded
// the goal is 50, so the answers are 25, 37 and 43. With base and total equal there is nothing to
// divide by, and the goal is taken as 100.
TEST_F(MapTick, TheLoadPercentageCases) {
    struct Case {
        uint32_t base, total, loaded;
        std::vector<int> perc;
        uint32_t baseAfter;
    };
    const Case cases[] = {
        {10, 20, 20, {50, 75, 87}, 10},
        {10, 10, 0, {50, 75, 87}, 10},   // nothing to load
        {10, 20, 15, {25, 37, 43}, 10},
        {10, 20, 5, {0, 0, 0}, 5},       // the loader's count went below the base
        {10, 20, 90, {50, 75, 87}, 10},  // loads asked for later never take it past 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.total << " " << c.loaded);
        StageMap map;
        map.m_dwLoadBase = c.base;
        // The total is written directly, so no tick is needed before the percentage is asked for.
        map.m_dwLoadTotal = c.total;
        XResLoader::_dwLoaded = c.loaded;
        std::vector<int> perc;
        for (size_t i = 0; i < c.perc.size(); ++i) perc.push_back(map.GetLoadPerc());
        EXPECT_EQ(perc, c.perc);
        // When the loaded count drops to 5, below the base of 10, the base follows it down;
        // otherwise loaded minus base would wrap round as an unsigned number.
        EXPECT_EQ(map.m_dwLoadBase, c.baseAfter);
    }
}

// Halving the gap alone need not arrive: cut to whole numbers at each call, it would go 50, 75,
// 87, 93, 96, 98, 99 and then stay at 99. The test demands that 100 is reached within 60 calls and
// never passed, even with far more loaded than the total.
TEST_F(MapTick, EveryLoadedMapReaches100) {
    m_oMap.m_dwLoadBase = 10;
    m_oMap.m_dwLoadTotal = 20;
    XResLoader::_dwLoaded = 500;
    int last = 0;
    for (int i = 0; i < 60 && last < 100; ++i) {
        last = m_oMap.GetLoadPerc();
        ASSERT_LE(last, 100);
    }
    EXPECT_EQ(last, 100);
}

}  // namespace
}  // namespace xtest
