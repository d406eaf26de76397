#pragma once
// The desktop host's command line.
#include <cstdint>
#include <string>

#include "XTouchScript.h"

struct XHostOptions {
    std::string m_szAssets = "assets";  // the application package's asset folder
    std::string m_szSdcard;             // external storage; empty: the platform's setting
    std::string m_szOut = "host-out";   // where the PNG frames go
    uint32_t m_dwWidth = 1280;          // the surface in landscape...
    uint32_t m_dwHeight = 720;
    bool m_bPortrait = false;           // ...handed over as portrait (height x width)
    uint32_t m_dwFrames = 120;          // frames rendered before the exit request
    uint32_t m_dwSaveEvery = 0;         // save every N frames; 0: only the last one
    int m_nDebug = -1;                  // overlay mode 0-3; -1: leave it alone
    int64_t m_nBackgroundAt = -1;       // frame index before which the game goes to the background
    int64_t m_nForegroundAt = -1;       // ... and comes back
    bool m_bHelp = false;               // print the usage and stop
    XTouchScript m_oTouches;            // fingers replayed by frame; empty: none

    // Fills the options from argv; false (with a reason in *error) for an
    // unknown option, a missing value, a value out of range or a touch script
    // that cannot be read or holds a bad line.
    bool Parse(int argc, char** argv, std::string* error);
    static const char* Usage();
};
