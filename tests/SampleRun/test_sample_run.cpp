// The sample edition played by the desktop host against the test HTTP server
// and the game server, set up by the run script's own set-up script, with the
// edition's play script: the update downloads the patch, the game scene
// starts, the start script connects to the game server, whose answers take the
// player through the login screen, the role selection and the town; a tap on
// the lantern keeper sends the player into the old docks, whose three stages
// are fought and reported, and the player comes back to town. One run serves
// every check: the debug log's way through the states, the run's report and
// pixels of the frames it leaves.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "XHelper/XTable/XTable.h"
#include "engine/io/Image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A frame saved every kSaveEvery on the play script's surface, 1280 x 720;
// the probes name design points of the 1066 x 600 design size.
constexpr unsigned kSaveEvery = 30;
constexpr int kWidth = 1066;
constexpr int kHeight = 600;
constexpr int kSurfaceWidth = 1280;
constexpr int kSurfaceHeight = 720;

struct Rgb {
    int r, g, b;
};

// A saved frame's pixels at design points, rows from the top.
class Frame {
public:
    bool Load(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return !bytes.empty() && m_oImage.initWithImageData(bytes.data(), bytes.size()) &&
               m_oImage.getWidth() == kSurfaceWidth && m_oImage.getHeight() == kSurfaceHeight;
    }
    Rgb At(int x, int y) const {
        const unsigned step = m_oImage.bytesPerPixel();
        const size_t px = size_t(x) * kSurfaceWidth / kWidth, py = size_t(y) * kSurfaceHeight / kHeight;
        const unsigned char* p = m_oImage.getData() + (py * kSurfaceWidth + px) * step;
        return Rgb{p[0], p[1], p[2]};
    }
    // Pixels of the rectangle that pass the test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgb&)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    eng::Image m_oImage;
};

bool Near(const Rgb& c, const Rgb& want, int tolerance = 24) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// Runs a program with its output in a file and waits for it; its exit code,
// -1 when a signal ended it, -2 when it did not start.
int Run(std::vector<std::string> args, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return -2;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run, played once by the run set-up script; its output, the host's
// among it, in xhost.log.
struct SampleRunResult {
    fs::path m_oTop = fs::path(XC_BINARY_DIR) / "tests/SampleRun/run";
    int m_nHostExit = -2;
    std::string m_szLog;
    std::string m_szReport;
    std::vector<fs::path> m_aFrames;  // in frame order, the last one the run's last frame

    SampleRunResult() { Play(); }

    void Play() {
        fs::remove_all(m_oTop);
        fs::create_directories(m_oTop.parent_path());
        const fs::path output = m_oTop.string() + ".log";
        m_nHostExit = Run({"/bin/bash", XC_SAMPLE_RUN_SCRIPT, XC_BINARY_DIR, m_oTop.string(), "--save-every",
                           std::to_string(kSaveEvery), "--debug", "0", "--max-seconds", "240"},
                          output);
        std::error_code error;
        fs::rename(output, m_oTop / "xhost.log", error);
        m_szLog = ReadFile(m_oTop / "sdcard/xdebug.log");
        m_szReport = ReadFile(m_oTop / "report.txt");
        // The numbers in the names are zero-padded: their order is the frames'.
        for (const fs::directory_entry& entry : fs::directory_iterator(m_oTop / "frames", error))
            if (entry.path().filename().string().rfind("frame_", 0) == 0) m_aFrames.push_back(entry.path());
        std::sort(m_aFrames.begin(), m_aFrames.end());
    }
};

// The steps, in this order, in the log.
void CheckOrder(const std::string& log, std::initializer_list<const char*> steps) {
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << log;
        at = found;
    }
}

// The debug log's way: the steps in order, no error line. The gesture pad may
// clear the first stage before the auto-battle is switched on, or not.
void CheckLog(const std::string& log) {
    CheckOrder(log, {
                        "[Sample] start script ready",
                        "[Sample] login screen shown",
                        "[Sample] connecting to Sample server at 127.0.0.1:",
                        "[Sample] loginenter clicked",
                        "[Sample] logged in as account 1",
                        "[Sample] 4 roles, to the role selection",
                        "ChangeState byState is 1",
                        "[Sample] role selection shown",
                        "[Sample] picked Aldric",
                        "ChangeState byState is 2",
                        "[Sample] in town 1",
                        "[Sample] the lantern keeper sends the player to the old docks",
                        "ChangeState byState is 3",
                        "[Sample] in dungeon 1",
                        "[Sample] stage cleared, on to stage 2",
                        "[Sample] stage cleared, on to stage 3",
                        "[Sample] the old docks are cleared",
                        "[Sample] dungeon 1 won, gold +100",
                        "[Sample] back to town 1",
                        "ChangeState byState is 2",
                        "[Sample] in town 1",
                    });
    CheckOrder(log, {"[Sample] in dungeon 1", "[Sample] auto-battle on", "[Sample] the old docks are cleared"});
    // Each stage's reward comes after its result went out.
    CheckOrder(log, {"[Sample] stage cleared, on to stage 2", "[Sample] stage 1 rewarded, gold +10"});
    CheckOrder(log, {"[Sample] stage cleared, on to stage 3", "[Sample] stage 2 rewarded, gold +10"});
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
    EXPECT_EQ(log.find("the player fell"), std::string::npos) << "the player lives through the dungeon";
}

