// The worker thread: it stops within its bounded wait, requests made while it
// is stopped wait for the next start, and a second start runs no second worker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "LoaderStage.h"
#include "platform/Clock.h"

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

    loader().EndLoadThread();
    EXPECT_FALSE(loader().IsLoadThreadRunning());
    EXPECT_GE(clock.m_nSleeps.load(), 1);
    EXPECT_LT(clock.m_nSleeps.load(), 80);  // the wait ended because the worker did

    const std::string path = WritePng("later.png", SolidImage(1, 1, ximage::Rgba{1, 2, 3, 255}));
    Requester who;
    const unsigned short slot = Request(who, path);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Res(slot)->GetState(), XResType::STATE_QUEUED);  // nobody decodes it

    ASSERT_EQ(loader().StartLoadThread(), 1);
    EXPECT_EQ(loader().StartLoadThread(), 1);  // already running: nothing more starts
    Deliver(1);
    ASSERT_EQ(who.m_aCalls.size(), 1u);
    EXPECT_EQ(who.m_aCalls[0], slot);
    Res(slot)->DropImage();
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
