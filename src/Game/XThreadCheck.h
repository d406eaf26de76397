#pragma once
// The debug overlay's monitor: a thread that samples this process's CPU use and
// its resident and virtual size from the device's process-list command every
// few seconds. The game layer copies the sample into XMemLog once per tick.
// The thread ends quietly on any failure and leaves the sample at zero.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "XBase/ZUNP/XThread.h"
#include "XBase/ZUNP/XThreadLock.h"

class XThreadCheck {
public:
    struct tagSample {
        uint8_t m_byCPU;      // percent
        uint32_t m_dwMemPhy;  // resident size, KB
        uint32_t m_dwMemVtl;  // virtual size, KB
    };

    enum {
        READ_SIZE = 65536,   // bytes of one read of the command's output
        READ_RETRIES = 4,    // further reads, a second apart, while nothing came
        MAX_FAILED = 99,     // empty runs tolerated before the monitor gives up
        RETRY_MS = 1000,
        SAMPLE_MS = 4000,
        SLEEP_SLICE_MS = 50, // a stop request is seen within one slice
    };

    XThreadCheck();
    // Stops the thread and waits for its end before the sample goes.
    ~XThreadCheck();

    XThreadCheck(const XThreadCheck&) = delete;
    XThreadCheck& operator=(const XThreadCheck&) = delete;

    // Clears the sample and starts the thread; 1 when it runs.
    int Start();
    // Asks the thread to end and waits until it has.
    void Stop();
    // Waits until the thread has ended by itself or after Stop.
    void Join();

    // The last sample, read under the monitor's lock.
    tagSample GetSample();
    // Copies the sample into XMemLog's CPU and size counters.
    void CopyToMemLog();

    // Reads one sample for process `pid` out of `len` bytes of the command's
    // output; false when a field is missing. Reads nothing beyond `len`.
    static bool ParseSample(const char* text, size_t len, long pid, tagSample& sample);

    // The thread's body; the argument is not used.
    unsigned long Check(long param, const std::atomic<uint8_t>& byStop);

private:
    // One run of the command into `buffer`, `got` the bytes read (0 when none
    // came); false when its pipe cannot be opened.
    static bool ReadList(char* buffer, const std::atomic<uint8_t>& byStop, size_t& got);
    void Store(const tagSample& sample);

    ZUNP::XThreadLock m_stLock;
    tagSample m_stSample;
    ZUNP::XThread<XThreadCheck> m_stThread;
};
