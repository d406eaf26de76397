#include "XBase/XCallStamp.h"

uint32_t XCallStamp::m_dwLast = 0;

uint32_t XCallStamp::Next() { return ++m_dwLast; }
