/*
 * Runs the texture and then the animation table build on one background thread, and publishes
 * progress through two separate signals. The atomic _byLoaded tells readers the build has gone
 * through, while s_bRunning, guarded by s_oLock, tells starters and waiters whether a loader is
 * still active.
 */
#include "Role/Animation/XTexInitThread.h"

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "XBase/XCallStamp.h"

std::atomic<uint8_t> XTexInitThread::_byLoaded{0};
uint32_t XTexInitThread::m_dwInitStamp = 0;
XTexInitThread XTexInitThread::s_oLoader;
std::mutex XTexInitThread::s_oLock;
std::condition_variable XTexInitThread::s_oDone;
bool XTexInitThread::s_bRunning = false;

namespace {

const uint8_t kRunning = 1;
const uint8_t kLoaded = 255;

}  // namespace

ZUNP::XThread<XTexInitThread>& XTexInitThread::Thread() {
    static ZUNP::XThread<XTexInitThread> s_oThread;
    return s_oThread;
}

int XTexInitThread::InitAllAnimation() {
    try {
        XCallStamp::Mark(m_dwInitStamp);
        std::lock_guard<std::mutex> guard(s_oLock);
        if (s_bRunning) return 0;
        _byLoaded.store(0, std::memory_order_release);
        // Started with s_oLock held: even a loader that ends at once blocks in Finish until
        // s_bRunning is set here, so its false cannot be overwritten by a late true.
        s_bRunning = Thread().Start(&s_oLoader, &XTexInitThread::XThreadLoad, 0) == 1;
        return s_bRunning ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

bool XTexInitThread::IsLoaded() { return _byLoaded.load(std::memory_order_acquire) == kLoaded; }

void XTexInitThread::WaitLoaded() {
    try {
        std::unique_lock<std::mutex> lock(s_oLock);
        s_oDone.wait(lock, [] { return !s_bRunning; });
    } catch (...) {
        X_LOG_CATCH();
    }
}

unsigned long XTexInitThread::XThreadLoad(long, const std::atomic<uint8_t>&) {
    try {
        _byLoaded.store(kRunning, std::memory_order_release);
        XDrawTex::Initialize();
        XDrawAnimation::Initialize();
        _byLoaded.store(kLoaded, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
    // Outside the try, so an exception above still clears s_bRunning and wakes WaitLoaded; waking
    // therefore does not imply IsLoaded.
    Finish();
    return 0;
}

void XTexInitThread::Finish() {
    try {
        std::lock_guard<std::mutex> guard(s_oLock);
        s_bRunning = false;
        s_oDone.notify_all();
    } catch (...) {
        X_LOG_CATCH();
    }
}
