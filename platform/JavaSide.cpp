#include "platform/JavaSide.h"

namespace plat {
namespace {

// Null stands for the desktop implementation, so that the pointer needs no
// dynamic initialisation and is right for callers in other static initialisers.
std::atomic<JavaSide*> g_javaSide{nullptr};

}  // namespace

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
