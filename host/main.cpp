// Desktop stand-in for the device's activity: it makes the GL surface, drives the
// library through the same entry functions as the JNI natives (load, surface
// created, SDK ready from a thread of its own, frames, fingers, background and
// back, exit), answers the Java side's calls in C++ and saves frames as PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "XAppEntry.h"
#include "XBase/XScreenGlobals.h"
#include "XHostOptions.h"
#include "XPngWriter.h"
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

bool SaveFrame(const XHostOptions& stOptions, uint32_t dwFrame) {
    eng::GLView* pView = eng::GLView::getInstance();
    std::vector<unsigned char> aPixels;
    if (!pView->readPixels(aPixels)) {
        std::fprintf(stderr, "xhost: no surface to read frame %u from\n", dwFrame);
        return false;
    }
    char szName[32];
    std::snprintf(szName, sizeof szName, "frame_%06u.png", dwFrame);
    std::string path = stOptions.m_szOut + "/" + szName;
    const eng::Size& stSize = pView->getFrameSize();
    if (!XPngWriter::Write(path, aPixels, uint32_t(stSize.width), uint32_t(stSize.height), false)) {
        std::fprintf(stderr, "xhost: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("xhost: saved %s\n", path.c_str());
    return true;
}

// Frames as the renderer draws them, with the activity's pause and resume at the
// frames the options name and the touch script's fingers; saves as asked and the last frame in any case.
bool RunFrames(const XHostOptions& stOptions) {
    bool bSaved = true;
    for (uint32_t dwFrame = 0; dwFrame < stOptions.m_dwFrames; ++dwFrame) {
        if (int64_t(dwFrame) == stOptions.m_nBackgroundAt) XAppEntry::OnPause();
        if (int64_t(dwFrame) == stOptions.m_nForegroundAt) XAppEntry::OnResume();
        stOptions.m_oTouches.Play(dwFrame);
        XAppEntry::RendererFrame();
        uint32_t dwDone = dwFrame + 1;
        bool bLast = dwDone == stOptions.m_dwFrames;
        bool bDue = stOptions.m_dwSaveEvery && dwDone % stOptions.m_dwSaveEvery == 0;
        if (bDue || bLast) bSaved = SaveFrame(stOptions, dwDone) && bSaved;
    }
    return bSaved;
}

}  // namespace

int main(int argc, char** argv) {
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

    bool bSaved = RunFrames(stOptions);
    XAppEntry::OnExitGame();
    XAppEntry::RendererFrame();
    if (oJava.terminateCount() != 1) {
        std::fprintf(stderr, "xhost: the exit did not end the process (%u requests)\n", oJava.terminateCount());
        return 1;
    }
    std::printf("xhost: the game ended and asked to terminate the process\n");
    return bSaved ? 0 : 1;
}
