#pragma once
// The application as the renderer's first init starts it, once per test
// program (it lives until the process ends): the package and external storage
// in temporary folders, a manual clock, and every log line captured from before
// the launch on.
#include <string>

#include "XAppEntry.h"
#include "engine/FileTestRoots.h"
#include "platform/JavaSide.h"
#include "platform/ManualClock.h"
#include "support/LogCapture.h"

namespace xtest {

struct LaunchedApp {
    FileTestRoots m_oRoots;
    plat::ManualClock m_oClock;
    plat::ScopedClock m_oClockScope{m_oClock};
    LogCapture m_oLog;
};

// The edition the package's ini names.
constexpr uint16_t kChannel = 5, kCharge = 3, kAppver = 7;

// Starts the application on a width x height surface the first time; later
// calls return the same one. With shmBytes > 0 the external storage holds a
// debug shared-memory file of that size.
inline LaunchedApp& LaunchApp(int width, int height, size_t shmBytes) {
    static LaunchedApp* s_pApp = [&] {
        LaunchedApp* pApp = new LaunchedApp;
        pApp->m_oRoots.writePackage("Core/XRFVer.ini",
                                    "[Config]\nchannel=5\ncharge=3\nappver=7\n[100000000]\n");
        if (shmBytes) FileTestRoots::write(pApp->m_oRoots.sdcardDir() + "/vorn.xshm.fd", std::string(shmBytes, '\0'));
        plat::desktopJavaSide().reset();
        XAppEntry::OnLoad(plat::desktopJavaSide());
        XAppEntry::RendererInit(width, height);
        return pApp;
    }();
    return *s_pApp;
}

}  // namespace xtest
