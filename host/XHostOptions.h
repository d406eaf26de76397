#pragma once
// The desktop host's command line.
#include <cstdint>
#include <string>

#include "XPlayScript.h"

struct XHostOptions {
    std::string m_szAssets = "assets";  // the application package's asset folder
    std::string m_szSdcard;             // external storage; empty: the platform's setting
    std::string m_szOut = "host-out";   // where the PNG frames and the contact sheet go
    uint32_t m_dwWidth = 1280;          // the surface in landscape...
    uint32_t m_dwHeight = 720;
    bool m_bPortrait = false;           // ...handed over as portrait (height x width)
    uint32_t m_dwFrames = 0;            // frames rendered before the exit request (with a play: the most);
                                        // 0 until given, then kFrames or kPlayFrames
    uint32_t m_dwSaveEvery = 0;         // save every N frames too; 0: only the key frames
    int m_nDebug = -1;                  // overlay mode 0-3; -1: leave it alone
    int64_t m_nBackgroundAt = -1;       // frame index before which the game goes to the background
    int64_t m_nForegroundAt = -1;       // ... and comes back
    bool m_bHelp = false;               // print the usage and stop
    bool m_bPlay = false;               // a play script was given
    XPlayScript m_oPlay;                // its steps
    std::string m_szReport;             // the run's report; empty: <out>/report.txt
    uint32_t m_dwWaitLimit = 3600;      // frames a state wait may take unless it says otherwise
    uint32_t m_dwMaxSeconds = 600;      // wall time a play may take
    uint32_t m_dwFps = 0;               // frames a second; 0: as fast as they can be drawn

    static constexpr uint32_t kFrames = 120, kPlayFrames = 100000;

    // Fills the options from argv; false (with a reason in *error) for an
    // unknown option, a missing value, a value out of range or a play script
    // that cannot be read or holds a bad line.
    bool Parse(int argc, char** argv, std::string* error);
    static const char* Usage();
};
