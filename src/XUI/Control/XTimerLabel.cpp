/*
 * Keeps a label's text in step with a clock that counts down or up. setTimer and startTimer set
 * the mode and the end on the scale of Now, and OnFrame then moves m_fLastTime along and calls
 * Show when the whole second differs from m_nShowSec. The remaining time is measured from the last
 * tick, not from the moment of asking, and pausing and getLeftTimes build on that.
 */
#include "XUI/Control/XTimerLabel.h"

#include <climits>
#include <cstdio>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"

namespace {

constexpr int kDay = 86400;
constexpr int kHour = 3600;
constexpr int kMinute = 60;

// Whole seconds toward zero; a span beyond an int stops at its limit.
int WholeSeconds(float span) {
    // The limits are tested before the cast, because converting a float outside the range of int
    // is undefined in C++. Inside it the fraction is cut off: 9.97 gives 9.
    if (span >= float(INT_MAX)) return INT_MAX;
    if (span <= float(INT_MIN)) return INT_MIN;
    return int(span);
}

}  // namespace

float XTimerLabel::Now() { return XDirector::RunningMs() / 1000.0f; }

bool XTimerLabel::OnCreate() {
    try {
        m_byRunning = 0;
        m_byFormat = FORMAT_MINUTES;
        m_byMode = MODE_DOWN;
        m_fEndTime = m_fLastTime = m_fStartTime = 0.0f;
        m_byPause = 0;
        m_fPauseLeft = 0.0f;
        m_nShowSec = 0;
        return XPooledWindow<XTimerLabel, XLabel>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XTimerLabel::Format(char (&text)[kTextBytes], uint8_t format, int s) {
    try {
        // The hours are not reduced by whole days: 90061 seconds give 25 hours, 1 minute and 1
        // second.
        const int nHours = s / kHour, nMinutes = s % kHour / kMinute, nSeconds = s % kMinute;
        switch (format) {
            case FORMAT_SECONDS:
                snprintf(text, sizeof(text), "%d", s);
                break;
            case FORMAT_UNITS:
                // Only the largest units are shown: 90061 gives ">1d", 3725 gives "1h2m" and 125
                // gives "2m5s".
                if (s / kDay >= 1)
                    snprintf(text, sizeof(text), ">%dd", s / kDay);
                else if (nHours >= 1)
                    snprintf(text, sizeof(text), "%dh%dm", nHours, nMinutes);
                else
                    snprintf(text, sizeof(text), "%dm%ds", nMinutes, nSeconds);
                break;
            case FORMAT_CLOCK:
                // The hours appear only from one hour up: 125 gives "02:05", 90061 gives
                // "25:01:01".
                if (nHours >= 1)
                    snprintf(text, sizeof(text), "%02d:%02d:%02d", nHours, nMinutes, nSeconds);
                else
                    snprintf(text, sizeof(text), "%02d:%02d", nMinutes, nSeconds);
                break;
            default:  // the minutes run past 59
                // 3725 seconds give "62:05".
                snprintf(text, sizeof(text), "%02d:%02d", s / kMinute, nSeconds);
                break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerLabel::Show(int seconds) {
    try {
        m_nShowSec = seconds;
        char szText[kTextBytes] = "";
        Format(szText, m_byFormat, seconds);
        setText(szText);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerLabel::setTimer(uint32_t seconds) {
    try {
        const float now = Now();
        m_byMode = MODE_DOWN;
        // A timer of 0 seconds shows its text but does not run, so OnFrame raises no TIMEROUT for
        // it.
        m_byRunning = seconds != 0;
        m_byPause = 0;
        m_fLastTime = now;
        m_fEndTime = now + float(seconds);
        // Larger counts would not fit the int that Show takes, so the text stops at INT_MAX.
        Show(seconds > uint32_t(INT_MAX) ? INT_MAX : int(seconds));
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The pause and the last tick's time stay as they were.
void XTimerLabel::startTimer() {
    try {
        m_byMode = MODE_UP;
        m_byRunning = 1;
        m_fStartTime = Now();
        m_fEndTime = kCountUpEnd;
        Show(0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerLabel::setFormat(uint8_t format) {
    try {
        // An unknown format is ignored. A new one shows only when the text is next written.
        if (format <= FORMAT_CLOCK) m_byFormat = format;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerLabel::setPauseStates(uint8_t pause) {
    try {
        // Only a change of state acts, so pausing twice keeps the first remainder. With the end at
        // 130 and the last tick at 110, 20 seconds are kept; resuming at 300 sets the end to 320.
        if (pause && !m_byPause) {
            m_byPause = pause;
            m_fPauseLeft = m_fEndTime - m_fLastTime;
        } else if (!pause && m_byPause) {
            m_byPause = 0;
            m_fLastTime = Now();
            m_fEndTime = m_fPauseLeft + m_fLastTime;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XTimerLabel::getLeftTimes() const {
    try {
        const float fLeft = (m_fEndTime - m_fLastTime) * 1000.0f;
        return fLeft > 0.0f ? fLeft : 0.0f;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}

float XTimerLabel::getCurTime() const {
    try {
        return Now() - m_fStartTime;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0.0f;
}

// Neither the window's tick (effects, children) nor the label's reveal runs.
void XTimerLabel::OnFrame() {
    try {
        if (!IsShown() || m_byPause || !m_byRunning) return;
        // Checks the time of the previous tick, so the event comes one tick after the clock has
        // passed the end. The negated form also stops the timer if either value is NaN.
        if (!(m_fEndTime >= m_fLastTime)) {
            // Stopped before the event, so that a handler may start it again.
            m_byRunning = 0;
            RaiseEvent(TIMEROUT);
            return;
        }
        const float now = Now();
        // A count-up is measured to now, a count-down from the previous tick. As the test above
        // has passed, the count-down's span is not negative here, so m_fLastTime may only be
        // updated afterwards.
        const int nSeconds = WholeSeconds(m_byMode == MODE_UP ? now - m_fStartTime : m_fEndTime - m_fLastTime);
        const bool bChanged = nSeconds != m_nShowSec;
        m_fLastTime = now;
        if (bChanged) Show(nSeconds);
    } catch (...) {
        X_LOG_CATCH();
    }
}
