#pragma once
// The calls the library makes into the Java activity. On the device they go
// through JNI (platform/JniJavaSide.h); the host and the tests install the
// desktop implementation below, which answers in C++ and records what was asked.
// The Java bridge adds its calls here as further virtual operations.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ScopedReplacement.h"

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

    // ---- The Java bridge: instance methods of the activity object ----------
    // One argument of a bridge call: a Java int, or a Java string made from a
    // text of the library (null passes as "").
    struct BridgeArg {
        BridgeArg(int value) : m_szText(nullptr), m_nValue(value), m_bText(false) {}
        BridgeArg(const char* text) : m_szText(text ? text : ""), m_nValue(0), m_bText(true) {}
        const char* m_szText;
        int m_nValue;
        bool m_bText;
    };
    // Calls the activity's void method of that name and JNI signature with the
    // arguments in order; a method the activity lacks, or a call before the
    // activity was handed over, does nothing.
    virtual void callActivity(const char* method, const char* signature, std::initializer_list<BridgeArg> args) = 0;
    // Calls its method "()Ljava/lang/String;" into *text; false (text left
    // alone) when the method is missing, no activity is known or it gave null.
    virtual bool callActivityText(const char* method, std::string* text) = 0;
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
    void callActivity(const char* method, const char* signature, std::initializer_list<BridgeArg> args) override;
    bool callActivityText(const char* method, std::string* text) override;

    // The bridge calls made, each as "method(arg,arg)" (texts as they are).
    std::vector<std::string> bridgeCalls() const;
    // From now on the activity lacks that method: calls of it are not recorded.
    void removeMethod(const std::string& method);
    // The answer of a text method (a method without one is missing).
    void setTextAnswer(const std::string& method, const std::string& answer);

    uint32_t terminateCount() const { return m_dwTerminate.load(std::memory_order_acquire); }
    // The last package and address asked for ("" when none was).
    std::string lastPackage() const;
    std::string lastUrl() const;
    void setDeviceName(const std::string& name);
    // Forgets the requests and the bridge's calls, missing methods and answers;
    // the device name is this machine's again.
    void reset();

private:
    std::atomic<uint32_t> m_dwTerminate{0};
    mutable std::mutex m_oLock;  // guards the texts below
    std::string m_szPackage;
    std::string m_szUrl;
    std::string m_szDevice;
    std::vector<std::string> m_aBridgeCalls;
    std::vector<std::string> m_aMissing;
    std::vector<std::pair<std::string, std::string>> m_aAnswers;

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
using ScopedJavaSide = ScopedReplacement<JavaSide, setJavaSide>;

}  // namespace plat
