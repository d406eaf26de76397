#pragma once
// The debug overlay over the scene: mode 1 leaves the engine's frame statistics
// to the director, mode 2 shows the debug log's ring, mode 3 a report of the
// device, the GL strings, the screen, the memory counters and the pools, rebuilt
// once a second of logic time. GL thread only.
#include <cstdint>
#include <string>

namespace eng {
class LabelTTF;
}

class XDebugOverlay {
public:
    // The first step of every logic pass: with the display statistics on and a
    // mode set, makes the label on first use and rebuilds its text when dirty.
    void Refresh(bool displayStats, double logicTime);
    // Inside the draw step with the display statistics on: the dimmed screen and
    // the label in modes 2 and 3; false when the engine's statistics are due.
    bool Draw();

    // The mode-3 report (and its four log lines).
    std::string BuildReport();

    static eng::LabelTTF* m_pLabel;  // the overlay's text, made on first use

private:
    bool MakeLabel();
    // Marks the overlay dirty once a second of logic time.
    void TimeReport(double logicTime);

    uint8_t m_byReportTimed = 0;  // the mode-3 report clock has started
    double m_dLastReport = 0.0;   // logic time of the last mode-3 report
    std::string m_szDevice;       // fetched once
};
