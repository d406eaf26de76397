#pragma once
// A program run by a test, its standard output on a pipe that the test reads
// line by line (the program flushes each line), its standard error dropped:
// bad arguments are expected there and the exit code tells them apart.
// A program still running at the end is killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace xtest {

class ChildProgram {
public:
    ChildProgram(const std::string& szProgram, std::vector<std::string> aszArgs) {
        int anPipe[2];
        if (pipe2(anPipe, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t stActions;
        posix_spawn_file_actions_init(&stActions);
        posix_spawn_file_actions_adddup2(&stActions, anPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&stActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        aszArgs.insert(aszArgs.begin(), szProgram);
        std::vector<char*> apArgs;
        for (std::string& szArg : aszArgs) apArgs.push_back(&szArg[0]);
        apArgs.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_nPid, szProgram.c_str(), &stActions, nullptr, apArgs.data(), environ), 0);
        posix_spawn_file_actions_destroy(&stActions);
        close(anPipe[1]);
        m_nOut = anPipe[0];
    }
    ~ChildProgram() {
        if (m_nPid > 0) {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        if (m_nOut >= 0) close(m_nOut);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // The next line it prints, waiting for it; "" once its output has ended.
    std::string NextLine() {
        size_t nEnd;
        while ((nEnd = m_szPending.find('\n')) == std::string::npos)
            if (!ReadMore()) return std::exchange(m_szPending, std::string());
        std::string szLine = m_szPending.substr(0, nEnd);
        m_szPending.erase(0, nEnd + 1);
        return szLine;
    }
    // Sends `nSignal` (none when 0) and waits for the end: the exit code, -1 when a signal ended it.
    int Stop(int nSignal) {
        if (nSignal) kill(m_nPid, nSignal);
        int nStatus = 0;
        EXPECT_EQ(waitpid(m_nPid, &nStatus, 0), m_nPid);
        m_nPid = -1;
        while (ReadMore()) {
        }
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    // All it printed that was read so far.
    const std::string& Output() const { return m_szOutput; }

private:
    bool ReadMore() {
        char szBuf[4096];
        const ssize_t nRead = read(m_nOut, szBuf, sizeof(szBuf));
        if (nRead <= 0) return false;
        m_szPending.append(szBuf, static_cast<size_t>(nRead));
        m_szOutput.append(szBuf, static_cast<size_t>(nRead));
        return true;
    }

    pid_t m_nPid = -1;
    int m_nOut = -1;
    std::string m_szOutput;
    std::string m_szPending;  // read but not yet taken as lines
};

}  // namespace xtest
