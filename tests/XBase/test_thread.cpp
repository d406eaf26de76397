/*
 * Runs real worker threads through ZUNP::XThread to check starting, stopping, waiting and
 * destruction, then checks that ZUNP::XThreadLock excludes other threads. The fixture's clock
 * counts the owner's sleeps, so waits are checked as numbers. Worker functions report back through
 * the shared XWorker, which has to outlive the thread: a test that started one calls WaitExit
 * before it ends.
 */
#include "XBase/ZUNP/XThread.h"
#include "XBase/ZUNP/XThreadLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/ManualClock.h"
#include "support/LogCapture.h"

namespace {

// Raises a flag when the thread that last marked it has fully exited, that is
// after the thread template's entry has returned.
struct XExitMark {
    // Stays null in a thread that never called MarkExit, and the destructor then does nothing.
    std::atomic<bool>* m_pFlag = nullptr;
    ~XExitMark() {
        if (m_pFlag) m_pFlag->store(true);
    }
};
thread_local XExitMark t_exitMark;

struct XWorker {
    std::atomic<bool> m_bRelease{false};
    std::atomic<bool> m_bExited{false};
    // Not atomic, like m_bSawStop: tests read both only after WaitExit, whose load of m_bExited
    // orders the worker's writes before the read.
    long m_lParam = 0;
    bool m_bSawStop = false;

    // Called first in each worker function, so that the flag is raised at thread exit even when
    // the function throws.
    void MarkExit() { t_exitMark.m_pFlag = &m_bExited; }
    // Spins without a limit. m_bExited is never cleared, so one XWorker can wait for one run only.
    void WaitExit() const {
        while (!m_bExited.load()) std::this_thread::yield();
    }

