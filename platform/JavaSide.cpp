/*
 * Stands in for the Java activity on a host without one: requests are written down and questions
 * are answered from texts set beforehand. The recorded texts, answers and audio lines share one
 * mutex, while the termination count is an atomic of its own. Callers reach the implementation in
 * use through javaSide(), which reads an atomic pointer and falls back to a desktop object built
 * on first use.
 */
#include "platform/JavaSide.h"

#include <sys/utsname.h>

#include <algorithm>

#include "platform/Storage.h"

namespace plat {
namespace {

// Null stands for the desktop implementation, so that the pointer needs no
// dynamic initialisation and is right for callers in other static initialisers.
std::atomic<JavaSide*> g_javaSide{nullptr};

std::string machineName() {
    utsname name{};
    if (uname(&name) != 0) return "Desktop";
    return std::string("Desktop ") + name.sysname + " " + name.machine;
}

// "(fullPath, loop, packPath, offset, length)" of a pack play.
std::string audioArguments(const char* fullPath, bool loop, const char* packPath, uint32_t offset, uint32_t length) {
    return std::string("(") + (fullPath ? fullPath : "") + ", " + (loop ? "1" : "0") + ", " +
           (packPath ? packPath : "") + ", " + std::to_string(offset) + ", " + std::to_string(length) + ")";
}

}  // namespace

// The name is worked out once here and kept, so deviceName() needs no system call and
// setDeviceName() can replace it.
DesktopJavaSide::DesktopJavaSide() : m_szDevice(machineName()) {}

void DesktopJavaSide::installPackage(const char* path) {
    std::lock_guard<std::mutex> guard(m_oLock);
    // A null path is stored as an empty text, because a std::string must not be assigned from a
    // null pointer.
    m_szPackage = path ? path : "";
}

void DesktopJavaSide::openUrl(const char* url) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szUrl = url ? url : "";
}

// The slash is added here to keep the interface's promise of a trailing '/'. No member is touched,
// so no lock is taken.
std::string DesktopJavaSide::externalStoragePath() { return externalStorageRoot() + "/"; }

std::string DesktopJavaSide::deviceName() {
    std::lock_guard<std::mutex> guard(m_oLock);
    return m_szDevice;
}

void DesktopJavaSide::callActivity(const char* method, const char* /*signature*/, std::initializer_list<BridgeArg> args) {
    std::lock_guard<std::mutex> guard(m_oLock);
    std::string name = method ? method : "";
    if (std::find(m_aMissing.begin(), m_aMissing.end(), name) != m_aMissing.end()) return;
    std::string call = name + "(";
    for (const BridgeArg& arg : args) {
        if (call.back() != '(') call += ',';
        call += arg.m_bText ? std::string(arg.m_szText) : std::to_string(arg.m_nValue);
    }
    m_aBridgeCalls.push_back(call + ")");
}

bool DesktopJavaSide::callActivityText(const char* method, std::string* text) {
    std::lock_guard<std::mutex> guard(m_oLock);
    // Answers are searched in the order they were set, so with two for one method the earlier is
    // returned.
    for (const auto& answer : m_aAnswers) {
        if (answer.first != (method ? method : "")) continue;
        // The call is recorded once an answer is found; a method without one leaves no line.
        m_aBridgeCalls.push_back(answer.first + "()");
        if (text) *text = answer.second;
        return true;
    }
    return false;
}

std::vector<std::string> DesktopJavaSide::bridgeCalls() const {
    std::lock_guard<std::mutex> guard(m_oLock);
    return m_aBridgeCalls;
}

void DesktopJavaSide::removeMethod(const std::string& method) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_aMissing.push_back(method);
}

void DesktopJavaSide::setTextAnswer(const std::string& method, const std::string& answer) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_aAnswers.emplace_back(method, answer);
}

std::string DesktopJavaSide::lastPackage() const {
    std::lock_guard<std::mutex> guard(m_oLock);
    return m_szPackage;
}

std::string DesktopJavaSide::lastUrl() const {
    std::lock_guard<std::mutex> guard(m_oLock);
    return m_szUrl;
}

void DesktopJavaSide::setDeviceName(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szDevice = name;
}

void DesktopJavaSide::reset() {
    // The count lies outside the mutex, so a termination request that arrives while reset runs can
    // still be counted afterwards.
    m_dwTerminate.store(0, std::memory_order_release);
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szPackage.clear();
    m_szUrl.clear();
    m_szDevice = machineName();
    m_aBridgeCalls.clear();
    m_aMissing.clear();
    m_aAnswers.clear();
    m_aAudioCalls.clear();
    m_nLastEffect = 0;
}

void DesktopJavaSide::playBackgroundMusic(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                                          uint32_t length) {
    std::lock_guard<std::mutex> guard(m_oLock);
    noteAudio("playBackgroundMusic" + audioArguments(fullPath, loop, packPath, offset, length));
}

int DesktopJavaSide::playEffect(const char* fullPath, bool loop, const char* packPath, uint32_t offset,
                                uint32_t length) {
    std::lock_guard<std::mutex> guard(m_oLock);
    // Counting up before use makes the first handle after a reset 1, which keeps it apart from the
    // 0 that the base class returns when nothing plays.
    if (++m_nLastEffect <= 0) m_nLastEffect = 1;
    noteAudio("playEffect" + audioArguments(fullPath, loop, packPath, offset, length) + " = " +
              std::to_string(m_nLastEffect));
    return m_nLastEffect;
}

std::vector<std::string> DesktopJavaSide::audioCalls() const {
    std::lock_guard<std::mutex> guard(m_oLock);
    // The lines are copied under the lock, so later plays do not change the caller's list.
    return {m_aAudioCalls.begin(), m_aAudioCalls.end()};
}

void DesktopJavaSide::noteAudio(std::string line) {
    // Room is made before the new line goes in: with 256 lines held, the next play drops the
    // oldest and the size stays 256. The callers hold m_oLock, which is not recursive, so it must
    // not be taken again here.
    if (m_aAudioCalls.size() == kMaxAudioCalls) m_aAudioCalls.pop_front();
    m_aAudioCalls.push_back(std::move(line));
}

DesktopJavaSide& desktopJavaSide() {
    // A local static is built on the first call, even when that comes from another file's static
    // initialiser, and concurrent first calls wait for it.
    static DesktopJavaSide s_desktop;
    return s_desktop;
}

JavaSide& javaSide() {
    JavaSide* current = g_javaSide.load(std::memory_order_acquire);
    return current ? *current : desktopJavaSide();
}

JavaSide* setJavaSide(JavaSide* replacement) {
    // The desktop object is stored as null, so that a later call reports it as null whichever way
    // it was installed.
    if (replacement == &desktopJavaSide()) replacement = nullptr;
    return g_javaSide.exchange(replacement, std::memory_order_acq_rel);
}

}  // namespace plat