// The report's sections: each title ("states reached", ...) with the lines
// indented below it.
std::map<std::string, std::vector<std::string>> ReportSections(const std::string& report) {
    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string>* section = nullptr;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) == 0) {
            if (section) section->push_back(line.substr(2));
        } else {
            section = &sections[line.substr(0, line.find(':'))];
        }
    }
    return sections;
}

// A report's "id N Type: count" lines as counts by type.
std::map<std::string, int> MessageCounts(const std::vector<std::string>& lines) {
    std::map<std::string, int> counts;
    const std::regex pattern("^id [0-9]+ ([A-Za-z]+): ([0-9]+)$");
    for (const std::string& line : lines) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, pattern)) << line;
        if (!match.empty()) counts[match[1].str()] = std::stoi(match[2].str());
    }
    return counts;
}

// The run's report: every state in order, the messages each way with the
// server, and no error line but those every first start logs.
void CheckReport(const std::string& report) {
    ASSERT_NE(report.find("outcome: the play reached its end\n"), std::string::npos) << report;
    const auto sections = ReportSections(report);
    // The update's steps go only forward, but one may last less than a frame
    // and never be seen; the game states each wait for the play.
    const std::vector<std::string> updateSteps = {"START",           "UPDATE_EXTRACT", "UPDATE_VERSIONS",
                                                  "UPDATE_DOWNLOADS", "UPDATE_APP",     "UPDATE_SERVERS",
                                                  "UPDATE_HANDOVER"};
    const std::vector<std::string> wantGame = {"GS_LOGIN", "GS_SELECTROLE", "GS_CITY", "GS_INSTZONE", "GS_CITY"};
    std::vector<std::string> game;
    auto step = updateSteps.begin();
    for (const std::string& line : sections.at("states reached")) {
        const std::string state = line.substr(line.find(": ") + 2);
        if (state.rfind("GS_", 0) == 0) {
            game.push_back(state);
            continue;
        }
        EXPECT_TRUE(game.empty()) << state << " after the game states\n" << report;
        step = std::find(step, updateSteps.end(), state);
        if (step == updateSteps.end()) {
            ADD_FAILURE() << state << " out of order\n" << report;
            break;
        }
        ++step;
    }
    EXPECT_EQ(game, wantGame) << report;

    // The heartbeat goes every 30 s of the run's wall time, as many times as
    // the run lasts; it is only answered.
    std::map<std::string, int> sent = MessageCounts(sections.at("messages sent"));
    std::map<std::string, int> received = MessageCounts(sections.at("messages received"));
    EXPECT_LE(received["Heartbeat"], sent["Heartbeat"]) << report;
    sent.erase("Heartbeat");
    received.erase("Heartbeat");
    const std::map<std::string, int> wantSent = {
        {"LoginReq", 1}, {"PickRole", 1}, {"EnterDungeonReq", 1}, {"StageResult", 3}, {"LeaveDungeon", 1}};
    const std::map<std::string, int> wantReceived = {{"LoginAck", 1},     {"RoleList", 1}, {"EnterCity", 2},
                                                     {"EnterDungeon", 1}, {"Reward", 3}};
    EXPECT_EQ(sent, wantSent) << report;
    EXPECT_EQ(received, wantReceived) << report;

    // A first start has no version file of its own yet, and the server list
    // it downloaded and the package's waiting picture are read from disk
    // after the packs said they do not hold them.
    const auto firstStart = [](const std::string& line) {
        // The report is UTF-8; the game's own literals are not.
        const std::string error = u8"XDebug: 【错误】", notOpened = error + u8"打开文件失败：";
        const auto endsWith = [&line](const std::string& end) {
            return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
        };
        return line == error + u8"加载资源配置文件失败！" ||
               (line.rfind(notOpened, 0) == 0 && (endsWith("/ServerList.xls") || line == notOpened + "Core/loading.png"));
    };
    for (const std::string& line : sections.at("error lines"))
        EXPECT_TRUE(firstStart(line)) << "an error line: " << line;
}

