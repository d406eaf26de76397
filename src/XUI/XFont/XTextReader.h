#pragma once
// Reads a NUL-terminated UTF-16 text character by character, through a byte
// pointer that need not be aligned, up to a limit of code units. A character is
// one code unit, or in the Thai form a Thai base character with up to two
// directly following combining marks. Any unit is taken as it comes: lone
// surrogates, stray marks and 0xFFFF are characters of their own.
#include <cstddef>
#include <cstdint>

#include "XUI/XFont/XRenderString.h"

class XTextReader {
public:
    // A render string's length is 16-bit: longer texts are cut here.
    static constexpr uint32_t UNIT_MAX = 0xFFFF;

    XTextReader(const char* text, uint32_t maxUnits, bool thai);
    // The next character; false at the zero unit or the limit.
    bool Next(XThaiChar& item);
    // Code units read so far.
    uint32_t Units() const { return m_dwPos; }
    // True when the limit stopped a text that goes on.
    bool Cut() const;

    static uint16_t UnitAt(const char* text, size_t index);

private:
    uint16_t Peek() const;

    const char* m_pText;
    uint32_t m_dwLimit;
    uint32_t m_dwPos = 0;
    bool m_bThai;
};
