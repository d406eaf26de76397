#pragma once
// Runs one member function of an object on a detached worker thread. The worker
// is handed a stop byte to poll; the owner's destructor raises it and waits a
// bounded time (80 sleeps of 50 ms) for the finished byte, without joining.
// An owner that stops its worker before its own end does the same in two steps
// (RaiseStop, then WaitFinished, which says whether the worker did end), so it
// can wake the worker between them.
//
// Each start shares a small block holding the flag bytes with its thread, so a
// worker that outlives its owner's wait still finishes into live memory.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "platform/Clock.h"

namespace ZUNP {

template <typename T>
class XThread {
public:
    typedef unsigned long (T::*XThreadFunc)(long param, const std::atomic<uint8_t>& byStop);

    static constexpr uint32_t STOP_WAITS = 80;
    static constexpr uint32_t STOP_WAIT_MS = 50;

    // Idle: reads finished and stopped.
    XThread() = default;
    ~XThread();

    XThread(const XThread&) = delete;
    XThread& operator=(const XThread&) = delete;

    // 1 when the thread runs; 0 for a null object or function (nothing
    // changes) or when no thread could be made.
    int Start(T* obj, XThreadFunc func, long param);

    // Asks the worker of the last start to end (it sees the byte at its next look).
    void RaiseStop();
    // Waits at most 80 sleeps of 50 ms, at least one, for the last start to end:
    // 1 when it has (or nothing ran), 0 when it still runs; the wait neither
    // joins nor cancels it.
    int WaitFinished();

    uint8_t GetFinished() const { return m_pRun ? m_pRun->m_byFinished.load(std::memory_order_acquire) : 1; }
    uint8_t GetStop() const { return m_pRun ? m_pRun->m_byStop.load(std::memory_order_acquire) : 1; }

private:
    struct XRun {
        T* m_pObj = nullptr;
        XThreadFunc m_pFunc = nullptr;
        long m_lParam = 0;
        std::atomic<uint8_t> m_byFinished{0};  // written by the worker
        std::atomic<uint8_t> m_byStop{0};      // written by the owner
    };

    // The thread's entry; owns the heap copy of the run's pointer it is given.
    static void* ThreadProc(void* arg);

    pthread_t m_hThread{};
    std::shared_ptr<XRun> m_pRun;  // of the last start; null before the first
};

template <typename T>
XThread<T>::~XThread() {
    RaiseStop();
    WaitFinished();
}

template <typename T>
void XThread<T>::RaiseStop() {
    if (m_pRun) m_pRun->m_byStop.store(1, std::memory_order_release);
}

template <typename T>
int XThread<T>::WaitFinished() {
    for (uint32_t i = 0; i < STOP_WAITS; ++i) {
        plat::sleepMillis(STOP_WAIT_MS);
        if (GetFinished()) return 1;
    }
    return 0;
}

template <typename T>
int XThread<T>::Start(T* obj, XThreadFunc func, long param) {
    if (!obj || !func) return 0;
    try {
        std::shared_ptr<XRun> run = std::make_shared<XRun>();
        run->m_pObj = obj;
        run->m_pFunc = func;
        run->m_lParam = param;
        auto* arg = new std::shared_ptr<XRun>(run);
        int error = pthread_create(&m_hThread, nullptr, ThreadProc, arg);
        if (error != 0) {
            delete arg;
            XDebugLog::Log("[XThread::Start] cannot create a thread (error %d)", error);
            return 0;
        }
        m_pRun = std::move(run);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

template <typename T>
void* XThread<T>::ThreadProc(void* arg) {
    std::unique_ptr<std::shared_ptr<XRun>> hold(static_cast<std::shared_ptr<XRun>*>(arg));
    pthread_detach(pthread_self());
    XRun& run = **hold;
    try {
        (run.m_pObj->*run.m_pFunc)(run.m_lParam, run.m_byStop);
    } catch (...) {
        X_LOG_CATCH();
    }
    run.m_byFinished.store(1, std::memory_order_release);
    return nullptr;
}

}  // namespace ZUNP
