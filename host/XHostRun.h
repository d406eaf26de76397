#pragma once
// The frames of a host run: the activity's pause and resume at the frames the
// options name, the play script's steps before each frame, the state read
// after each one with a progress line at every change, the frames saved
// (every N-th, the first of each state, the last), the contact sheet of the
// states' last frames (read back every few frames) and the report at the end.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "XContactSheet.h"
#include "XHostOptions.h"
#include "XPlayer.h"
#include "XRunReport.h"

class XTerminalLog;

class XHostRun {
public:
    // What the host exits with.
    enum : int { RUN_OK = 0, RUN_SAVE_FAILED = 1, RUN_PLAY_STOPPED = 3 };

    // tStart: the host's start, from which the report's times count.
    XHostRun(const XHostOptions& stOptions, const XTerminalLog& oLog, std::chrono::steady_clock::time_point tStart);

    // Draws the run's frames: RUN_OK, RUN_SAVE_FAILED when a frame could not
    // be saved, RUN_PLAY_STOPPED when the play stopped before its end.
    int Run();
    // Writes the contact sheet and the report: false when either cannot be written.
    bool Finish();

private:
    // Before frame dwFrame: the play's steps and the run's bounds; false
    // (the outcome set) when the play stops here.
    bool Prepare(uint32_t dwFrame);
    void Draw();
    // After the frame that made dwDrawn frames: the state, the saves, the
    // sheet; false when the frame could not be read back or saved.
    bool Look(uint32_t dwDrawn, bool bLast);
    // The frame on the surface on the sheet, labelled with its number, the
    // state and szNote, and with bSave as PNG too; false when it cannot be
    // read or written.
    bool Keep(uint32_t dwDrawn, bool bSave, const std::string& szNote);
    void Stop(const std::string& szWhy);
    void Pace(uint32_t dwDrawn) const;

    const XHostOptions& m_stOptions;
    const XTerminalLog& m_oLog;
    XPlayer m_oPlayer;
    XContactSheet m_oSheet;
    XRunReport m_oReport;
    std::string m_szState;  // seen after the last frame
    bool m_bStopped = false;
    double m_fFirstFrame = 0;  // the report's seconds when the frames began, for the pace
};
