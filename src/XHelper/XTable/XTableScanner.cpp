/*
 * Matches ASCII markers against the units of a table's text; the row, type and line searches all
 * rest on StartsWith. The bodies live here, so both widths are instantiated at the end for other
 * files to link against.
 */
#include "XHelper/XTable/XTableScanner.h"

#include "XHelper/XTable/tagXTableInfoCol.h"

template <int W>
bool XTableScanner<W>::StartsWith(size_t at, size_t to, const char* ascii) const {
    for (; *ascii; ++ascii, ++at)
        if (at >= to || Unit(at) != unsigned(static_cast<unsigned char>(*ascii))) return false;
    return true;
}

template <int W>
size_t XTableScanner<W>::FindRow(const char* marker) const {
    size_t found = NOT_FOUND;
    ForEachLine([&](int, size_t from, size_t) {
        if (StartsWith(from, m_nLen, marker)) found = from;
        return found == NOT_FOUND;
    });
    return found;
}

template <int W>
uint8_t XTableScanner<W>::MatchType(size_t at, size_t to) const {
    // Only a prefix is compared: "WORDX" gives 5, while "word" matches nothing and gives 8.
    uint8_t type = 0;
    while (type < XTABLE_COL_TYPES && !StartsWith(at, to, tagXTableInfoCol::TypeName(type))) ++type;
    return type;
}

template <int W>
bool XTableScanner<W>::IsOtherKnownLine(size_t from, size_t to) const {
    return StartsWith(from, to, "#") || StartsWith(from, to, "DTD") || StartsWith(from, to, "NAM") ||
           StartsWith(from, to, "RAN");
}

template class XTableScanner<1>;
template class XTableScanner<2>;
