// The SIGBUS guard of mapped files, beyond the pack reads: what a failed copy
// leaves of the thread's signal mask, and what becomes of a bus error that no
// copy caused, for each disposition the guard may have found installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/MappedFile.h"

namespace {

const size_t kBytes = 3 * 4096;

// A scratch file of kBytes bytes, removed at the end.
class ScratchFile {
public:
    ScratchFile() {
        m_path = testing::TempDir() + "xc_mapped_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::vector<char> bytes(kBytes, 'm');
        const int fd = open(m_path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) ADD_FAILURE() << m_path;
        if (fd >= 0) close(fd);
    }
    ~ScratchFile() { unlink(m_path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int openForReading() const { return open(m_path.c_str(), O_RDONLY | O_CLOEXEC); }
    void cut() const { EXPECT_EQ(truncate(m_path.c_str(), 0), 0); }

private:
    std::string m_path;
};

// A layer installed over the guard (a crash reporter, a runtime's signal
// chain) that blocks SIGUSR1 while it runs and calls the guard through.
struct sigaction g_stGuard;

void overLayer(int signal, siginfo_t* info, void* context) { g_stGuard.sa_sigaction(signal, info, context); }

bool blocked(int signal) {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, signal) == 1;
}

// In a fresh process: installs `previous` for SIGBUS, maps a file (which
// installs the guard over it), then raises a bus error outside any copy, by a
// fault on a second mapping cut short or by a signal sent to the thread.
[[noreturn]] void busErrorOutsideACopy(void (*previous)(int), bool fault) {
    // Bounds the run, should the error go round for ever.
    alarm(20);
    std::signal(SIGBUS, previous);
    ScratchFile file;
    eng::MappedFile guarded;
    char byte = 0;
    if (!guarded.map(file.openForReading(), kBytes) || !guarded.copy(0, &byte, 1)) std::_Exit(3);
    if (fault) {
        const int fd = file.openForReading();
        void* base = mmap(nullptr, kBytes, PROT_READ, MAP_SHARED, fd, 0);
        if (base == MAP_FAILED) std::_Exit(4);
        file.cut();
        byte = *static_cast<volatile char*>(base);
    } else {
        std::raise(SIGBUS);
    }
    std::_Exit(previous == SIG_IGN && !fault ? 0 : 5);
}

}  // namespace

TEST(MappedFileGuard, AFailedCopyLeavesTheSignalMaskAsItWasBeforeTheCopy) {
    ScratchFile file;
    eng::MappedFile mapped;
    ASSERT_TRUE(mapped.map(file.openForReading(), kBytes));
    ASSERT_EQ(sigaction(SIGBUS, nullptr, &g_stGuard), 0);
    ASSERT_TRUE(g_stGuard.sa_flags & SA_SIGINFO);
    struct sigaction layer;
    std::memset(&layer, 0, sizeof layer);
    layer.sa_sigaction = &overLayer;
    layer.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&layer.sa_mask);
    sigaddset(&layer.sa_mask, SIGUSR1);
    ASSERT_EQ(sigaction(SIGBUS, &layer, nullptr), 0);
    ASSERT_FALSE(blocked(SIGUSR1));

    file.cut();
    char out[100];
    EXPECT_FALSE(mapped.copy(4096, out, sizeof out));
    EXPECT_FALSE(blocked(SIGUSR1)) << "the jump out of the handler kept the handler's mask";
    EXPECT_FALSE(blocked(SIGBUS));
    sigaction(SIGBUS, &g_stGuard, nullptr);
}

// Without the guard each of these ends the process by SIGBUS (a fault cannot
// be ignored: the kernel then applies the default), or, for a signal sent
// while it is ignored, changes nothing. The guard passes them on unchanged.
TEST(MappedFileGuard, ABusErrorOutsideACopyMeetsWhatWasInstalledBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(busErrorOutsideACopy(SIG_DFL, true), testing::KilledBySignal(SIGBUS), "") << "fault, default";
    EXPECT_EXIT(busErrorOutsideACopy(SIG_DFL, false), testing::KilledBySignal(SIGBUS), "") << "sent, default";
    EXPECT_EXIT(busErrorOutsideACopy(SIG_IGN, true), testing::KilledBySignal(SIGBUS), "") << "fault, ignored";
    EXPECT_EXIT(busErrorOutsideACopy(SIG_IGN, false), testing::ExitedWithCode(0), "") << "sent, ignored";
}
