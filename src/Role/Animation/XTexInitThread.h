#pragma once
// The animation loader: at set-up it builds the texture and animation tables
// on a detached thread of its own while the GL thread goes on. Users of the
// tables wait for IsLoaded: every entry is complete once it says so.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "XBase/ZUNP/XThread.h"

class XTexInitThread {
public:
    // Sets _byLoaded to 0 and starts the loader; whether it started. A loader
    // still running is left alone (0): the tables have one writer.
    static int InitAllAnimation();
    // True once both tables are complete (acquire: everything the loader
    // stored before is seen).
    static bool IsLoaded();
    // Blocks until the loader of the last start has ended (at once when none
    // runs): for whoever must not touch the tables' sources while it reads.
    static void WaitLoaded();

    // The loader thread's body: 1 while it runs, 255 when both tables are
    // built; a failure leaves 1. The stop byte is not consulted.
    unsigned long XThreadLoad(long param, const std::atomic<uint8_t>& byStop);

    static std::atomic<uint8_t> _byLoaded;
    static uint32_t m_dwInitStamp;  // XCallStamp of the last InitAllAnimation

private:
    // Made by the first start, so that only a process that loaded pays the
    // bounded stop at exit; destroyed before the lock below.
    static ZUNP::XThread<XTexInitThread>& Thread();
    static void Finish();

    static XTexInitThread s_oLoader;
    static std::mutex s_oLock;
    static std::condition_variable s_oDone;
    static bool s_bRunning;  // under s_oLock
};
