// The monitor: its parse of recorded process-list outputs, and its thread over
// a replaced command on the manual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Game/XThreadCheck.h"
#include "XBase/XMemLog.h"
#include "platform/ManualClock.h"
#include "platform/ProcessList.h"

namespace {

// A recorded output of the device's command, with "PID" where the process id goes.
const char kDeviceTop[] =
    "\n"
    "User 5%, System 3%, IOW 0%, IRQ 0%\n"
    "User 20 + Nice 0 + Sys 12 + Idle 500 + IOW 0 + IRQ 0 + SIRQ 0 = 532\n"
    "\n"
    "  PID PR CPU% S  #THR     VSS     RSS PCY UID      Name\n"
    "    1  0   0% S     1    812K    564K  fg root     /init\n"
    "  PID  1  17% R    45 512340K  40236K  fg u0_a55   com.game.client\n"
    " 2001  0   1% S    12 301200K  20100K  bg u0_a60   com.other\n";

std::string WithPid(const std::string& text, long pid) {
    std::string out = text;
    for (size_t at = out.find("PID  1"); at != std::string::npos; at = out.find("PID  1", at))
        out.replace(at, 3, std::to_string(pid));
    return out;
}

struct ParseRow {
    const char* name;
    std::string text;
    bool parsed;
    XThreadCheck::tagSample sample;
};

TEST(ThreadCheckParse, RecordedOutputs) {
    const long pid = 4242;
    const ParseRow rows[] = {
        {"device top, this process", WithPid(kDeviceTop, pid), true, {17, 40236, 512340}},
        {"the process on the last line, no final line end",
         std::string("  PID CPU% VSS RSS\n  7 1% 5K 6K\r 4242 9% S 700K 300K app"), true, {9, 300, 700}},
        {"lines ended by NUL", std::string("head\0 4242 2% x 10K 20K\0 5 1% 1K 2K", 35), true, {2, 20, 10}},
        {"no line for the process: the text after the last line end",
         std::string("  1 5% 100K 200K\n  2 6% 300K 400K"), true, {6, 400, 300}},
        {"no line for the process, last line without %", std::string(" 1 5% 1K 2K\ntrailer 7K 8K"), false, {}},
        {"no blank before the %", std::string("\n4242 x%\n"), false, {}},
        {"no K field", std::string("\n 4242 3% 100 200\n"), false, {}},
        {"one K field only", std::string("\n 4242 3% 100K 200\n"), false, {}},
        {"K inside a word is no field", std::string("\n 4242 3% Kernel 10K 20K\n"), true, {3, 20, 10}},
        {"CPU kept as a byte, sizes saturated", std::string("\n 4242 300% 99999999999K -5K\n"), true,
         {44, 0, 4294967295u}},
        {"empty", std::string(), false, {}},
    };
    for (const ParseRow& row : rows) {
        XThreadCheck::tagSample sample{1, 2, 3};
        ASSERT_EQ(XThreadCheck::ParseSample(row.text.data(), row.text.size(), pid, sample), row.parsed) << row.name;
        if (!row.parsed) continue;
        EXPECT_EQ(sample.m_byCPU, row.sample.m_byCPU) << row.name;
        EXPECT_EQ(sample.m_dwMemPhy, row.sample.m_dwMemPhy) << row.name;
        EXPECT_EQ(sample.m_dwMemVtl, row.sample.m_dwMemVtl) << row.name;
    }
}

TEST(ThreadCheckParse, ReadsNothingBeyondItsLength) {
    // The length ends inside the resident field's digits: "40" is all it sees.
    const std::string text = WithPid(kDeviceTop, 4242);
    const size_t cut = text.find("40236K") + 2;
    XThreadCheck::tagSample sample{};
    EXPECT_FALSE(XThreadCheck::ParseSample(text.data(), cut, 4242, sample));
    EXPECT_FALSE(XThreadCheck::ParseSample(nullptr, 10, 4242, sample));
}

// Recorded outputs in the command's place: each run gives the next output (the
// last one again once they are used up), after `emptyReads` empty reads.
class RecordedList final : public plat::ProcessList {
public:
    explicit RecordedList(std::vector<std::string> outputs, int emptyReads = 0)
        : m_outputs(std::move(outputs)), m_emptyReads(emptyReads) {}

    bool open() override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_opens;
        m_reads = 0;
        m_changed.notify_all();
        return m_canOpen;
    }
    size_t read(char* buffer, size_t cap) override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_totalReads;
        if (m_reads++ < m_emptyReads || m_outputs.empty()) return 0;
        const std::string& out = m_outputs[std::min(size_t(m_opens - 1), m_outputs.size() - 1)];
        const size_t n = std::min(cap, out.size());
        std::memcpy(buffer, out.data(), n);
        return n;
    }
    void close() override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_closes;
    }

    // Waits until the command was started `opens` times.
    void WaitOpens(int opens) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_opens >= opens; });
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_outputs;
    int m_emptyReads;
    bool m_canOpen = true;
    int m_opens = 0, m_reads = 0, m_totalReads = 0, m_closes = 0;
};

class ThreadCheckRun : public ::testing::Test {
protected:
    plat::ManualClock m_clock;
    plat::ScopedClock m_clockScope{m_clock};
};

