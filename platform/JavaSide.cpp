#include "platform/JavaSide.h"

#include <sys/utsname.h>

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

}  // namespace

DesktopJavaSide::DesktopJavaSide() : m_szDevice(machineName()) {}

void DesktopJavaSide::installPackage(const char* path) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szPackage = path ? path : "";
}

void DesktopJavaSide::openUrl(const char* url) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szUrl = url ? url : "";
}

std::string DesktopJavaSide::externalStoragePath() { return externalStorageRoot() + "/"; }

std::string DesktopJavaSide::deviceName() {
    std::lock_guard<std::mutex> guard(m_oLock);
    return m_szDevice;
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
    m_dwTerminate.store(0, std::memory_order_release);
    std::lock_guard<std::mutex> guard(m_oLock);
    m_szPackage.clear();
    m_szUrl.clear();
    m_szDevice = machineName();
}

DesktopJavaSide& desktopJavaSide() {
    static DesktopJavaSide s_desktop;
    return s_desktop;
}

JavaSide& javaSide() {
    JavaSide* current = g_javaSide.load(std::memory_order_acquire);
    return current ? *current : desktopJavaSide();
}

JavaSide* setJavaSide(JavaSide* replacement) {
    if (replacement == &desktopJavaSide()) replacement = nullptr;
    return g_javaSide.exchange(replacement, std::memory_order_acq_rel);
}

}  // namespace plat
