#pragma once
// The process-wide registry of every pool's release function. The application
// object runs it when it is destroyed, newest pool first.
#include <cstdint>
#include <mutex>

class XMemPoolRelease {
public:
    typedef void (*XReleaseFunc)();
    static constexpr uint16_t MAX_RELEASE = 1024;

    XMemPoolRelease();
    XMemPoolRelease(const XMemPoolRelease&) = delete;
    XMemPoolRelease& operator=(const XMemPoolRelease&) = delete;

    // The one registry of the process.
    static XMemPoolRelease* GetMemPoolRelease();

    // Takes the next free slot. A full registry refuses (and says so once in the
    // log); the pool still works, it is just not released at exit.
    bool Register(XReleaseFunc fn);
    // Calls every registered function once, newest first, and empties the slots.
    // A function registered meanwhile is run as well.
    void Release();

    uint16_t GetCount() const;
    XReleaseFunc GetFunc(uint16_t index) const;

private:
    bool PopNewest(XReleaseFunc& fn);
    // Runs fn under the lock; a lock that fails is logged and gives failValue.
    template <typename R, typename F>
    R Locked(R failValue, F fn) const;

    // Pools are first used on the GL thread and, for the head-image records, on
    // Java threads: registration must not lose a slot to a race.
    mutable std::mutex m_stLock;
    uint16_t m_wCount;
    uint8_t m_byFullLogged;
    XReleaseFunc m_apFunc[MAX_RELEASE];
};