// Some saved frame shows the login panel: its rim, its dark inside, the blue
// button, the backdrop beside it.
void CheckLoginFrame(const std::vector<fs::path>& frames) {
    int found = 0;
    for (const fs::path& path : frames) {
        Frame frame;
        ASSERT_TRUE(frame.Load(path)) << path;
        const Rgb inside = frame.At(533, 300), button = frame.At(533, 390), backdrop = frame.At(100, 300);
        const bool rim = frame.Count(335, 152, 345, 162, [](const Rgb& c) { return Near(c, {190, 181, 143}, 40); }) > 50;
        if (rim && Near(inside, {30, 30, 50}) && button.b > button.r + 40 && button.b > 90 &&
            backdrop.b > backdrop.g && backdrop.r > backdrop.g)
            ++found;
    }
    EXPECT_GT(found, 0) << "no saved frame shows the login panel";
}

// The sky above the roofs runs from night blue to violet.
int TownSky(const Frame& frame) {
    return frame.Count(0, 60, kWidth, 200, [](const Rgb& c) { return c.b > c.g + 20 && c.b < 170; });
}

// The town frame: its sky (with the weather over it when `weather`), the
// street, the player, an NPC and the town bar.
void CheckTownFrame(const fs::path& path, bool weather) {
    Frame frame;
    ASSERT_TRUE(frame.Load(path)) << path;
    // The weather falls over the sky in pale flakes or streaks.
    const int pale = frame.Count(0, 60, kWidth, 200, [](const Rgb& c) { return c.r > 170 && c.g > 170 && c.b > 170; });
    EXPECT_GT(TownSky(frame), kWidth * 140 / 2) << "the sky";
    if (weather) {
        EXPECT_GT(pale, 40) << "the weather";
    }
    // The cobbles of the walk band across the lower screen.
    const int street = frame.Count(0, 450, kWidth, 540, [](const Rgb& c) {
        return c.r > c.g && c.g > c.b && c.r > 50 && c.r < 130;
    });
    EXPECT_GT(street, kWidth * 90 / 2) << "the street";
    // The player, the knight in his red coat, near the middle where the camera
    // keeps him, a little ahead of it while it catches up with a run.
    const int coat = frame.Count(kWidth / 2 - 150, 250, kWidth / 2 + 100, 450,
                                 [](const Rgb& c) { return Near(c, {200, 60, 50}, 30); });
    EXPECT_GT(coat, 300) << "the player";
    // The lantern keeper in his grey coat, a town NPC drawn from a palettised
    // picture, just ahead of the player who ran up to him or came back by him.
    const int keeper = frame.Count(kWidth / 2 + 40, 250, kWidth, 450,
                                   [](const Rgb& c) { return Near(c, {120, 110, 100}, 12); });
    EXPECT_GT(keeper, 300) << "the NPC";
    // The town bar at the top with the town's name in gold.
    const int gold = frame.Count(10, 4, 300, 40, [](const Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 80; });
    EXPECT_GT(gold, 30) << "the town bar";
}

// The town's music by its id: the town map's music id names a row of the
// sound table, and the audio record plays that row's file as looping music
// from its byte range of a pack, which holds the sound maker's file exactly.
void CheckTownMusic(const std::string& hostLog) {
    const fs::path built = fs::path(XC_BINARY_DIR) / "sample_packs/full";
    XTable maps, sounds;
    ASSERT_EQ(maps.LoadTable((built / "Table/Map.xls").c_str(), 0), 1);
    ASSERT_EQ(sounds.LoadTable((built / "Table/Music.xls").c_str(), 0), 1);
    constexpr unsigned long kTown = 1;
    constexpr unsigned short kMusicColumn = 5, kFileColumn = 0, kKindColumn = 1;
    const uint32_t music = maps.GetUnsignedNumber(kTown, kMusicColumn);
    ASSERT_TRUE(sounds.IsRowValid(music)) << "the town's music " << music << " has no sound row";
    EXPECT_EQ(sounds.GetUnsignedNumber(music, kKindColumn), 0u) << "the town's sound is no music";
    const char* file = sounds.GetString(music, kFileColumn);
    ASSERT_NE(file, nullptr);

    const std::string call = "audio: playBackgroundMusicInPack(" + std::string(file) + ", 1, ";
    const size_t at = hostLog.find(call);
    ASSERT_NE(at, std::string::npos) << "no looping play of " << file << " in the record";
    std::smatch play;
    const std::string rest = hostLog.substr(at + call.size(), 400);
    ASSERT_TRUE(std::regex_search(rest, play, std::regex("^([^,]+), ([0-9]+), ([0-9]+)\\)"))) << rest;
    const std::string pack = ReadFile(play[1].str());
    const size_t offset = std::stoul(play[2].str()), length = std::stoul(play[3].str());
    ASSERT_LE(offset + length, pack.size()) << play[0];
    EXPECT_EQ(pack.substr(offset, length), ReadFile(built / file)) << play[0];
}

