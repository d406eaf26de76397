/*
 * Numbers calls from one shared counter; the first stamp is 1.
 */
#include "XBase/XCallStamp.h"

uint32_t XCallStamp::m_dwLast = 0;

uint32_t XCallStamp::Next() { return ++m_dwLast; }

int XCallStamp::Mark(uint32_t& stamp) {
    stamp = Next();
    return 1;
}
