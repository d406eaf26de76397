/*
 * Keeps two tables indexed by message id, one for each direction, with a range check before each
 * access by id. Ids 0 to 4095 are counted, 4096 and above are ignored, and a count wraps to 0
 * after 4294967295.
 */
#include "XNet/XNetCounter.h"

#include <algorithm>
#include <iterator>

uint32_t XNetCounter::m_adwSent[kIds] = {};
uint32_t XNetCounter::m_adwReceived[kIds] = {};

void XNetCounter::CountSent(uint16_t id) {
    if (id < kIds) ++m_adwSent[id];
}

void XNetCounter::CountReceived(uint16_t id) {
    if (id < kIds) ++m_adwReceived[id];
}

uint32_t XNetCounter::GetSent(uint16_t id) { return id < kIds ? m_adwSent[id] : 0; }

uint32_t XNetCounter::GetReceived(uint16_t id) { return id < kIds ? m_adwReceived[id] : 0; }

void XNetCounter::Reset() {
    std::fill(std::begin(m_adwSent), std::end(m_adwSent), 0);
    std::fill(std::begin(m_adwReceived), std::end(m_adwReceived), 0);
}
