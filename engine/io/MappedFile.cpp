#include "engine/io/MappedFile.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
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

// A bus error that no copy caused, as if the guard were not there. A fault
// (raised by the kernel) cannot be ignored: without a handler the kernel ends
// the process, so an ignoring disposition ends it too; returning would only
// fault again, for ever.
void passOn(int signal, siginfo_t* info, void* context) {
    const bool fault = info && info->si_code > 0;
    if (s_stPrevious.sa_flags & SA_SIGINFO) {
        s_stPrevious.sa_sigaction(signal, info, context);
    } else if (s_stPrevious.sa_handler == SIG_DFL || (s_stPrevious.sa_handler == SIG_IGN && fault)) {
        // A fault comes back as the handler returns and then ends the process;
        // a signal that was sent is raised again to the same end.
        std::signal(signal, SIG_DFL);
        if (!fault) raise(signal);
    } else if (s_stPrevious.sa_handler != SIG_IGN) {
        s_stPrevious.sa_handler(signal);
    }
}

// The jump back leaves the handler's signal mask in place, which is more than
// the copy ran with when a layer installed over the guard (a crash reporter, a
// runtime's signal chain) blocks signals of its own and calls the guard
// through: the mask of the interrupted copy is put back first. SA_NODEFER keeps
// SIGBUS out of our own handler's mask, but a layer that does not pass the flag
// on leaves it blocked, and a synchronous SIGBUS while it is blocked kills.
void restoreCopyMask(void* context) {
    if (context) {
        pthread_sigmask(SIG_SETMASK, &static_cast<ucontext_t*>(context)->uc_sigmask, nullptr);
        return;
    }
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
}

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* jump = t_pCopyJump) {
        restoreCopyMask(context);
        siglongjmp(*jump, 1);
    }
    passOn(signal, info, context);
}

void installGuard() {
    static std::once_flag s_oOnce;
    std::call_once(s_oOnce, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = &onBusError;
        // SIGBUS stays unblocked in the handler (see restoreCopyMask).
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &s_stPrevious);
    });
}

// Copies under the guard (count 0: only touches the byte at from); false when
// a page of the source has gone.
bool guardedCopy(void* out, const unsigned char* from, size_t count) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        t_pCopyJump = nullptr;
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

// The truncation check's touch of the next page must not be done before the
// copy's loads, or a copy of a zeroed tail could pass. x86 keeps loads in
// order; weakly ordered CPUs need the barrier itself. (An atomic fence says the
// same, but the thread checker refuses fences.)
inline void loadBarrier() {
#if defined(__aarch64__)
    asm volatile("dmb ishld" ::: "memory");
#elif defined(__arm__)
    asm volatile("dmb ish" ::: "memory");
#elif defined(__x86_64__) || defined(__i386__)
    asm volatile("" ::: "memory");
#else
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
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
    loadBarrier();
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
