#pragma once
// Byte counters by category, shown by the debug overlay. Constructors add their
// object's size and destructors subtract it; any thread may write them.
#include <atomic>
#include <cstdint>

class XMemLog {
public:
    static std::atomic<uint32_t> m_dwNew;     // the system's own objects alive
    static std::atomic<uint32_t> m_dwUI;      // windows and controls
    static std::atomic<uint32_t> m_dwHash;    // string hash tables
    static std::atomic<uint32_t> m_dwTable;   // data tables, rows and columns
    static std::atomic<uint32_t> m_dwStrBuf;  // string buffers
    static std::atomic<uint32_t> m_dwLua;     // the Lua state
    static std::atomic<uint32_t> m_dwTex;     // texture bytes
    static std::atomic<uint32_t> m_dwUpdate;  // bytes sent to the GPU since the last report
    static std::atomic<uint32_t> m_dwMemPhy;  // resident size of the process, KB
    static std::atomic<uint32_t> m_dwMemVtl;  // virtual size of the process, KB
    static std::atomic<uint8_t> m_byCPU;      // CPU use, percent
};
