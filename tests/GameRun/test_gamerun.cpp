// The scripted run of the game states on the headless GL: the scenario of
// run.lua drives director frames on the manual clock from the start-up screen
// through the role selection into the town, the dungeon and back, an avatar's
// dungeon in edition 100, and the reload; the test checks what its handlers
// noted and what the game holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "Game/XLoginState.h"
#include "GameRun/RunStage.h"
#include "XUI/XUIManger.h"

namespace {

using xtest::RunStage;

// The words of a text.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& word : Words(text)) numbers.push_back(std::stoi(word));
    return numbers;
}

// The clocks of the noted events of an id ("<id>@<clock>" words).
std::vector<int> ClocksOf(const std::string& events, int id) {
    std::vector<int> clocks;
    const std::string prefix = std::to_string(id) + "@";
    for (const std::string& word : Words(events))
        if (word.rfind(prefix, 0) == 0) clocks.push_back(std::stoi(word.substr(prefix.size())));
    return clocks;
}

// The noted events' ids, in order.
std::string Ids(const std::string& events) {
    std::string ids;
    for (const std::string& word : Words(events)) {
        if (word.find('@') == std::string::npos) continue;
        ids += (ids.empty() ? "" : " ") + word.substr(0, word.find('@'));
    }
    return ids;
}

class GameRun : public RunStage {
protected:
    void SetUp() override {
        RunStage::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(StartRun());
    }

    // Runs the leg and fails the test when it raises.
    void Run(const char* leg) { ASSERT_EQ(Leg(std::string(leg) + "()"), "") << leg; }
    std::string Seen(const std::string& field) { return Eval("seen." + field); }

    xtest::LogCapture m_oLog;
};

TEST_F(GameRun, LoginCounterWaitsForTheProtocolThenCountsFailedLoadsUpToTheMark) {
    ASSERT_NO_FATAL_FAILURE(Run("Login"));
    // One tick a frame: one step a tick, held at 90 while the protocol loads.
    const std::vector<int> held = Numbers(Seen("held")), heldTicks = Numbers(Seen("heldTicks"));
    ASSERT_EQ(held.size(), heldTicks.size());
    ASSERT_EQ(held.size(), 120u);
    for (size_t i = 0; i < held.size(); ++i) ASSERT_EQ(held[i], std::min(heldTicks[i], 90)) << "frame " << i;
    EXPECT_EQ(Seen("heldShown"), "90%");
    // 95 when it is ready, and the start script's first try fails at once.
    EXPECT_EQ(Seen("ready"), "96");
    // Four ticks a frame: one per failed load, shown as 100 % from 101 on,
    // never the start script's mark.
    const std::vector<int> failed = Numbers(Seen("failed")), failedTicks = Numbers(Seen("failedTicks"));
    const std::vector<std::string> shown = Words(Seen("shown"));
    ASSERT_EQ(failed.size(), 70u);
    ASSERT_EQ(shown.size(), 70u);
    for (size_t i = 0; i < failed.size(); ++i) {
        ASSERT_EQ(failedTicks[i], 4 * int(i + 1)) << "frame " << i;
        ASSERT_EQ(failed[i], std::min(96 + failedTicks[i], 253)) << "frame " << i;
        ASSERT_EQ(shown[i], std::to_string(std::min(failed[i], 100)) + "%") << "frame " << i;
    }
    EXPECT_EQ(Seen("done"), std::to_string(XLoginState::COUNTER_DONE));
    EXPECT_EQ(Seen("events"), "") << "no login before the publisher's";
    EXPECT_TRUE(m_oLog.contains("GameScriptManger::LoadScript call OnLoad Faild"));
    // The start script's run found the loading window's bar and label.
    ASSERT_NE(g_pLoading, nullptr);
    EXPECT_EQ(g_pLoading, XUIManger::GetWindow("loading"));
    EXPECT_NE(g_pProgressbar, nullptr);
    EXPECT_NE(g_pLabel, nullptr);
    EXPECT_EQ(g_pScreen, nullptr) << "edition 0 has the bar";
}

