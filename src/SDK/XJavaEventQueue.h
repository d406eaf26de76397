#pragma once
// Work that the Java side's threads hand to the GL thread: events for scripts
// and the immediate exit. Posted from any thread, run on the GL thread at the
// start of its next frame, before that frame's logic ticks, in arrival order.
#include <functional>
#include <mutex>
#include <vector>

class XJavaEventQueue {
public:
    XJavaEventQueue() = delete;

    // Queues work for the GL thread. Callable from any thread.
    static void Post(std::function<void()> work);
    // Runs, in arrival order, what was queued before the call; work queued
    // while it runs waits for the next call. Returns how many ran.
    static size_t RunPending();

private:
    static std::mutex m_stLock;
    static std::vector<std::function<void()>> m_aPending;
};
