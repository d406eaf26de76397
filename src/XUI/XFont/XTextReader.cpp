/*
 * Steps through the text with one position that Next, Peek and Cut share. Peek gives 0 at the
 * limit as at the text's end, so Next stops the same way for both.
 */
#include "XUI/XFont/XTextReader.h"

#include <algorithm>
#include <cstring>

#include "XBase/XCatch.h"
#include "XUI/XFont/XFontManager.h"

XTextReader::XTextReader(const char* text, uint32_t maxUnits, bool thai)
    : m_pText(text), m_dwLimit(std::min(maxUnits, UNIT_MAX)), m_bThai(thai) {}

uint16_t XTextReader::UnitAt(const char* text, size_t index) {
    uint16_t unit = 0;
    std::memcpy(&unit, text + 2 * index, 2);
    return unit;
}

uint16_t XTextReader::Peek() const { return m_dwPos < m_dwLimit ? UnitAt(m_pText, m_dwPos) : 0; }

bool XTextReader::Cut() const {
    try {
        // A smaller limit chosen by the caller does not count as a cut, and the unit beyond it is
        // not read.
        return m_dwPos == m_dwLimit && m_dwLimit == UNIT_MAX && UnitAt(m_pText, m_dwPos) != 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XTextReader::Next(XThaiChar& item) {
    try {
        item = XThaiChar{0, 0, 0, 0, Peek()};
        if (item.m_wCode == 0) return false;
        ++m_dwPos;
        const int base = m_bThai ? XFontManager::CheckIsCommonCharThai(item.m_wCode) : -1;
        if (base <= 0) return true;
        item = XThaiChar{uint8_t(base), 0, 0, 1, 0};
        for (uint8_t* mark : {&item.m_byMark1, &item.m_byMark2}) {
            const int index = XFontManager::CheckIsSpecialCharThai(Peek());
            // The first unit that is no mark stays unread for the next call; unfilled marks remain
            // 0.
            if (index <= 0) break;
            *mark = uint8_t(index);
            ++m_dwPos;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