// The last frame of the first visit to the town, the one before the dungeon.
fs::path LastTownFrameBeforeTheDungeon(const std::vector<fs::path>& frames);

// Whether the frame shows the dungeon: the damp green back wall of the hold
// above the roles where the town has its sky.
bool ShowsDungeon(const Frame& frame) {
    const int wall = frame.Count(0, 60, kWidth, 200, [](const Rgb& c) { return c.g > c.b && c.g > c.r && c.g < 100; });
    return wall > kWidth * 140 / 2;
}

// The dungeon's saved frames show its monsters, each kind in some frame, the
// player's pet and the damage numbers over struck roles.
void CheckDungeonFrames(const std::vector<fs::path>& frames) {
    struct Sight {
        const char* m_szWhat;
        Rgb m_stColour;
        int m_nTolerance;
        int m_nAtLeast;  // pixels in one frame
        bool m_bSeen;
    };
    Sight sights[] = {
        {"the dock rat", {150, 150, 165}, 8, 300, false},   {"the harbour crab", {230, 110, 30}, 16, 300, false},
        {"the sea gull", {240, 225, 150}, 8, 300, false},   {"the drowned captain", {130, 50, 170}, 16, 600, false},
        {"the player's wisp", {60, 220, 230}, 16, 60, false},
    };
    int dungeonFrames = 0, numberFrames = 0;
    for (const fs::path& path : frames) {
        Frame frame;
        ASSERT_TRUE(frame.Load(path)) << path;
        if (!ShowsDungeon(frame)) continue;
        ++dungeonFrames;
        for (Sight& sight : sights) {
            const int n = frame.Count(0, 100, kWidth, 560, [&sight](const Rgb& c) {
                return Near(c, sight.m_stColour, sight.m_nTolerance);
            });
            sight.m_bSeen = sight.m_bSeen || n >= sight.m_nAtLeast;
        }
        // The digits are white; nothing else of the fight is, below the bar and
        // left of the auto-battle button.
        const int white = frame.Count(0, 100, 940, 560, [](const Rgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; });
        if (white > 40) ++numberFrames;
    }
    EXPECT_GT(dungeonFrames, 3) << "the dungeon's frames";
    for (const Sight& sight : sights) EXPECT_TRUE(sight.m_bSeen) << sight.m_szWhat;
    EXPECT_GT(numberFrames, 0) << "the damage numbers";
}

fs::path LastTownFrameBeforeTheDungeon(const std::vector<fs::path>& frames) {
    fs::path last;
    for (const fs::path& path : frames) {
        Frame frame;
        if (!frame.Load(path) || ShowsDungeon(frame)) break;
        if (TownSky(frame) > kWidth * 140 / 2) last = path;
    }
    return last;
}

TEST(SampleRun, GoesFromTheUpdateThroughTheTownAndTheDungeonBackToTheTown) {
    const SampleRunResult run;
    ASSERT_EQ(run.m_nHostExit, 0) << ReadFile(run.m_oTop / "xhost.log");
    ASSERT_FALSE(run.m_aFrames.empty());
    {
        SCOPED_TRACE("the debug log");
        CheckLog(run.m_szLog);
    }
    {
        SCOPED_TRACE("the run's report");
        CheckReport(run.m_szReport);
    }
    {
        SCOPED_TRACE("the login screen");
        CheckLoginFrame(run.m_aFrames);
    }
    {
        SCOPED_TRACE("the town, by the lantern keeper");
        const fs::path town = LastTownFrameBeforeTheDungeon(run.m_aFrames);
        ASSERT_FALSE(town.empty()) << "no town frame before the dungeon";
        CheckTownFrame(town, true);
    }
    {
        SCOPED_TRACE("the dungeon");
        CheckDungeonFrames(run.m_aFrames);
    }
    {
        // The weather is not asked for here: after a dungeon it does not
        // always come back within the play's last seconds.
        SCOPED_TRACE("the town, back from the dungeon");
        CheckTownFrame(run.m_aFrames.back(), false);
    }
    {
        SCOPED_TRACE("the town's music");
        CheckTownMusic(ReadFile(run.m_oTop / "xhost.log"));
    }
}

}  // namespace
