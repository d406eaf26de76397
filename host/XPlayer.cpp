/*
 * Moves a cursor through the script's steps: an action is performed at once and passed, while a
 * wait that still holds ends the call and is tested again on the next one.
 */
#include "XPlayer.h"

#include "XRunState.h"

bool XPlayer::Advance(uint32_t dwDrawn, const std::string& szState) {
    const auto& aSteps = m_oScript.GetSteps();
    while (m_nNext < aSteps.size()) {
        const XPlayScript::XStep& stStep = aSteps[m_nNext];
        const bool bWait =
            stStep.m_eKind == XPlayScript::XKind::WaitFrames || stStep.m_eKind == XPlayScript::XKind::WaitState;
        if (bWait && !WaitOver(stStep, dwDrawn, szState)) return m_szFailure.empty();
        if (!bWait) XPlayScript::Perform(stStep);
        ++m_nNext;
    }
    return true;
}

bool XPlayer::WaitOver(const XPlayScript::XStep& stStep, uint32_t dwDrawn, const std::string& szState) {
    if (!m_bWaiting) {
        m_bWaiting = true;
        m_dwWaitStart = dwDrawn;
    }
    // Counted from the first test of this wait: a wait of 3 frames first tested at 10 drawn ends
    // at 13, and one of 0 frames passes at once.
    const uint32_t dwWaited = dwDrawn - m_dwWaitStart;
    bool bOver = false;
    if (stStep.m_eKind == XPlayScript::XKind::WaitFrames) {
        bOver = dwWaited >= stStep.m_dwFrames;
    } else if (XRunState::HasReached(stStep.m_szText, szState)) {
        bOver = true;
    } else {
        // A limit of 0 in the step selects the default.
        const uint32_t dwLimit = stStep.m_dwFrames ? stStep.m_dwFrames : m_dwWaitLimit;
        if (dwWaited >= dwLimit)
            m_szFailure = stStep.m_szText + " not reached in " + std::to_string(dwLimit) + " frames (the run is in " +
                          szState + ")";
    }
    if (bOver) m_bWaiting = false;
    return bOver;
}
