// The xhttpd program: started on port 0, it tells its port through the port
// file and its first line, serves the folder, and ends cleanly on SIGINT or
// SIGTERM; bad arguments end it at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "HttpdFixture.h"

extern char** environ;

namespace {

using xtest::RawAnswer;

class HttpdProgram : public xtest::HttpdFixture {
protected:
    void TearDown() override {
        if (m_nPid > 0) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        if (m_nOut >= 0) close(m_nOut);
        HttpdFixture::TearDown();
    }

    // Starts the program with `aszArgs`, its standard output on a pipe.
    void Spawn(std::vector<std::string> aszArgs) {
        int anPipe[2];
        ASSERT_EQ(pipe(anPipe), 0);
        posix_spawn_file_actions_t stActions;
        posix_spawn_file_actions_init(&stActions);
        posix_spawn_file_actions_adddup2(&stActions, anPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&stActions, anPipe[0]);
        // Its complaints are expected here; the exit code tells them apart.
        posix_spawn_file_actions_addopen(&stActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        aszArgs.insert(aszArgs.begin(), XHTTPD_PROGRAM);
        std::vector<char*> apArgs;
        for (std::string& szArg : aszArgs) apArgs.push_back(&szArg[0]);
        apArgs.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_nPid, XHTTPD_PROGRAM, &stActions, nullptr, apArgs.data(), environ), 0);
        posix_spawn_file_actions_destroy(&stActions);
        close(anPipe[1]);
        m_nOut = anPipe[0];
    }
    // The first line it prints (waits for it), "" when it ended without one.
    std::string FirstLine() const {
        std::string szLine;
        char c;
        while (read(m_nOut, &c, 1) == 1 && c != '\n') szLine += c;
        return szLine;
    }
    // Its exit code, -1 when a signal ended it.
    int Wait() {
        int nStatus = 0;
        EXPECT_EQ(waitpid(m_nPid, &nStatus, 0), m_nPid);
        m_nPid = -1;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    pid_t m_nPid = -1;
    int m_nOut = -1;
};

TEST_F(HttpdProgram, ServesOnThePortItWritesAndEndsOnASignal) {
    for (int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        const std::string szPortFile = m_szTop + "/port";
        Spawn({"--root", m_szTop + "/root", "--port", "0", "--rate", "1000000", "--port-file", szPortFile});
        const std::string szLine = FirstLine();
        int nPort = 0;
        std::ifstream(szPortFile) >> nPort;
        ASSERT_GT(nPort, 0);
        EXPECT_EQ(szLine, "xhttpd: serving " + m_szTop + "/root on 127.0.0.1:" + std::to_string(nPort));
        const RawAnswer stAnswer(xtest::Fetch(uint16_t(nPort), xtest::GetRequest("/d/f.bin", "Range: bytes=10-\r\n")));
        EXPECT_EQ(stAnswer.m_nStatus, 206);
        EXPECT_EQ(stAnswer.m_szBody, m_szFile.substr(10));
        kill(m_nPid, nSignal);
        EXPECT_EQ(Wait(), 0);
        close(m_nOut);
        m_nOut = -1;
    }
}

TEST_F(HttpdProgram, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case aCases[] = {
        {{}, 2},
        {{"--port", "80"}, 2},
        {{"--root"}, 2},
        {{"--root", m_szTop + "/root", "--port", "65536"}, 2},
        {{"--root", m_szTop + "/root", "--rate", "fast"}, 2},
        {{"--root", m_szTop + "/root", "--colour", "red"}, 2},
        {{"--root", m_szTop + "/missing"}, 1},
        {{"--root", m_szTop + "/secret.txt"}, 1},
        {{"--root", m_szTop + "/root", "--port", std::to_string(Port())}, 1},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
        Spawn(c.args);
        EXPECT_EQ(FirstLine(), "");
        EXPECT_EQ(Wait(), c.code);
        close(m_nOut);
        m_nOut = -1;
    }
}

}  // namespace
