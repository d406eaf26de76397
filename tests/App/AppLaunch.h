#pragma once
// The application as the renderer's first init starts it, once per test
// program (it lives until the process ends): the package and external storage
// in temporary folders, a manual clock, and every log line captured from before
// the launch on.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "XAppEntry.h"
#include "engine/FileTestRoots.h"
#include "engine/ImageFixtures.h"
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

// A background the update screen can show.
inline std::string SmallBackground() { return asString(encodeRgbaPng(4, 3, solid(4, 3, {40, 80, 160, 255}))); }

// Starts the application on a width x height surface the first time; later
// calls return the same one. With shmBytes > 0 the external storage holds a
// debug shared-memory file of that size.
inline LaunchedApp& LaunchApp(int width, int height, size_t shmBytes) {
    static LaunchedApp* s_pApp = [&] {
        LaunchedApp* pApp = new LaunchedApp;
        // The application is never destroyed, so its folders go when the process ends.
        static const std::string s_szBase = pApp->m_oRoots.base();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(s_szBase, error);
        });
        pApp->m_oRoots.writePackage("Core/XRFVer.ini",
                                    "[Config]\nchannel=5\ncharge=3\nappver=7\n[100000000]\n");
        pApp->m_oRoots.writePackage("Core/bg.png", SmallBackground());
        if (shmBytes) FileTestRoots::write(pApp->m_oRoots.sdcardDir() + "/vorn.xshm.fd", std::string(shmBytes, '\0'));
        plat::desktopJavaSide().reset();
        XAppEntry::OnLoad(plat::desktopJavaSide());
        if (!XAppEntry::RendererInit(width, height))
            ADD_FAILURE() << "the application did not start: " << XAppEntry::GetLaunchFailure();
        return pApp;
    }();
    return *s_pApp;
}

}  // namespace xtest
