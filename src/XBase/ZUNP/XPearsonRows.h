#pragma once
// The Pearson permutation spread into one row per character: row c holds
// P[h xor c] for every h, so that a hash step is a single load and the xor
// leaves the chain of dependent loads. 64 KB in all; a hash touches only the
// rows of the characters it meets.
#include <cstdint>

#include "XBase/ZUNP/XPearson.h"

namespace ZUNP {

typedef uint8_t XPearsonRow[256];

// Built from g_adwPearson on first use.
inline const XPearsonRow* PearsonRows() {
    static const struct XRows {
        XPearsonRow m_aRow[256];
        XRows() {
            for (uint32_t c = 0; c < 256; ++c)
                for (uint32_t h = 0; h < 256; ++h) m_aRow[c][h] = uint8_t(g_adwPearson[h ^ c]);
        }
    } s_stRows;
    return s_stRows.m_aRow;
}

}  // namespace ZUNP
