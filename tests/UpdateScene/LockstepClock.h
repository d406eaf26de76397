#pragma once
// A manual clock that keeps the update worker in step with the test's frames:
// a sleep of any other thread than the one that made the clock returns only
// after two sleeps of that thread (the director sleeps once at the end of every
// frame), so at least one whole logic tick runs between two passes of the
// worker (and, through the stage's writer, before each write of a download). The owner's own sleeps advance the clock at once, or in real mode
// also take their time for real (a destructor's bounded wait for its worker).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/Clock.h"

namespace xtest {

class LockstepClock final : public plat::Clock {
public:
    LockstepClock() : m_oOwner(std::this_thread::get_id()) {}

    // Lets every waiting sleeper go and waits until none is inside.
    ~LockstepClock() override {
        std::unique_lock<std::mutex> lock(m_oLock);
        m_bFree = true;
        m_oChanged.notify_all();
        m_oChanged.wait(lock, [this] { return m_nInside == 0; });
    }

    uint64_t nowMicros() override {
        std::lock_guard<std::mutex> lock(m_oLock);
        return m_qwNow;
    }

    void sleepMicros(uint64_t micros) override {
        if (std::this_thread::get_id() == m_oOwner) {
            if (m_bReal) std::this_thread::sleep_for(std::chrono::microseconds(micros));
            std::lock_guard<std::mutex> lock(m_oLock);
            m_qwNow += micros;
            ++m_qwOwnerSleeps;
            m_oChanged.notify_all();
            return;
        }
        WaitForTick();
    }

    // On another thread than the owner's: returns after two sleeps of the
    // owner, so that a whole frame ran after the call began. At once on the
    // owner's thread.
    void WaitForTick() {
        if (std::this_thread::get_id() == m_oOwner) return;
        std::unique_lock<std::mutex> lock(m_oLock);
        ++m_nInside;
        const uint64_t qwFrom = m_qwOwnerSleeps;
        m_oChanged.wait(lock, [&] { return m_bFree || m_qwOwnerSleeps >= qwFrom + 2; });
        --m_nInside;
        m_oChanged.notify_all();
    }

    // Only the owner's thread calls this.
    void setRealSleeps(bool bReal) { m_bReal = bReal; }

private:
    const std::thread::id m_oOwner;
    bool m_bReal = false;
    std::mutex m_oLock;
    std::condition_variable m_oChanged;
    uint64_t m_qwNow = 1'000'000'000'000ull;
    uint64_t m_qwOwnerSleeps = 0;
    int m_nInside = 0;
    bool m_bFree = false;
};

}  // namespace xtest