TEST_F(GameRun, FromTheLoginThroughTownAndDungeonToTheReload) {
    for (const char* leg : {"Login", "SdkLogin"}) ASSERT_NO_FATAL_FAILURE(Run(leg));
    // The publisher's login, on a thread of its own: one event with its account,
    // and the start script's handler changes the state from inside the drawing.
    EXPECT_EQ(Ids(Seen("first")), "36");
    EXPECT_NE(Seen("first").find(" acc-7"), std::string::npos) << Seen("first");
    EXPECT_EQ(Seen("state"), "1");
    EXPECT_EQ(Seen("later"), "");
    const std::vector<std::string> calls = Desktop().bridgeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("startSDK", 0) == 0; }),
              1)
        << "the publisher's login was started once";

    ASSERT_NO_FATAL_FAILURE(Run("SelectRole"));
    EXPECT_EQ(Seen("ids"), "0 1 2 3 nil");
    EXPECT_EQ(Ids(Seen("steady")), "51") << "screen ready once, one tick a frame: " << Seen("percents");
    EXPECT_EQ(Seen("again"), "0");
    EXPECT_EQ(Seen("caughtUp"), "255");
    EXPECT_EQ(Ids(Seen("caughtUpEvents")), "51") << "also when the ticks ran past 100 before a frame was drawn";
    EXPECT_EQ(Seen("afterCatchUp"), "");

    ASSERT_NO_FATAL_FAILURE(Run("Town"));
    EXPECT_EQ(Seen("loaded"), "true");
    const std::string townEvents = Seen("events");
    EXPECT_EQ(ClocksOf(townEvents, 6).size(), 1u) << townEvents;
    const std::vector<int> reports = ClocksOf(townEvents, 1);
    ASSERT_EQ(reports.size(), 2u) << "the first check, then the move's report, then no move: " << townEvents;
    EXPECT_GT(reports[1] - reports[0], 2000);
    EXPECT_LE(reports[1] - reports[0], 2017) << "the first tick past 2,000 ms reports the move";
    EXPECT_TRUE(m_oLog.contains("XCityState::OnInit GetRole Error!!!!!!!!!!!!!!!"));
    EXPECT_EQ(Seen("activity"), "702 707 65535") << "rows 2 and 7 of the 25-byte rows, none for no bit";

    ASSERT_NO_FATAL_FAILURE(Run("EnterDungeon"));
    EXPECT_EQ(Seen("state"), "3");
    EXPECT_EQ(Seen("hero"), "100,200 100/100 50/50");
    EXPECT_EQ(Seen("pets"), "200,200 0,200");
    // "<percent>:<monsters>:<entry events>" a tick: the tick after the map's
    // 100 loads the first stage at 255, the next raises event 7.
    const std::vector<std::string> frames = Words(Seen("frames"));
    const auto full = std::find_if(frames.begin(), frames.end(),
                                   [](const std::string& f) { return f.rfind("100:", 0) == 0; });
    ASSERT_NE(full, frames.end()) << Seen("frames");
    for (auto f = frames.begin(); f != full; ++f) EXPECT_LT(std::stoi(*f), 100) << Seen("frames");
    EXPECT_EQ(std::vector<std::string>(full, frames.end()),
              (std::vector<std::string>{"100:1:0", "255:2:0", "255:2:1", "255:2:1"}));
    EXPECT_EQ(Ids(Seen("events")), "7");
    // The layout's loading window: its bar follows the progress while shown,
    // and it hides from 100 on.
    std::istringstream loading(Seen("loading"));
    for (std::string frame; std::getline(loading, frame, ',');) {
        const int perc = std::stoi(frame);
        const std::string window = frame.substr(frame.find(':') + 1);
        EXPECT_EQ(window, perc < 100 ? std::to_string(perc) + " shown" : window.substr(0, window.find(' ')) + " hidden")
            << frame;
    }
    const std::string townPlace = Seen("townPlace");

    m_oLog.clear();
    ASSERT_NO_FATAL_FAILURE(Run("BackToTown"));
    EXPECT_EQ(Seen("state"), "2");
    EXPECT_EQ(Seen("hero"), townPlace + " 100/100");
    EXPECT_EQ(Seen("pets"), townPlace + " " + townPlace);
    EXPECT_EQ(Seen("onTown"), "true");
    EXPECT_EQ(Ids(Seen("events")), "6") << "no report for the placement where the player left";
    EXPECT_TRUE(m_oLog.contains("ChangeState byState is 2"));
    EXPECT_TRUE(m_oLog.contains("EROOR:m_pHero is Null!!!!!!!")) << "no avatar: the player was the dungeon's own";
    EXPECT_FALSE(m_oLog.contains("XCityState::OnInit GetRole Error")) << "the player came back from the dungeon";

    ASSERT_NO_FATAL_FAILURE(Run("AvatarRun"));
    // The avatar plays from the start point with the player's companions; the
    // player comes back to where the avatar stood before it entered.
    EXPECT_EQ(Seen("avatar"), "100,200 true");
    EXPECT_EQ(Seen("pets"), "200,200 0,200");
    EXPECT_EQ(Seen("loaded"), "true");
    EXPECT_EQ(Seen("back"), "true");
    EXPECT_EQ(Seen("hero"), "640,150");
    EXPECT_EQ(Seen("avatarAfter"), "nil") << "leaving clears the avatar";
    EXPECT_EQ(Ids(Seen("events")), "7 6");

    m_oLog.clear();
    ASSERT_NO_FATAL_FAILURE(Run("Reload"));
    EXPECT_EQ(Seen("entered"), "true");
    EXPECT_EQ(Ids(Seen("events")), "46");
    EXPECT_EQ(Seen("state"), "3") << "the state number stays";
    EXPECT_EQ(Seen("map"), "nil");
    EXPECT_EQ(Seen("objects"), "-1");
    EXPECT_EQ(Seen("town"), "nil");
    EXPECT_EQ(Seen("avatar"), "nil") << "the reload let go of the avatar";
    // The new player plays the dungeon itself (role 1 on the map, no role 3),
    // and is handed back as a player without avatar is.
    EXPECT_EQ(Seen("townLoaded"), "true");
    EXPECT_EQ(Seen("dungeonHero"), "100,200 1 0");
    EXPECT_EQ(Seen("dungeon"), "true");
    EXPECT_EQ(Seen("back"), "true");
    EXPECT_EQ(Seen("hero"), "500,150");
    EXPECT_EQ(Ids(Seen("after")), "6 7 6") << "offline after the reload: no reports";
    EXPECT_TRUE(m_oLog.contains("EROOR:m_pHero is Null!!!!!!!"));

    // The touches of the run: which state took them, before and after loading.
    const struct {
        const char* szWhere;
        const char* szTaken;
    } aTouches[] = {
        {"selection loading", "false"},
        {"town loading", "false"},
        {"town loaded", "true"},         // the town's map walks the player there
        {"town switched off", "false"},  // SetCityTouch(0)
        {"town stick", "false"},         // below the band; the stick is not offered the touch
        {"town stick hidden in edition 100", "false"},  // the dungeon's entry hid the stick
        {"town stick in edition 100", "true"},          // shown again: edition 100 offers it to the stick
        {"dungeon loading", "false"},
        {"dungeon loaded", "true"},  // the stick takes it
    };
    for (const auto& t : aTouches)
        EXPECT_EQ(Eval(std::string("touches['") + t.szWhere + "']"), t.szTaken) << t.szWhere;
}

}  // namespace
