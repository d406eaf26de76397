#pragma once
// The files that downloads completed since the start (or the last Clear), in
// the order they completed, for the run's report and the tests. Any thread:
// the update's worker adds, the GL thread reads.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace XHttp {

class XDownloadLog {
public:
    struct XEntry {
        std::string m_szPath;  // the save path
        uint32_t m_dwBytes;    // the whole file's size
    };

    XDownloadLog() = delete;

    static void Add(const char* szPath, uint32_t dwBytes);
    static std::vector<XEntry> Copy();
    static void Clear();

private:
    static std::mutex m_oLock;
    static std::vector<XEntry> m_aEntries;  // guarded by m_oLock
};

}  // namespace XHttp
