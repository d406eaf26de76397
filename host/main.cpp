// Desktop stand-in for the device's activity: it makes the GL surface, drives the
// library through the same entry functions as the JNI natives (load, surface
// created, SDK ready from a thread of its own, frames, fingers, keys, typing,
// background and back, exit), answers the Java side's calls in C++, plays a
// script of those steps, and leaves PNG frames, a contact sheet and a report.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "XAppEntry.h"
#include "XBase/XScreenGlobals.h"
#include "XHostOptions.h"
#include "XHostRun.h"
#include "XRender/XDirector.h"
#include "XTerminalLog.h"
#include "engine/gl/GLView.h"
#include "platform/JavaSide.h"
#include "platform/Storage.h"

namespace {

bool MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error) return true;
    std::fprintf(stderr, "xhost: cannot make %s: %s\n", path.c_str(), error.message().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const auto tStart = std::chrono::steady_clock::now();
    XHostOptions stOptions;
    std::string error;
    if (!stOptions.Parse(argc, argv, &error)) {
        std::fprintf(stderr, "xhost: %s\n%s", error.c_str(), XHostOptions::Usage());
        return 2;
    }
    if (stOptions.m_bHelp) {
        std::fputs(XHostOptions::Usage(), stdout);
        return 0;
    }
    // Mesa's software rasteriser spreads each frame over a thread pool, which on
    // frames as small as ours costs more CPU than drawing them in place.
    setenv("LP_NUM_THREADS", "0", 0);
    if (!std::filesystem::is_directory(stOptions.m_szAssets)) {
        std::fprintf(stderr, "xhost: the application did not start: no assets folder %s\n",
                     stOptions.m_szAssets.c_str());
        return 1;
    }
    XTerminalLog oTerminal;
    plat::ScopedLogSink oLogScope(oTerminal);
    plat::setPackageRoot(stOptions.m_szAssets);
    if (!stOptions.m_szSdcard.empty()) {
        if (!MakeFolder(stOptions.m_szSdcard)) return 1;
        plat::setExternalStorageRoot(stOptions.m_szSdcard);
    }
    if (!MakeFolder(stOptions.m_szOut)) return 1;

    plat::DesktopJavaSide& oJava = plat::desktopJavaSide();
    XAppEntry::OnLoad(oJava);
    uint32_t w = stOptions.m_bPortrait ? stOptions.m_dwHeight : stOptions.m_dwWidth;
    uint32_t h = stOptions.m_bPortrait ? stOptions.m_dwWidth : stOptions.m_dwHeight;
    if (!XAppEntry::RendererInit(int(w), int(h)) || !eng::GLView::getInstance()->isOpenGLReady()) {
        std::fprintf(stderr, "xhost: the application did not start on a %ux%u surface: %s\n", w, h,
                     XAppEntry::GetLaunchFailure().c_str());
        return 1;
    }
    std::printf("xhost: surface %ux%u, view %ux%u, design %ux%u, scale %.4f\n", w, h, unsigned(SCRPIX_W),
                unsigned(SCRPIX_H), unsigned(SCR_W), unsigned(SCR_H), double(SCR_SCALE));
    // The publisher SDK reports from a Java thread of its own.
    std::thread(XAppEntry::OnInitSuc).join();
    if (stOptions.m_nDebug >= 0) XDirector::ShowDebug(uint8_t(stOptions.m_nDebug));

    XHostRun oRun(stOptions, oTerminal, tStart);
    const int nRun = oRun.Run();
    XAppEntry::OnExitGame();
    XAppEntry::RendererFrame();
    if (oJava.terminateCount() != 1) {
        std::fprintf(stderr, "xhost: the exit did not end the process (%u requests)\n", oJava.terminateCount());
        return 1;
    }
    std::printf("xhost: the game ended and asked to terminate the process\n");
    const bool bFinished = oRun.Finish();
    return nRun != XHostRun::RUN_OK ? nRun : bFinished ? 0 : 1;
}
