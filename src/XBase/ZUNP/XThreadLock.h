#pragma once
// One mutex, owned by value. Users lock and unlock it directly (Lock/Unlock or
// the mutex itself), or hold it with std::lock_guard<ZUNP::XThreadLock>.
#include <mutex>

namespace ZUNP {

class XThreadLock {
public:
    XThreadLock() = default;
    XThreadLock(const XThreadLock&) = delete;
    XThreadLock& operator=(const XThreadLock&) = delete;

    // false, after a log line, when the mutex cannot be taken.
    bool Lock();
    void Unlock() { m_stMutex.unlock(); }

    // The standard lockable operations, for std::lock_guard and its kin.
    void lock() { m_stMutex.lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return m_stMutex.try_lock(); }

    std::mutex& GetMutex() { return m_stMutex; }

private:
    std::mutex m_stMutex;
};

}  // namespace ZUNP