    unsigned long Quick(long param, const std::atomic<uint8_t>&) {
        MarkExit();
        m_lParam = param;
        return 7;
    }
    unsigned long UntilStop(long, const std::atomic<uint8_t>& stop) {
        MarkExit();
        while (!stop.load(std::memory_order_acquire)) std::this_thread::yield();
        m_bSawStop = true;
        return 0;
    }
    // Only m_bRelease ends this loop, so a test has to set it before waiting for the exit.
    unsigned long IgnoreStop(long, const std::atomic<uint8_t>&) {
        MarkExit();
        while (!m_bRelease.load()) std::this_thread::yield();
        return 0;
    }
    unsigned long Throws(long, const std::atomic<uint8_t>&) {
        MarkExit();
        throw std::runtime_error("worker failed");
    }
};

using XWorkerThread = ZUNP::XThread<XWorker>;

// The finished byte can be set while the thread is still on its way out; this does not replace
// WaitExit.
void WaitFinished(const XWorkerThread& thread) {
    while (!thread.GetFinished()) std::this_thread::yield();
}

class XThreadTest : public ::testing::Test {
protected:
    plat::ManualClock m_clock;
    // Declared after m_clock, so it is destroyed before the clock it refers to.
    plat::ScopedClock m_scope{m_clock};
    XWorker m_worker;
};

TEST_F(XThreadTest, NeverStartedReadsIdleAndWaitsOneSleep) {
    {
        // The inner block destroys the thread object before the counts are read, so they include
        // the destructor's wait.
        XWorkerThread thread;
        EXPECT_EQ(thread.GetFinished(), 1);
        EXPECT_EQ(thread.GetStop(), 1);
    }
    EXPECT_EQ(m_clock.sleepCount(), 1u);
    EXPECT_EQ(m_clock.sleptMicros(), 50'000u);
}

TEST_F(XThreadTest, StartRefusesANullObjectOrFunction) {
    XWorkerThread thread;
    EXPECT_EQ(thread.Start(nullptr, &XWorker::Quick, 1), 0);
    EXPECT_EQ(thread.Start(&m_worker, nullptr, 1), 0);
    EXPECT_EQ(thread.GetFinished(), 1);
    EXPECT_EQ(thread.GetStop(), 1);

    // After a run the bytes read finished, not stopped; a refusal keeps them.
    ASSERT_EQ(thread.Start(&m_worker, &XWorker::Quick, 1), 1);
    WaitFinished(thread);
    EXPECT_EQ(thread.Start(nullptr, &XWorker::Quick, 1), 0);
    EXPECT_EQ(thread.GetFinished(), 1);
    EXPECT_EQ(thread.GetStop(), 0);
    m_worker.WaitExit();
}

TEST_F(XThreadTest, FinishedWorkerIsLeftAfterOneSleep) {
    {
        XWorkerThread thread;
        ASSERT_EQ(thread.Start(&m_worker, &XWorker::Quick, 42), 1);
        WaitFinished(thread);
        EXPECT_EQ(thread.GetStop(), 0);
    }
    EXPECT_EQ(m_clock.sleepCount(), 1u);
    m_worker.WaitExit();
    EXPECT_EQ(m_worker.m_lParam, 42);
}

TEST_F(XThreadTest, DestructorRaisesTheStopByte) {
    {
        XWorkerThread thread;
        ASSERT_EQ(thread.Start(&m_worker, &XWorker::UntilStop, 0), 1);
        // No race here: UntilStop cannot return before the stop byte is raised, which happens only
        // in the destructor.
        EXPECT_EQ(thread.GetFinished(), 0);
        EXPECT_EQ(thread.GetStop(), 0);
    }
    // How many sleeps pass before the worker notices the byte depends on scheduling, hence a range
    // up to the limit of 80.
    EXPECT_GE(m_clock.sleepCount(), 1u);
    EXPECT_LE(m_clock.sleepCount(), 80u);
    m_worker.WaitExit();
    EXPECT_TRUE(m_worker.m_bSawStop);
}

// The owner gives up after 80 sleeps (4 s); the worker finishes later into
// memory it shares with nobody but itself by then.
TEST_F(XThreadTest, WorkerThatIgnoresStopOutlivesItsOwner) {
    auto thread = std::make_unique<XWorkerThread>();
    ASSERT_EQ(thread->Start(&m_worker, &XWorker::IgnoreStop, 0), 1);
    thread.reset();
    EXPECT_EQ(m_clock.sleepCount(), 80u);
    // 80 sleeps of 50,000 microseconds each.
    EXPECT_EQ(m_clock.sleptMicros(), 4'000'000u);
    EXPECT_FALSE(m_worker.m_bExited.load());
    m_worker.m_bRelease = true;
    m_worker.WaitExit();
}

// The owner's stop in two steps: the wait reports whether the worker ended.
TEST_F(XThreadTest, WaitFinishedSaysWhetherTheWorkerEnded) {
    XWorkerThread thread;
    EXPECT_EQ(thread.WaitFinished(), 1);  // nothing ran
    ASSERT_EQ(thread.Start(&m_worker, &XWorker::IgnoreStop, 0), 1);
    thread.RaiseStop();
    EXPECT_EQ(thread.GetStop(), 1);
    // Later counts are differences from here, which leaves out what the first WaitFinished slept.
    const uint32_t sleeps = m_clock.sleepCount();
    EXPECT_EQ(thread.WaitFinished(), 0);
    EXPECT_EQ(m_clock.sleepCount() - sleeps, XWorkerThread::STOP_WAITS);
    EXPECT_EQ(thread.GetFinished(), 0);

    m_worker.m_bRelease = true;
    // With the thread gone, the next wait finds it finished at once and adds exactly one sleep.
    m_worker.WaitExit();
    EXPECT_EQ(thread.WaitFinished(), 1);
    EXPECT_EQ(m_clock.sleepCount() - sleeps, XWorkerThread::STOP_WAITS + 1);
}

TEST_F(XThreadTest, RaisedStopReachesTheWorker) {
    XWorkerThread thread;
    ASSERT_EQ(thread.Start(&m_worker, &XWorker::UntilStop, 0), 1);
    thread.RaiseStop();
    // Waiting for the exit first keeps the result below independent of how fast the worker reacts.
    m_worker.WaitExit();
    EXPECT_TRUE(m_worker.m_bSawStop);
    EXPECT_EQ(thread.WaitFinished(), 1);
}

TEST_F(XThreadTest, ThrowingWorkerIsLoggedAndFinishes) {
    xtest::LogCapture log;
    XWorkerThread thread;
    ASSERT_EQ(thread.Start(&m_worker, &XWorker::Throws, 0), 1);
    WaitFinished(thread);
    // The entry has returned by now, so whatever it logs about the exception has been written.
    m_worker.WaitExit();
    EXPECT_TRUE(log.contains("): Catch c++ exception"));
}

TEST(XThreadLockTest, SerialisesThreadsThroughEveryEntry) {
    ZUNP::XThreadLock lock;
    // A plain long: if the three entries did not lock the same mutex, increments could be lost and
    // the sum fall short of 3 * 100000.
    long counter = 0;
    auto byGuard = [&] {
        for (int i = 0; i < 100000; ++i) {
            std::lock_guard<ZUNP::XThreadLock> guard(lock);
            ++counter;
        }
    };
    auto byCalls = [&] {
        for (int i = 0; i < 100000; ++i) {
            ASSERT_TRUE(lock.Lock());
            ++counter;
            lock.Unlock();
        }
    };
    auto byMutex = [&] {
        for (int i = 0; i < 100000; ++i) {
            std::lock_guard<std::mutex> guard(lock.GetMutex());
            ++counter;
        }
    };
    std::thread a(byGuard), b(byCalls), c(byMutex);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 300000);
}

TEST(XThreadLockTest, HeldLockKeepsOtherThreadsOut) {
    ZUNP::XThreadLock lock;
    ASSERT_TRUE(lock.Lock());
    // Starts true, so the false expected below can only come from try_lock.
    bool taken = true;
    // Tried from another thread because a std::mutex may not be tried again by the thread that
    // holds it.
    std::thread([&] { taken = lock.try_lock(); }).join();
    EXPECT_FALSE(taken);
    lock.Unlock();
    std::thread([&] {
        taken = lock.GetMutex().try_lock();
        // Taken through GetMutex and released through the lock, in the same thread, as a mutex
        // requires.
        if (taken) lock.unlock();
    }).join();
    EXPECT_TRUE(taken);
}

}  // namespace
