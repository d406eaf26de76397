/*
 * Defines the shared counters, all starting at zero; their constexpr constructor makes them ready
 * before dynamic initialisation, so static objects' constructors may already add.
 */
#include "XBase/XMemLog.h"

XMemCounter<uint32_t> XMemLog::m_dwNew{0};
XMemCounter<uint32_t> XMemLog::m_dwUI{0};
XMemCounter<uint32_t> XMemLog::m_dwHash{0};
XMemCounter<uint32_t> XMemLog::m_dwTable{0};
XMemCounter<uint32_t> XMemLog::m_dwStrBuf{0};
XMemCounter<uint32_t> XMemLog::m_dwLua{0};
XMemCounter<uint32_t> XMemLog::m_dwTex{0};
XMemCounter<uint32_t> XMemLog::m_dwUpdate{0};
XMemCounter<uint32_t> XMemLog::m_dwMemPhy{0};
XMemCounter<uint32_t> XMemLog::m_dwMemVtl{0};
XMemCounter<uint8_t> XMemLog::m_byCPU{0};