TEST_F(ThreadCheckRun, SamplesUntilStoppedThenClears) {
    const long pid = long(getpid());
    RecordedList list({WithPid(kDeviceTop, pid), WithPid(kDeviceTop, pid)}, 2);
    plat::ScopedProcessList listScope(list);
    XThreadCheck monitor;
    ASSERT_EQ(monitor.Start(), 1);
    // The second run starts after the first sample was stored.
    list.WaitOpens(2);
    // The sample may already be the second run's, which is the same.
    XThreadCheck::tagSample sample = monitor.GetSample();
    monitor.Stop();
    EXPECT_EQ(sample.m_byCPU, 17);
    EXPECT_EQ(sample.m_dwMemPhy, 40236u);
    EXPECT_EQ(sample.m_dwMemVtl, 512340u);
    monitor.CopyToMemLog();
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemPhy), 0u);
    sample = monitor.GetSample();
    EXPECT_EQ(sample.m_byCPU + sample.m_dwMemPhy + sample.m_dwMemVtl, 0u);
    EXPECT_EQ(list.m_opens, list.m_closes);
}

TEST_F(ThreadCheckRun, CopiesTheSampleIntoTheCounters) {
    // The tick's copy takes the sample as it stands, and zeros once the
    // monitor has ended.
    const long pid = long(getpid());
    RecordedList list({WithPid(kDeviceTop, pid)});
    plat::ScopedProcessList listScope(list);
    XThreadCheck monitor;
    ASSERT_EQ(monitor.Start(), 1);
    list.WaitOpens(2);
    const XThreadCheck::tagSample sample = monitor.GetSample();
    monitor.CopyToMemLog();
    EXPECT_EQ(uint8_t(XMemLog::m_byCPU), sample.m_byCPU);
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemPhy), sample.m_dwMemPhy);
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemVtl), sample.m_dwMemVtl);
    monitor.Stop();
    monitor.CopyToMemLog();
    EXPECT_EQ(uint32_t(XMemLog::m_dwMemVtl), 0u);
}

struct EndRow {
    const char* name;
    std::vector<std::string> outputs;
    bool canOpen;
    int opens;       // runs of the command before the monitor ended by itself
    int totalReads;
};

TEST_F(ThreadCheckRun, EndsByItselfOnFailure) {
    const EndRow rows[] = {
        // Each empty run reads five times; the hundredth failure ends it.
        {"always empty", {}, true, 100, 500},
        {"no pipe", {}, false, 1, 0},
        {"no field", {"\n 1 2 3\n"}, true, 1, 1},
    };
    for (const EndRow& row : rows) {
        RecordedList list(row.outputs);
        list.m_canOpen = row.canOpen;
        plat::ScopedProcessList listScope(list);
        XThreadCheck monitor;
        ASSERT_EQ(monitor.Start(), 1) << row.name;
        monitor.Join();
        EXPECT_EQ(list.m_opens, row.opens) << row.name;
        EXPECT_EQ(list.m_totalReads, row.totalReads) << row.name;
        const XThreadCheck::tagSample sample = monitor.GetSample();
        EXPECT_EQ(sample.m_byCPU + sample.m_dwMemPhy + sample.m_dwMemVtl, 0u) << row.name;
    }
}

// A clock on which the monitor's first sleep waits until the owner sleeps,
// which it does only after it raised the stop. Time moves at once otherwise.
class GateClock final : public plat::Clock {
public:
    uint64_t nowMicros() override { return m_now.load(); }
    void sleepMicros(uint64_t micros) override {
        m_now += micros;
        std::unique_lock<std::mutex> lock(m_lock);
        if (std::this_thread::get_id() == m_owner) {
            m_open = true;
            m_changed.notify_all();
            return;
        }
        m_monitorSlept += micros;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open; });
    }

    void WaitMonitorAsleep() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [&] { return m_monitorSlept != 0; });
    }

    std::thread::id m_owner = std::this_thread::get_id();
    std::atomic<uint64_t> m_now{1'000'000};
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    uint64_t m_monitorSlept = 0;
};

TEST(ThreadCheckStop, WakesTheMonitorWithinOneSleepSlice) {
    GateClock clock;
    plat::ScopedClock clockScope(clock);
    RecordedList list({WithPid(kDeviceTop, long(getpid()))});
    plat::ScopedProcessList listScope(list);
    XThreadCheck monitor;
    ASSERT_EQ(monitor.Start(), 1);
    clock.WaitMonitorAsleep();
    monitor.Stop();
    // Stopped in its wait after the first sample: it slept one slice, not 4 s.
    EXPECT_EQ(clock.m_monitorSlept, uint64_t(XThreadCheck::SLEEP_SLICE_MS) * 1000u);
    EXPECT_EQ(list.m_opens, 1);
    EXPECT_EQ(list.m_closes, 1);
}

TEST_F(ThreadCheckRun, DestructionJoinsTheThread) {
    auto list = std::make_unique<RecordedList>(std::vector<std::string>{WithPid(kDeviceTop, long(getpid()))});
    {
        plat::ScopedProcessList listScope(*list);
        XThreadCheck monitor;
        ASSERT_EQ(monitor.Start(), 1);
        list->WaitOpens(1);
    }
    // The monitor's end came before its destructor returned: nothing touches
    // the list any more, so it can go (the sanitizer build sees any late use).
    const int opens = list->m_opens;
    EXPECT_EQ(opens, list->m_closes);
    list.reset();
}

}  // namespace
