/*
 * Drives the application frame by frame: Prepare feeds in events and checks the limits, Draw
 * renders, Look records the state and keeps pictures, and Pace sleeps off spare time. Look stores
 * the state in m_szState and the next Prepare hands it to the player, so a script reacts to the
 * state after the previous frame. dwFrame counts the frames drawn before the current one, dwDrawn
 * includes it. Finish writes out what Run has gathered and so belongs after it.
 */
#include "XHostRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "XAppEntry.h"
#include "XPngWriter.h"
#include "XRunState.h"
#include "XTerminalLog.h"
#include "engine/gl/GLView.h"
#include "engine/gl/RenderStats.h"

namespace {

constexpr uint32_t kThumbWidth = 320;

}  // namespace

// The options and the log are kept as references, so both must outlive this object.
XHostRun::XHostRun(const XHostOptions& stOptions, const XTerminalLog& oLog,
                   std::chrono::steady_clock::time_point tStart)
    : m_stOptions(stOptions), m_oLog(oLog), m_oPlayer(stOptions.m_oPlay, stOptions.m_dwWaitLimit),
      m_oSheet(kThumbWidth), m_oReport(tStart) {}

int XHostRun::Run() {
    m_szState = XRunState::Current();
    m_oReport.StateReached(0, m_szState);
    std::printf("xhost: frame 0: %s\n", m_szState.c_str());
    bool bSaved = true;
    // Pace counts from here, so that loading time before the first frame does not make the run
    // seem late.
    m_fFirstFrame = m_oReport.GetSeconds();
    for (uint32_t dwFrame = 0;; ++dwFrame) {
        if (!Prepare(dwFrame)) {
            // Before frame 0 nothing has been drawn to keep. Later, dwFrame equals the number of
            // frames drawn, so the label names the picture still on the surface.
            if (dwFrame > 0) Keep(dwFrame, true, " STOPPED");
            return RUN_PLAY_STOPPED;
        }
        Draw();
        const uint32_t dwDrawn = dwFrame + 1;
        // With a play, the script's end decides; m_dwFrames is then just a bound that Prepare
        // checks.
        const bool bLast = m_stOptions.m_bPlay ? m_oPlayer.IsDone() : dwDrawn == m_stOptions.m_dwFrames;
        // Look stands left of && so that it still runs after a failed save; the failure is
        // remembered but does not end the run.
        bSaved = Look(dwDrawn, bLast) && bSaved;
        if (bLast) break;
        Pace(dwDrawn);
    }
    m_oReport.SetOutcome(m_stOptions.m_bPlay ? "the play reached its end" : "the frames asked for were drawn");
    return bSaved ? RUN_OK : RUN_SAVE_FAILED;
}

bool XHostRun::Prepare(uint32_t dwFrame) {
    // The default of -1 equals no frame number. If both options name the same frame, the pause
    // comes before the resume.
    if (int64_t(dwFrame) == m_stOptions.m_nBackgroundAt) XAppEntry::OnPause();
    if (int64_t(dwFrame) == m_stOptions.m_nForegroundAt) XAppEntry::OnResume();
    if (!m_stOptions.m_bPlay) return true;
    // The player moves first, so a script that finishes right at a limit still counts as finished.
    // With 100 frames allowed, the limit strikes at dwFrame 100, after frames 0 to 99.
    if (!m_oPlayer.Advance(dwFrame, m_szState)) {
        Stop(m_oPlayer.GetFailure());
    } else if (!m_oPlayer.IsDone() && dwFrame == m_stOptions.m_dwFrames) {
        Stop("the run's " + std::to_string(m_stOptions.m_dwFrames) + " frames ran out");
    } else if (!m_oPlayer.IsDone() && m_oReport.GetSeconds() > m_stOptions.m_dwMaxSeconds) {
        Stop("the run's " + std::to_string(m_stOptions.m_dwMaxSeconds) + " seconds ran out");
    }
    return !m_bStopped;
}

