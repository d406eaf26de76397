#pragma once
// Byte counters by category, shown by the debug overlay. Constructors add their
// object's size and destructors subtract it; any thread may write them.
#include <cstdint>

#include "XBase/XMemCounter.h"

class XMemLog {
public:
    static XMemCounter<uint32_t> m_dwNew;     // the system's own objects alive
    static XMemCounter<uint32_t> m_dwUI;      // windows and controls
    static XMemCounter<uint32_t> m_dwHash;    // string hash tables
    static XMemCounter<uint32_t> m_dwTable;   // data tables, rows and columns
    static XMemCounter<uint32_t> m_dwStrBuf;  // string buffers
    static XMemCounter<uint32_t> m_dwLua;     // the Lua state
    static XMemCounter<uint32_t> m_dwTex;     // texture bytes
    static XMemCounter<uint32_t> m_dwUpdate;  // bytes sent to the GPU since the last report
    static XMemCounter<uint32_t> m_dwMemPhy;  // resident size of the process, KB
    static XMemCounter<uint32_t> m_dwMemVtl;  // virtual size of the process, KB
    static XMemCounter<uint8_t> m_byCPU;      // CPU use, percent
};
