#include "engine/io/MappedFile.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace eng {
namespace {

// The copy that the calling thread runs under the guard, or NULL. Volatile, and
// fenced around the copy: the compiler must neither drop the store before the
// copy nor move the copy out from between the stores.
thread_local sigjmp_buf* volatile t_pCopyJump = nullptr;
struct sigaction s_stPrevious;

void passOn(int signal, siginfo_t* info, void* context) {
    if (s_stPrevious.sa_flags & SA_SIGINFO) {
        s_stPrevious.sa_sigaction(signal, info, context);
    } else if (s_stPrevious.sa_handler == SIG_DFL) {
        // The fault comes back as the handler returns, and then ends the process.
        std::signal(signal, SIG_DFL);
    } else if (s_stPrevious.sa_handler != SIG_IGN) {
        s_stPrevious.sa_handler(signal);
    }
}

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* jump = t_pCopyJump) siglongjmp(*jump, 1);
    passOn(signal, info, context);
}

void installGuard() {
    static std::once_flag s_oOnce;
    std::call_once(s_oOnce, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = &onBusError;
        // SIGBUS stays unblocked in the handler (see unblockBusError).
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &s_stPrevious);
    });
}

// The jump back leaves the handler's signal mask in place. SA_NODEFER keeps
// SIGBUS out of it, but a sanitizer that installs the handler on our behalf
// may not pass the flag on, and a synchronous SIGBUS while it is blocked kills.
void unblockBusError() {
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
}

// Copies under the guard (count 0: only touches the byte at from); false when
// a page of the source has gone.
bool guardedCopy(void* out, const unsigned char* from, size_t count) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        t_pCopyJump = nullptr;
        unblockBusError();
        return false;
    }
    t_pCopyJump = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (count) {
        std::memcpy(out, from, count);
    } else {
        (void)*static_cast<const volatile unsigned char*>(from);
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_pCopyJump = nullptr;
    return true;
}

size_t pageBytes() {
    static const size_t s_nPage = size_t(sysconf(_SC_PAGESIZE));
    return s_nPage;
}

}  // namespace

MappedFile::~MappedFile() {
    if (m_pBase) munmap(const_cast<unsigned char*>(m_pBase), size_t(m_qwSize));
    if (m_nFd >= 0) close(m_nFd);
}

bool MappedFile::map(int fd, uint64_t size) {
    m_nFd = fd;
    m_qwSize = size;
    if (size == 0) return true;  // nothing to map: only empty ranges copy
    installGuard();
    void* base = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) {
        m_qwSize = 0;
        return false;
    }
    m_pBase = static_cast<const unsigned char*>(base);
    return true;
}

bool MappedFile::copy(uint64_t offset, void* out, size_t count) const {
    if (offset > m_qwSize || count > m_qwSize - offset) return false;
    if (count == 0) return true;
    if (!guardedCopy(out, m_pBase + offset, count)) return false;
    return stillHolds(offset + count);
}

// Whether the file held [0, end) through the copy just made. A truncation sets
// the file's size first, then unmaps the pages past the new end, and only then
// zeroes the tail of the page the new end falls in. So when the page after the
// copy's last one can still be touched, the size had not fallen below end yet,
// and the copied bytes were the file's own. That page is one memory access;
// the file's size is a system call, taken only where there is no such page or
// it has gone.
bool MappedFile::stillHolds(uint64_t end) const {
    const uint64_t next = (end - 1) / pageBytes() * pageBytes() + pageBytes();
    if (next < m_qwSize && guardedCopy(nullptr, m_pBase + next, 0)) return true;
    struct stat info;
    return fstat(m_nFd, &info) == 0 && uint64_t(info.st_size) >= end;
}

}  // namespace eng