void XHostRun::Stop(const std::string& szWhy) {
    const std::string szOutcome = "stopped at " + m_oPlayer.Where() + ": " + szWhy;
    std::fprintf(stderr, "xhost: the play %s\n", szOutcome.c_str());
    m_oReport.SetOutcome(szOutcome);
    m_bStopped = true;
}

void XHostRun::Draw() {
    const uint32_t dwBefore = eng::RenderStats::getDrawCalls();
    XAppEntry::RendererFrame();
    // The frame's own draw calls are the growth of the running counter.
    m_oReport.FrameDrawn(eng::RenderStats::getDrawCalls() - dwBefore);
}

bool XHostRun::Look(uint32_t dwDrawn, bool bLast) {
    const std::string szState = XRunState::Current();
    const bool bChanged = szState != m_szState;
    // Has to be set before Keep, which labels the picture with m_szState.
    m_szState = szState;
    if (bChanged) {
        m_oReport.StateReached(dwDrawn, szState);
        std::printf("xhost: frame %u: %s\n", dwDrawn, szState.c_str());
        std::fflush(stdout);
    }
    const bool bDue = m_stOptions.m_dwSaveEvery && dwDrawn % m_stOptions.m_dwSaveEvery == 0;
    const bool bSave = bChanged || bDue || bLast;
    // Reading the surface back is slow, so frames that neither the PNGs nor the sheet need are
    // skipped.
    if (!bSave && !m_oSheet.Wants(dwDrawn, szState)) return true;
    return Keep(dwDrawn, bSave, "");
}

bool XHostRun::Keep(uint32_t dwDrawn, bool bSave, const std::string& szNote) {
    eng::GLView* pView = eng::GLView::getInstance();
    std::vector<unsigned char> aPixels;
    if (!pView->readPixels(aPixels)) {
        std::fprintf(stderr, "xhost: no surface to read frame %u from\n", dwDrawn);
        return false;
    }
    const eng::Size& stSize = pView->getFrameSize();
    const uint32_t w = uint32_t(stSize.width), h = uint32_t(stSize.height);
    m_oSheet.Add(aPixels, w, h, m_szState, std::to_string(dwDrawn) + " " + m_szState + szNote);
    if (!bSave) return true;
    char szName[32];
    // Zero padding makes the files sort by frame: 12 becomes frame_000012.png.
    std::snprintf(szName, sizeof szName, "frame_%06u.png", dwDrawn);
    const std::string szPath = m_stOptions.m_szOut + "/" + szName;
    if (!XPngWriter::Write(szPath, aPixels, w, h, false)) {
        std::fprintf(stderr, "xhost: cannot write %s\n", szPath.c_str());
        return false;
    }
    std::printf("xhost: saved %s\n", szPath.c_str());
    return true;
}

void XHostRun::Pace(uint32_t dwDrawn) const {
    if (!m_stOptions.m_dwFps) return;
    // Measured from the first frame rather than the previous one, so a slow frame is made up for
    // later. At 60 a second, frame 30 is due at 0.5 s; if 0.45 s have passed, it sleeps 0.05 s.
    const double fDue = double(dwDrawn) / m_stOptions.m_dwFps - (m_oReport.GetSeconds() - m_fFirstFrame);
    if (fDue > 0) std::this_thread::sleep_for(std::chrono::duration<double>(fDue));
}

bool XHostRun::Finish() {
    const std::string szSheet = m_stOptions.m_szOut + "/contact_sheet.png";
    const bool bSheet = m_oSheet.Write(szSheet);
    if (bSheet) std::printf("xhost: contact sheet %s (%zu frames)\n", szSheet.c_str(), m_oSheet.GetCount());
    if (!bSheet) std::fprintf(stderr, "xhost: cannot write the contact sheet %s\n", szSheet.c_str());
    // The report is written even when the sheet failed.
    const bool bReport = m_oReport.Write(m_stOptions.m_szReport, m_oLog.GetErrors());
    if (bReport) std::printf("xhost: report %s\n", m_stOptions.m_szReport.c_str());
    return bSheet && bReport;
}
