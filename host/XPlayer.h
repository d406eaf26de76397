#pragma once
// Walks a play script through a run: before each frame it carries out the
// steps up to the next wait that still holds, and fails a state wait that ran
// past its frame limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "XPlayScript.h"

class XPlayer {
public:
    // dwWaitLimit: the frames a state wait without its own limit may take.
    XPlayer(const XPlayScript& oScript, uint32_t dwWaitLimit) : m_oScript(oScript), m_dwWaitLimit(dwWaitLimit) {}

    // Before the frame that makes dwDrawn frames drawn in all, in the state
    // szState the last frame left: false when a state wait ran out
    // (GetFailure says where and why).
    bool Advance(uint32_t dwDrawn, const std::string& szState);
    bool IsDone() const { return m_nNext >= m_oScript.GetSteps().size(); }
    // The step the play stands at, "file:line (step)".
    std::string Where() const { return m_oScript.Where(m_nNext); }
    const std::string& GetFailure() const { return m_szFailure; }

private:
    // Whether the wait at m_nNext is over; sets the failure when it ran out.
    bool WaitOver(const XPlayScript::XStep& stStep, uint32_t dwDrawn, const std::string& szState);

    const XPlayScript& m_oScript;
    uint32_t m_dwWaitLimit;
    size_t m_nNext = 0;          // the next step
    bool m_bWaiting = false;     // the step at m_nNext is a wait that began
    uint32_t m_dwWaitStart = 0;  // frames drawn when it began
    std::string m_szFailure;
};
