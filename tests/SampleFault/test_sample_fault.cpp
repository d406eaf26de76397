// The sample edition played as the run script plays it, with one thing gone
// wrong on the servers' side each time: the download server's patch pack is
// damaged, or the game server goes away in the middle of the dungeon. Each run
// must end by itself, within the play's own bounds, and its debug log and run
// report must show the way the client took.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProgram.h"

namespace {

namespace fs = std::filesystem;

// The game server closes after this many messages received: the login, the
// role picked, the dungeon's entry and two stage results, or one stage result
// and a heartbeat when the run is slow enough for one to come first. Both
// fall inside the dungeon.
constexpr int kCloseAfter = 5;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The steps, in this order, in the text.
void CheckOrder(const std::string& text, std::initializer_list<std::string> steps) {
    size_t at = 0;
    for (const std::string& step : steps) {
        const size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << text;
        at = found;
    }
}

// The report's error lines, the part after its "error lines:" heading.
std::string ErrorLines(const std::string& report) {
    const size_t at = report.find("error lines:");
    return at == std::string::npos ? std::string() : report.substr(at);
}

// One play through the shared run set-up, in its own folder below the build.
struct FaultRun {
    fs::path m_oTop;
    int m_nExit = -2;
    std::string m_szOutput;  // the set-up's and the host's own lines
    std::string m_szLog;     // the debug log
    std::string m_szReport;
    std::string m_szGameServer;  // the game server's lines

    // env: the set-up's variables ("NAME=value", quoted for the shell).
    FaultRun(const std::string& name, const std::vector<std::string>& env, const std::string& hostArgs)
        : m_oTop(fs::path(XC_BINARY_DIR) / "tests/SampleFault" / name) {
        fs::remove_all(m_oTop);
        fs::create_directories(m_oTop);
        std::string command = "exec env";
        for (const std::string& var : env) command += " " + var;
        command += " '" + std::string(XC_SOURCE_DIR) + "/scripts/sample_run.sh' '" + XC_BINARY_DIR + "' '" +
                   (m_oTop / "run").string() + "' --debug 0 " + hostArgs + " > '" + (m_oTop / "output.txt").string() +
                   "' 2>&1";
        xtest::ChildProgram run("/bin/bash", {"-c", command});
        m_nExit = run.Stop(0);
        m_szOutput = ReadFile(m_oTop / "output.txt");
        m_szLog = ReadFile(m_oTop / "run/sdcard/xdebug.log");
        m_szReport = ReadFile(m_oTop / "run/report.txt");
        m_szGameServer = ReadFile(m_oTop / "run/xgamesrv.log");
    }

    fs::path DataFile(const std::string& name) const { return m_oTop / "run/sdcard/vorn.c0" / name; }
};

// The download server serves the patch pack with its header damaged, the
// file's size unchanged. The update refuses it and keeps the version it has;
// the game then plays on the full pack all the way.
TEST(SampleFault, ACorruptPatchKeepsTheOldVersionAndTheGameStillPlays) {
    const fs::path served = fs::path(XC_BINARY_DIR) / "tests/SampleFault/corrupt_server";
    fs::remove_all(served);
    fs::create_directories(served.parent_path());
    fs::copy(fs::path(XC_BINARY_DIR) / "server", served, fs::copy_options::recursive);
    const fs::path patch = served / "xres/XPatch_1.0.1.xpf";
    std::string bytes = ReadFile(patch);
    ASSERT_GT(bytes.size(), 16u);
    const size_t size = bytes.size();
    for (size_t i = 0; i < 16; ++i) bytes[i] = char(~bytes[i]);
    std::ofstream(patch, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(fs::file_size(patch), size);

    const FaultRun run("corrupt_patch", {"XC_SERVER_DIR='" + served.string() + "'"}, "--max-seconds 240");
    ASSERT_EQ(run.m_nExit, 0) << run.m_szOutput;
    {
        SCOPED_TRACE("the debug log");
        CheckOrder(run.m_szLog, {
                                    "【自动更新】发现新版本[100000001]",
                                    "[XHttpFile]check of " + run.DataFile("XPatch_1.0.1.xpf.xd").string() + " failed!",
                                    "【错误】【自动更新】补丁包不是完整的资源包，保留当前资源版本，不安装此后的补丁 : " +
                                        run.DataFile("XPatch_1.0.1.xpf").string(),
                                    "【自动更新】当前Res版本号 : 1.0.0",
                                    "【错误】打开资源包失败，跳过：" + run.DataFile("XPatch_1.0.1.xpf").string(),
                                    "[Sample] login screen shown",
                                    "[Sample] picked Aldric",
                                    "[Sample] in town 1",
                                    "[Sample] back to town 1",
                                });
    }
    // Nothing of the patch was installed and the version list was not taken:
    // the next start asks for the patch again.
    EXPECT_FALSE(fs::exists(run.DataFile("XPatch_1.0.1.xpf")));
    EXPECT_FALSE(fs::exists(run.DataFile("XPatch_1.0.1.xpf.xd")));
    EXPECT_FALSE(fs::exists(run.DataFile("XRFVer.ini")));
    EXPECT_FALSE(fs::exists(run.DataFile("XRFVer.ini.new")));
    EXPECT_TRUE(fs::exists(run.DataFile("XRes.xpf")));
    // The report's error lines name the refused patch.
    EXPECT_NE(ErrorLines(run.m_szReport).find("XPatch_1.0.1.xpf"), std::string::npos) << run.m_szReport;
}

// The game server closes the connection in the dungeon and takes no new one. The client tries that server
// once more, gives up, says so and goes back to the login screen; the play's
// wait for the town after the dungeon then fails, and the host exits 3.
TEST(SampleFault, TheGameServerGoneInTheDungeonLeavesForTheLoginScreen) {
    const FaultRun run("server_gone", {"XGAMESRV_ARGS='--close-after " + std::to_string(kCloseAfter) + "'"},
                       "--wait-limit 600 --max-seconds 240");
    EXPECT_EQ(run.m_nExit, 3) << run.m_szOutput;
    EXPECT_NE(run.m_szOutput.find("xhost: the play stopped at"), std::string::npos) << run.m_szOutput;
    EXPECT_NE(run.m_szGameServer.find("closing after " + std::to_string(kCloseAfter) + " messages"), std::string::npos)
        << run.m_szGameServer;
    {
        SCOPED_TRACE("the debug log");
        CheckOrder(run.m_szLog, {
                                    "[Sample] in dungeon 1",
                                    "[Sample] the connection to the game server at 127.0.0.1:",
                                    " dropped, reconnecting",
                                    "[Sample] the reconnect to the game server at 127.0.0.1:",
                                    "[Sample] ERROR: the game server at 127.0.0.1:",
                                    " is gone, back to the login screen",
                                    "ChangeState byState is 0",
                                    "[Sample] login screen shown",
                                });
        EXPECT_EQ(run.m_szLog.find("[Sample] back to town 1"), std::string::npos) << run.m_szLog;
        EXPECT_EQ(run.m_szLog.find("[Sample] reconnected"), std::string::npos) << run.m_szLog;
    }
    EXPECT_NE(run.m_szReport.find("outcome: stopped at"), std::string::npos) << run.m_szReport;
    EXPECT_NE(ErrorLines(run.m_szReport).find("[Sample] ERROR: the game server at 127.0.0.1:"), std::string::npos)
        << run.m_szReport;
}

}  // namespace
