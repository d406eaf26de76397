#pragma once
// The calls the library makes into the Java activity. On the device they go
// through JNI (platform/JniJavaSide.h); the host and the tests install the
// desktop implementation below, which answers in C++ and records what was asked.
// The Java bridge adds its calls here as further virtual operations.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class JavaSide {
public:
    virtual ~JavaSide() = default;
    // Asks the activity to end the process; the GL view's end calls it.
    virtual void terminateProcess() = 0;
    // The engine file utility's requests: install the application package at
    // path, open url in a browser, the external-storage path (ending in '/'),
    // the device's name ("" when the Java side has none).
    virtual void installPackage(const char* path) = 0;
    virtual void openUrl(const char* url) = 0;
    virtual std::string externalStoragePath() = 0;
    virtual std::string deviceName() = 0;

    // The audio engine's plays of a sound that lies in a pack: the Java side's
    // players open the pack file and play `length` bytes from `offset`.
    // fullPath is the sound's full path as for a play by name; playEffect
    // returns the player's effect handle. Without a player nothing plays.
    virtual void playBackgroundMusic(const char* /*fullPath*/, bool /*loop*/, const char* /*packPath*/,
                                     uint32_t /*offset*/, uint32_t /*length*/) {}
    virtual int playEffect(const char* /*fullPath*/, bool /*loop*/, const char* /*packPath*/, uint32_t /*offset*/,
                           uint32_t /*length*/) {
        return 0;
    }
};

// The implementation in use: the process-wide desktop one unless another was
// installed. Callable from any thread.
JavaSide& javaSide();
// Installs an implementation (nullptr restores the desktop one); returns the
// previous one (nullptr when it was the desktop one).
JavaSide* setJavaSide(JavaSide* replacement);

// Answers in C++: a termination request is recorded, never carried out, so that
// the host can leave its loop and tests can look at it; so are the package and
// browser requests. The device is this machine ("Desktop Linux x86_64") and
// external storage the platform's root.
class DesktopJavaSide final : public JavaSide {
public:
    DesktopJavaSide();

    void terminateProcess() override { m_dwTerminate.fetch_add(1, std::memory_order_acq_rel); }
    void installPackage(const char* path) override;
    void openUrl(const char* url) override;
    std::string externalStoragePath() override;
    std::string deviceName() override;

    uint32_t terminateCount() const { return m_dwTerminate.load(std::memory_order_acquire); }
    // The last package and address asked for ("" when none was).
    std::string lastPackage() const;
    std::string lastUrl() const;
    void setDeviceName(const std::string& name);
    // Forgets the requests; the device name is this machine's again.
    void reset();

private:
    std::atomic<uint32_t> m_dwTerminate{0};
    mutable std::mutex m_oLock;  // guards the texts below
    std::string m_szPackage;
    std::string m_szUrl;
    std::string m_szDevice;

public:
    // The pack plays are written down, one line each, as
    //   playEffect(/pkg/sfx/hit.ogg, 0, /data/full.xpf, 1024, 2048) = 3
    // (flags as 0 and 1, the handle returned after " = "; handles count up
    // from 1); the newest kMaxAudioCalls lines are kept.
    static constexpr size_t kMaxAudioCalls = 256;
    void playBackgroundMusic(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                             uint32_t length) override;
    int playEffect(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                   uint32_t length) override;
    // The lines, oldest first; reset forgets them too.
    std::vector<std::string> audioCalls() const;

private:
    // Keeps one line of the audio record; the lock is held.
    void noteAudio(std::string line);

    std::deque<std::string> m_aAudioCalls;  // guarded by m_oLock
    int m_nLastEffect = 0;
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
