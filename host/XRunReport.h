#pragma once
// What a host run leaves to read: the outcome, the states reached and their
// frames, the messages sent and received by id, the downloads, the frames
// drawn and their draw calls (median and maximum), the time to the first
// frame, the CPU share of the run, the peak resident memory and every
// error-level log line.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class XRunReport {
public:
    // The run's clock started at tStart (the host's start).
    explicit XRunReport(std::chrono::steady_clock::time_point tStart) : m_tStart(tStart) {}

    // A frame was drawn with dwDrawCalls draw calls.
    void FrameDrawn(uint32_t dwDrawCalls);
    // szState was seen after dwFrame frames.
    void StateReached(uint32_t dwFrame, const std::string& szState);
    void SetOutcome(const std::string& szOutcome) { m_szOutcome = szOutcome; }
    double GetSeconds() const;
    uint32_t GetFrames() const { return uint32_t(m_aDrawCalls.size()); }

    // Writes the report; false (with the reason on standard error) when it cannot.
    bool Write(const std::string& szPath, const std::vector<std::string>& aErrors) const;

private:
    std::string Text(const std::vector<std::string>& aErrors) const;
    void AddDrawCalls(std::string& szText) const;
    static void AddMessages(std::string& szText);
    static void AddDownloads(std::string& szText);
    static void AddResources(std::string& szText, double fSeconds);

    struct XReached {
        uint32_t m_dwFrame;
        std::string m_szState;
    };

    std::chrono::steady_clock::time_point m_tStart;
    double m_fFirstFrameMs = -1;        // -1 until a frame was drawn
    std::vector<uint32_t> m_aDrawCalls;  // by frame
    std::vector<XReached> m_aStates;
    std::string m_szOutcome = "unfinished";
};
