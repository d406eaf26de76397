#pragma once
// The clock label: a label that counts down from a number of seconds (event
// 175 once the end has passed) or up from zero, on the director's running
// clock, and writes each new whole second through the label's own setText in
// one of four formats. Its tick replaces the label's. Pooled 4 per block; only
// its own pool takes it back.
#include <cstddef>
#include <cstdint>

#include "XUI/Control/XLabel.h"

class XTimerLabel;

template <>
struct XMemPoolBlock<XTimerLabel> {
    static constexpr uint16_t value = 4;
};

class XTimerLabel : public XPooledWindow<XTimerLabel, XLabel> {
public:
    static constexpr const char* kControlName = "XTimerLabel";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToLabel";
    static constexpr const char* kLuaBase = "XLabel";

    enum : uint8_t { MODE_DOWN = 0, MODE_UP = 1 };
    enum : uint8_t { FORMAT_SECONDS = 0, FORMAT_MINUTES = 1, FORMAT_UNITS = 2, FORMAT_CLOCK = 3 };
    static constexpr float kCountUpEnd = 65535.0f;  // a count-up ends at this clock value, whatever its start
    static constexpr size_t kTextBytes = 128;

    bool OnCreate() override;
    void OnFrame() override;

    void setTimer(uint32_t seconds);
    void startTimer();
    void setFormat(uint8_t format);
    void setPauseStates(uint8_t pause);
    float getLeftTimes() const;
    float getCurTime() const;

    // The text of `seconds` in `format` (0 to 3).
    static void Format(char (&text)[kTextBytes], uint8_t format, int seconds);

    uint8_t m_byRunning = 0;
    uint8_t m_byFormat = FORMAT_MINUTES;
    uint8_t m_byMode = MODE_DOWN;
    float m_fEndTime = 0.0f;    // clock value at which a count-down ends
    float m_fLastTime = 0.0f;   // clock value of the last tick, of the start or of the resume
    float m_fStartTime = 0.0f;  // clock value at which a count-up started
    uint8_t m_byPause = 0;
    float m_fPauseLeft = 0.0f;  // end less last time, taken when pausing
    int32_t m_nShowSec = 0;     // the whole seconds last written into the text

private:
    // The director's running clock in seconds.
    static float Now();
    // Formats `seconds` and hands the text to the label.
    void Show(int seconds);
};
