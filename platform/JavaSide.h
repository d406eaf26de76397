#pragma once
// The calls the library makes into the Java activity. On the device they go
// through JNI (platform/JniJavaSide.h); the host and the tests install the
// desktop implementation below, which answers in C++ and records what was asked.
// The Java bridge adds its calls here as further virtual operations.
#include <atomic>
#include <cstdint>

namespace plat {

class JavaSide {
public:
    virtual ~JavaSide() = default;
    // Asks the activity to end the process; the GL view's end calls it.
    virtual void terminateProcess() = 0;
};

// The implementation in use: the process-wide desktop one unless another was
// installed. Callable from any thread.
JavaSide& javaSide();
// Installs an implementation (nullptr restores the desktop one); returns the
// previous one (nullptr when it was the desktop one).
JavaSide* setJavaSide(JavaSide* replacement);

// Answers in C++: a termination request is recorded, never carried out, so that
// the host can leave its loop and tests can look at it.
class DesktopJavaSide final : public JavaSide {
public:
    void terminateProcess() override { m_dwTerminate.fetch_add(1, std::memory_order_acq_rel); }

    uint32_t terminateCount() const { return m_dwTerminate.load(std::memory_order_acquire); }
    void reset() { m_dwTerminate.store(0, std::memory_order_release); }

private:
    std::atomic<uint32_t> m_dwTerminate{0};
};

// The desktop implementation that is in use when nothing else was installed.
DesktopJavaSide& desktopJavaSide();

// Installs an implementation for the life of a scope.
class ScopedJavaSide {
public:
    explicit ScopedJavaSide(JavaSide& replacement) : m_previous(setJavaSide(&replacement)) {}
    ~ScopedJavaSide() { setJavaSide(m_previous); }
    ScopedJavaSide(const ScopedJavaSide&) = delete;
    ScopedJavaSide& operator=(const ScopedJavaSide&) = delete;

private:
    JavaSide* m_previous;
};

}  // namespace plat
