/*
 * Keeps a mutex-guarded list that posting threads append to and the running thread empties in one
 * swap, so the lock is never held while work runs.
 */
#include "SDK/XJavaEventQueue.h"

#include <utility>

#include "XBase/XCatch.h"

std::mutex XJavaEventQueue::m_stLock;
std::vector<std::function<void()>> XJavaEventQueue::m_aPending;

void XJavaEventQueue::Post(std::function<void()> work) {
    try {
        std::lock_guard<std::mutex> guard(m_stLock);
        m_aPending.push_back(std::move(work));
    } catch (...) {
        X_LOG_CATCH();
    }
}

size_t XJavaEventQueue::RunPending() {
    std::vector<std::function<void()>> aTaken;
    try {
        std::lock_guard<std::mutex> guard(m_stLock);
        aTaken.swap(m_aPending);
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
    // Run outside the lock: a handler may itself make Java post more.
    for (std::function<void()>& work : aTaken) {
        // Caught one by one, so an item that throws doesn't stop those after it.
        try {
            work();
        } catch (...) {
            X_LOG_CATCH();
        }
    }
    return aTaken.size();
}
