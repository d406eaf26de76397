/*
 * Gathers a run's figures while it goes on and renders them as plain text on request. FrameDrawn
 * and StateReached append to lists in the object, whereas message counts, downloads and resource
 * use are fetched from their own sources when the text is built. Write therefore reports the
 * values as of its call, with the wall time running up to that moment.
 */
#include "XRunReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "XHttp/XDownloadLog.h"
#include "XNet/XNetCounter.h"
#include "XNet/XPParse.h"
#include "XNet/XProtocol.h"

namespace {

// fValue with nDecimals decimals.
std::string Fixed(double fValue, int nDecimals) {
    char szText[64];
    std::snprintf(szText, sizeof szText, "%.*f", nDecimals, fValue);
    return szText;
}

double Seconds(const timeval& stTime) { return double(stTime.tv_sec) + double(stTime.tv_usec) / 1e6; }

// The message's name in the loaded protocol, empty when there is none.
std::string MessageName(uint16_t id) {
    XProtocol* pProtocol = XProtocol::InstancePtr();
    // The table is read only after the load state says done; the acquire order keeps the reads
    // below from moving ahead of this check.
    if (!pProtocol || pProtocol->m_byLoadState.load(std::memory_order_acquire) != XProtocol::LOAD_DONE) return "";
    const XPParse* pParse = pProtocol->m_apParse[id];
    return pParse && pParse->m_szName ? std::string(" ") + pParse->m_szName : "";
}

// "title: total" and a line per id with a count.
void AddCounts(std::string& szText, const char* szTitle, uint32_t (*pfnCount)(uint16_t)) {
    // The lines are collected apart because the total, known only after the loop, is printed
    // before them.
    std::string szLines;
    uint32_t dwTotal = 0;
    // The counter is wider than the 16-bit id, so the loop would still end if kIds were 65536.
    for (uint32_t id = 0; id < XNetCounter::kIds; ++id) {
        const uint32_t dwCount = pfnCount(uint16_t(id));
        if (!dwCount) continue;
        dwTotal += dwCount;
        szLines += "  id " + std::to_string(id) + MessageName(uint16_t(id)) + ": " + std::to_string(dwCount) + "\n";
    }
    szText += std::string(szTitle) + ": " + std::to_string(dwTotal) + "\n" + szLines;
}

}  // namespace

void XRunReport::FrameDrawn(uint32_t dwDrawCalls) {
    // The list is empty only before the first frame, so this time is taken once.
    if (m_aDrawCalls.empty()) m_fFirstFrameMs = GetSeconds() * 1000.0;
    m_aDrawCalls.push_back(dwDrawCalls);
}

void XRunReport::StateReached(uint32_t dwFrame, const std::string& szState) { m_aStates.push_back({dwFrame, szState}); }

double XRunReport::GetSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_tStart).count();
}

bool XRunReport::Write(const std::string& szPath, const std::vector<std::string>& aErrors) const {
    std::ofstream file(szPath);
    file << Text(aErrors);
    // Closing before the test makes a failed flush of the buffered text show in the stream's
    // state; a failed open shows there as well.
    file.close();
    if (file) return true;
    std::fprintf(stderr, "xhost: cannot write the report %s\n", szPath.c_str());
    return false;
}

std::string XRunReport::Text(const std::vector<std::string>& aErrors) const {
    std::string szText = "outcome: " + m_szOutcome + "\n";
    szText += "frames drawn: " + std::to_string(m_aDrawCalls.size()) + "\n";
    szText += m_fFirstFrameMs < 0 ? std::string("time to the first frame: none drawn\n")
                                  : "time to the first frame: " + Fixed(m_fFirstFrameMs, 1) + " ms\n";
    AddDrawCalls(szText);
    AddResources(szText, GetSeconds());
    szText += "states reached: " + std::to_string(m_aStates.size()) + "\n";
    for (const XReached& stState : m_aStates)
        szText += "  frame " + std::to_string(stState.m_dwFrame) + ": " + stState.m_szState + "\n";
    AddCounts(szText, "messages sent", XNetCounter::GetSent);
    AddCounts(szText, "messages received", XNetCounter::GetReceived);
    AddDownloads(szText);
    szText += "error lines: " + std::to_string(aErrors.size()) + "\n";
    for (const std::string& szLine : aErrors) szText += "  " + szLine + "\n";
    return szText;
}

void XRunReport::AddDrawCalls(std::string& szText) const {
    if (m_aDrawCalls.empty()) {
        szText += "draw calls per frame: none drawn\n";
        return;
    }
    // A sorted copy serves the median, since m_aDrawCalls must keep its frame order for the
    // position of the maximum.
    std::vector<uint32_t> aSorted = m_aDrawCalls;
    std::sort(aSorted.begin(), aSorted.end());
    const size_t nHalf = aSorted.size() / 2;
    // Counts 4, 9, 5, 8 sort to 4, 5, 8, 9 and give (5 + 8) / 2 = 6.5, printed with one decimal;
    // an odd number of frames has a whole middle value and is printed without decimals.
    const double fMedian = aSorted.size() % 2 ? aSorted[nHalf] : (aSorted[nHalf - 1] + aSorted[nHalf]) / 2.0;
    // Among equal maxima this finds the earliest frame. The printed number counts from 1, so index
    // 0 appears as frame 1.
    const auto itMax = std::max_element(m_aDrawCalls.begin(), m_aDrawCalls.end());
    szText += "draw calls per frame: median " + Fixed(fMedian, aSorted.size() % 2 ? 0 : 1) + ", maximum " +
              std::to_string(*itMax) + " (frame " + std::to_string(itMax - m_aDrawCalls.begin() + 1) + ")\n";
}

void XRunReport::AddResources(std::string& szText, double fSeconds) {
    rusage stUsage{};
    getrusage(RUSAGE_SELF, &stUsage);
    // User and system time summed over the threads of the process, so the share can pass 100%: 6 s
    // of CPU in 4 s of wall time is 150.0%.
    const double fCpu = Seconds(stUsage.ru_utime) + Seconds(stUsage.ru_stime);
    szText += "wall time: " + Fixed(fSeconds, 2) + " s\n";
    szText += "cpu time: " + Fixed(fCpu, 2) + " s (" + Fixed(fSeconds > 0 ? 100.0 * fCpu / fSeconds : 0, 1) +
              "% of the wall time)\n";
    szText += "peak resident memory: " + std::to_string(stUsage.ru_maxrss) + " KiB\n";
}

void XRunReport::AddDownloads(std::string& szText) {
    const std::vector<XHttp::XDownloadLog::XEntry> aDone = XHttp::XDownloadLog::Copy();
    szText += "downloads: " + std::to_string(aDone.size()) + "\n";
    for (const XHttp::XDownloadLog::XEntry& stEntry : aDone)
        szText += "  " + stEntry.m_szPath + ": " + std::to_string(stEntry.m_dwBytes) + " bytes\n";
}
