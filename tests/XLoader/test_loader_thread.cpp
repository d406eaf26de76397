// The worker thread: it stops within its bounded wait, requests made while it
// is stopped wait for the next start, a stop that times out says so, and no
// second worker starts while the first one lives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

// A decode that does not end until the test lets it: the image type's Load is
// replaced by one that holds the worker on a gate for the file named "stall.png"
// and then fails it. The thread template's bounded wait runs on the manual
// clock, so its 80 sleeps take no real time.
class StalledDecode {
public:
    StalledDecode() : m_stSaved(XResType::m_afnType[XResType::TYPE_IMAGE]) {
        s_pGate = this;
        XResType::m_afnType[XResType::TYPE_IMAGE].Load = &StalledDecode::Load;
    }
    ~StalledDecode() {
        Open();
        XResType::m_afnType[XResType::TYPE_IMAGE] = m_stSaved;
        s_pGate = nullptr;
    }
    void Open() {
        std::lock_guard<std::mutex> guard(m_oLock);
        m_bOpen = true;
        m_oOpened.notify_all();
    }

private:
    static int Load(XResType* res) {
        const std::string name = res->m_szName;
        if (name.size() < 9 || name.compare(name.size() - 9, 9, "stall.png") != 0) return LoadRes(res);
        std::unique_lock<std::mutex> guard(s_pGate->m_oLock);
        s_pGate->m_oOpened.wait(guard, [] { return s_pGate->m_bOpen; });
        return 0;
    }
    static int LoadRes(XResType* res) { return XResType::LoadRes_Png(res); }

    static StalledDecode* s_pGate;
    XResType::XResFuncs m_stSaved;
    std::mutex m_oLock;
    std::condition_variable m_oOpened;
    bool m_bOpen = false;
};
StalledDecode* StalledDecode::s_pGate = nullptr;

TEST_F(LoaderThread, StopThatTimesOutIsReportedAndNoSecondWorkerStartsWhileTheFirstLives) {
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    StalledDecode gate;
    Requester stalled, later;
    const unsigned short stalledSlot = Request(stalled, Path("stall.png"));
    ASSERT_TRUE(WorkerTookThePending());  // its batch is that one decode, which blocks

    xtest::LogCapture log;
    EXPECT_EQ(loader().EndLoadThread(), 0);
    EXPECT_EQ(clock.sleepCount(), ZUNP::XThread<XResLoader>::STOP_WAITS);
    EXPECT_TRUE(log.contains("XResLoader::EndLoadThread: the worker did not end in time; it still runs."));
    EXPECT_TRUE(loader().IsLoadThreadRunning());
    const unsigned short laterSlot = Request(later, WritePng("after.png", SolidImage(2, 2, xtest::kGreen)));
    EXPECT_EQ(loader().StartLoadThread(), 0);
    EXPECT_TRUE(log.contains("XResLoader::StartLoadThread refused: the stopped worker has not ended yet."));

    gate.Open();  // the stalled decode fails and the stopped worker ends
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
