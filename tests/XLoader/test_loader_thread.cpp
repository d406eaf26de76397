// The worker thread: it stops within its bounded wait, requests made while it
// is stopped wait for the next start, a stop that times out says so, and no
// second worker starts while the first one lives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "LoaderStage.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "support/LogCapture.h"

namespace {

using xtest::LoaderStage;
using xtest::Requester;
using xtest::SolidImage;

// Real sleeps, counted: the thread template's bounded wait really waits here.
class CountingClock final : public plat::Clock {
public:
    uint64_t nowMicros() override {
        using namespace std::chrono;
        return uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    }
    void sleepMicros(uint64_t micros) override {
        ++m_nSleeps;
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
    std::atomic<int> m_nSleeps{0};
};

using LoaderThread = LoaderStage;

TEST_F(LoaderThread, EndStopsTheWorkerWithinItsBoundedWaitAndStartRunsItAgain) {
    CountingClock clock;
    plat::ScopedClock scoped(clock);
    ASSERT_TRUE(loader().IsLoadThreadRunning());

    EXPECT_EQ(loader().EndLoadThread(), 1);
    EXPECT_FALSE(loader().IsLoadThreadRunning());
    EXPECT_GE(clock.m_nSleeps.load(), 1);
    EXPECT_LT(clock.m_nSleeps.load(), 80);  // the wait ended because the worker did

    const std::string path = WritePng("later.png", SolidImage(1, 1, ximage::Rgba{1, 2, 3, 255}));
    Requester who;
    const unsigned short slot = Request(who, path);
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_QUEUED);  // no worker is left to decode it

    ASSERT_EQ(loader().StartLoadThread(), 1);
    EXPECT_EQ(loader().StartLoadThread(), 1);  // already running: nothing more starts
    Deliver(1);
    ASSERT_EQ(who.m_aCalls.size(), 1u);
    EXPECT_EQ(who.m_aCalls[0], slot);
    Res(slot)->DropImage();
}

// Polls in real time (the worker runs on its own); false after about 20 s.
template <class Done>
bool WaitReal(Done done) {
    for (int i = 0; i < 20000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// The worker has taken every queued request into its batch.
bool WorkerTookThePending() {
    return WaitReal([] {
        std::lock_guard<ZUNP::XThreadLock> guard(XResLoader::Instance()->m_stPendingLock);
        return XResLoader::Instance()->m_lstPending.m_pHead == nullptr;
    });
}

// The worker opens an image that is a FIFO and waits there for a writer: a
// decode that does not end until the test lets it. The thread template's
// bounded wait runs on the manual clock, so its 80 sleeps take no real time.
TEST_F(LoaderThread, StopThatTimesOutIsReportedAndNoSecondWorkerStartsWhileTheFirstLives) {
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string fifo = Path("stall.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Requester stalled, later;
    const unsigned short stalledSlot = Request(stalled, fifo);
    ASSERT_TRUE(WorkerTookThePending());  // its batch is that one decode, which blocks

    xtest::LogCapture log;
    EXPECT_EQ(loader().EndLoadThread(), 0);
    EXPECT_EQ(clock.sleepCount(), ZUNP::XThread<XResLoader>::STOP_WAITS);
    EXPECT_TRUE(log.contains("XResLoader::EndLoadThread: the worker did not end in time; it still runs."));
    EXPECT_TRUE(loader().IsLoadThreadRunning());
    const unsigned short laterSlot = Request(later, WritePng("after.png", SolidImage(2, 2, xtest::kGreen)));
    EXPECT_EQ(loader().StartLoadThread(), 0);
    EXPECT_TRUE(log.contains("XResLoader::StartLoadThread refused: the stopped worker has not ended yet."));

    // A writer comes and goes: the stalled open returns and the read fails.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    close(writer);
    ASSERT_TRUE(WaitReal([] { return !loader().IsLoadThreadRunning(); }));
    EXPECT_EQ(Res(laterSlot)->GetState(), XResType::STATE_QUEUED);  // the stopped worker left it

    ASSERT_EQ(loader().StartLoadThread(), 1);
    ASSERT_TRUE(WaitDone(2));
    {
        std::lock_guard<ZUNP::XThreadLock> guard(loader().m_stDoneLock);
        EXPECT_EQ(loader().m_lstDone.m_dwCount, 2u);  // each decoded once
    }
    loader().UpdateCallback(1000.0f);
    EXPECT_EQ(stalled.m_aCalls, std::vector<long>{stalledSlot});
    EXPECT_EQ(later.m_aCalls, std::vector<long>{laterSlot});
    EXPECT_EQ(Res(stalledSlot)->GetState(), XResType::STATE_FAILED);
    EXPECT_EQ(Res(laterSlot)->GetState(), XResType::STATE_DELIVERED);
    Res(laterSlot)->DropImage();
}

TEST_F(LoaderThread, ManyRequestsFromOneFrameAreAllDeliveredInRequestOrder) {
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(WritePng("m" + std::to_string(i) + ".png", SolidImage(3, 3, ximage::Rgba{9, 9, 9, 255})));
    std::vector<long> slots;
    Requester who;
    for (const std::string& path : paths) slots.push_back(Request(who, path));
    ASSERT_TRUE(WaitDone(40));
    loader().UpdateCallback(1000.0f);
    EXPECT_EQ(who.m_aCalls, slots);
    for (long slot : slots) Res(static_cast<unsigned short>(slot))->DropImage();
}

}  // namespace
