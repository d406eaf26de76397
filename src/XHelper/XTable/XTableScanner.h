#pragma once
// A bounded run of a data table's text, counted in code units: bytes of an
// 8-bit table (W = 1), little-endian 16-bit units of a wide table (W = 2), and
// the searches the parser makes in it: lines ended by CR LF, cells split by
// runs of TABs, row ids and decimal numbers. Nothing reads beyond the length.
// The units need no alignment: they are read byte-wise.
#include <cstddef>
#include <cstdint>
#include <cstring>

template <int W>
class XTableScanner {
public:
    static constexpr size_t NOT_FOUND = size_t(-1);

    XTableScanner(const unsigned char* text, size_t len) : m_pbyText(text), m_nLen(len) {}

    size_t Length() const { return m_nLen; }
    // The address of unit i.
    const unsigned char* At(size_t i) const { return m_pbyText + W * i; }
    unsigned Unit(size_t i) const {
        if constexpr (W == 1) {
            return m_pbyText[i];
        } else {
            return unsigned(m_pbyText[2 * i]) | unsigned(m_pbyText[2 * i + 1]) << 8;
        }
    }
    // The units from `from` to the end, and those of [from, to).
    XTableScanner Tail(size_t from) const { return {At(from), m_nLen - from}; }
    XTableScanner Slice(size_t from, size_t to) const { return {At(from), to - from}; }

    // First index in [from, to) holding unit, else to; for the short runs of a cell.
    size_t Find(size_t from, size_t to, unsigned unit) const {
        while (from < to && Unit(from) != unit) ++from;
        return from;
    }
    // The same for long runs (a line, the whole text).
    size_t FindFar(size_t from, size_t to, unsigned unit) const {
        if constexpr (W == 1) {
            if (from >= to) return to;
            const void* hit = std::memchr(m_pbyText + from, int(unit), to - from);
            return hit ? size_t(static_cast<const unsigned char*>(hit) - m_pbyText) : to;
        } else {
            return Find(from, to, unit);
        }
    }
    size_t SkipTabs(size_t from, size_t to) const {
        while (from < to && Unit(from) == '\t') ++from;
        return from;
    }
    // Index of the CR of the first CR LF at or after from, else the end.
    size_t LineEnd(size_t from) const {
        for (;;) {
            const size_t cr = FindFar(from, m_nLen, '\r');
            if (cr + 1 >= m_nLen) return m_nLen;
            if (Unit(cr + 1) == '\n') return cr;
            from = cr + 1;
        }
    }

    // Calls visit(line, from, end) for every line in order (lines numbered from
    // 0; end is where its CR LF or the text ends); false as soon as visit is.
    template <typename Visit>
    bool ForEachLine(Visit visit) const {
        int line = 0;
        for (size_t at = 0; at < m_nLen; ++line) {
            const size_t end = LineEnd(at);
            if (!visit(line, at, end)) return false;
            at = end + 2;  // past the CR LF, or past the text when it ended the line
        }
        return true;
    }
    // Calls visit(cell, from) for every cell of [from, to) in order (cells
    // numbered from 0; a run of TABs is one separator). visit returns where its
    // cell ends (its TAB or to), or NOT_FOUND to stop; false when it stopped.
    template <typename Visit>
    bool ForEachCell(size_t from, size_t to, Visit visit) const {
        unsigned cell = 0;
        for (size_t at = SkipTabs(from, to); at < to;) {
            const size_t end = visit(cell++, at);
            if (end == NOT_FOUND) return false;
            at = SkipTabs(end, to);
        }
        return true;
    }

    bool StartsWith(size_t at, size_t to, const char* ascii) const;
    // Start of the first line that begins with marker, else NOT_FOUND.
    size_t FindRow(const char* marker) const;
    // The type code whose name the cell at `at` starts with, else XTABLE_COL_TYPES.
    uint8_t MatchType(size_t at, size_t to) const;
    // A comment, type, name or range line.
    bool IsOtherKnownLine(size_t from, size_t to) const;

    // The decimal number at from, saturated far outside 32 bits: 8-bit tables
    // skip white space and take a sign as the C library does, wide tables take
    // an optional "-"; then digits up to the first other unit, where stop is set.
    // Always inline: it runs once per number cell, and a call costs as much as
    // the digits of a short cell.
    __attribute__((always_inline)) int64_t ReadNumber(size_t from, size_t to, size_t& stop) const {
        if constexpr (W == 1) {
            while (from < to && IsSpace(Unit(from))) ++from;
        }
        bool negative = false;
        if (from < to && Unit(from) == '-') {
            negative = true;
            ++from;
        } else if (W == 1 && from < to && Unit(from) == '+') {
            ++from;
        }
        int64_t value = 0;
        if constexpr (W == 1 && IS_LITTLE_ENDIAN) {
            // Eight bytes at a time while eight are left; the rest one by one.
            for (unsigned digits = 8; digits == 8 && to - from >= 8; from += digits) {
                uint32_t eight;
                digits = LeadingDigits(m_pbyText + from, eight);
                if (value < NUMBER_SATURATION) value = value * s_anPow10[digits] + eight;
            }
        }
        for (; from < to; ++from) {
            const unsigned digit = Unit(from) - '0';
            if (digit > 9) break;
            if (value < NUMBER_SATURATION) value = value * 10 + digit;
        }
        stop = from;
        return negative ? -value : value;
    }
    // A data row starts with 1 to 8 digits and a TAB, the id below limit; gives
    // the id and the index after that TAB.
    bool ReadRowId(size_t from, size_t to, uint32_t limit, uint32_t& id, size_t& cells) const {
        uint32_t value = 0;
        size_t at = from;
        for (; at < to && at - from < 9; ++at) {
            const unsigned digit = Unit(at) - '0';
            if (digit > 9) break;
            value = value * 10 + digit;
        }
        const size_t digits = at - from;
        if (digits < 1 || digits > 8 || at >= to || Unit(at) != '\t' || value >= limit) return false;
        id = value;
        cells = at + 1;
        return true;
    }

private:
    // Far enough outside 32 bits that a saturated reading is out of every range,
    // and low enough that it can take eight more digits without overflow.
    static constexpr int64_t NUMBER_SATURATION = int64_t(1) << 34;
    static constexpr bool IS_LITTLE_ENDIAN = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    static constexpr int64_t s_anPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

    // The number of decimal digits that the eight bytes at p start with, and
    // their value. One load for all eight: a byte is a digit when it is at
    // least '0' and adding 0x46 leaves it below 0x80; a borrow or carry only
    // reaches the bytes after the first that is not a digit.
    static unsigned LeadingDigits(const unsigned char* p, uint32_t& value) {
        uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        const uint64_t digits = chunk - 0x3030303030303030u;
        const uint64_t others = (digits | (chunk + 0x4646464646464646u)) & 0x8080808080808080u;
        const unsigned count = others ? unsigned(__builtin_ctzll(others)) / 8 : 8;
        if (count == 0) {
            value = 0;
            return 0;
        }
        // The digits to the top bytes, first digit most significant, then
        // pairs, fours and all eight combined by multiplication.
        uint64_t v = digits << (8 * (8 - count));
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
             (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
            32;
        value = uint32_t(v);
        return count;
    }

    // White space as the C library knows it, but for TAB: a TAB ends the cell.
    static bool IsSpace(unsigned c) { return c == ' ' || (c >= '\n' && c <= '\r'); }

    const unsigned char* m_pbyText;
    size_t m_nLen;
};
