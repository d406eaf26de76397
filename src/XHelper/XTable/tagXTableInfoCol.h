#pragma once
// The description of one column of a data table (a column that the reader does
// not skip) and the reading and writing of its field inside a packed row.
#include <cstdint>

// Column type codes, in the order in which a type cell is matched against
// their names ("#" first, "DWORD" last).
enum XTableColType : uint8_t {
    XTABLE_COL_SKIP = 0,    // "#": the reader skips the cell, the row has no field
    XTABLE_COL_STRING = 1,  // 4-byte string handle, see XTable::GetStringByHandle
    XTABLE_COL_CHAR = 2,    // 1 byte, signed
    XTABLE_COL_BYTE = 3,    // 1 byte, unsigned
    XTABLE_COL_SHORT = 4,   // 2 bytes, signed
    XTABLE_COL_WORD = 5,    // 2 bytes, unsigned
    XTABLE_COL_LONG = 6,    // 4 bytes, signed
    XTABLE_COL_DWORD = 7,   // 4 bytes, unsigned
    XTABLE_COL_TYPES = 8
};

// Fields are little-endian whatever the host's order, and may sit at any
// offset; the accessors are inline because the loader calls them per cell.
struct tagXTableInfoCol {
    // What GetNumber gives for a string column; the number getters treat it as
    // a failure, so a stored 0xF0000000 cannot be read through them.
    static constexpr uint32_t NOT_A_NUMBER = 0xF0000000u;

    uint8_t m_byType;     // XTableColType, never XTABLE_COL_SKIP
    char* m_szName;       // own GBK copy of the name row's cell, null when that cell is missing
    uint32_t m_dwMin;     // from the range row, compared by the type's signedness
    uint32_t m_dwMax;
    uint32_t m_dwOffset;  // of the field in the packed row

    // The field of a row: "CHAR" as its byte 0 to 255, "SHORT" sign-extended,
    // "BYTE" and "WORD" zero-extended, 32-bit types as stored.
    uint32_t GetNumber(const char* row) const {
        if (m_byType == XTABLE_COL_STRING || m_byType >= XTABLE_COL_TYPES) return NOT_A_NUMBER;
        const uint32_t value = ReadField(row + m_dwOffset, SizeOf(m_byType));
        return m_byType == XTABLE_COL_SHORT ? uint32_t(int32_t(int16_t(uint16_t(value)))) : value;
    }
    // The string handle of a "STRING" field.
    uint32_t GetHandle(const char* row) const { return ReadField(row + m_dwOffset, 4); }
    // Stores the low 1, 2 or 4 bytes of value, by the type's size.
    void Write(char* row, uint32_t value) const {
        char* field = row + m_dwOffset;
        // One case per size, so that the byte stores merge into one.
        switch (SizeOf(m_byType)) {
            case 4:
                field[3] = char(value >> 24);
                field[2] = char(value >> 16);
                [[fallthrough]];
            case 2:
                field[1] = char(value >> 8);
                [[fallthrough]];
            case 1:
                field[0] = char(value);
                break;
            default:
                break;
        }
    }
    // Whether value lies within [min, max], compared by the type's signedness.
    bool InRange(uint32_t value) const {
        if (IsSigned(m_byType)) return int32_t(value) >= int32_t(m_dwMin) && int32_t(value) <= int32_t(m_dwMax);
        return value >= m_dwMin && value <= m_dwMax;
    }

    // A type's name in the type row.
    static const char* TypeName(uint8_t type);
    // The bytes of a type's field (0 for "#").
    static uint8_t SizeOf(uint8_t type) { return type < XTABLE_COL_TYPES ? s_abySize[type] : 0; }
    static bool IsSigned(uint8_t type) {
        return type == XTABLE_COL_CHAR || type == XTABLE_COL_SHORT || type == XTABLE_COL_LONG;
    }

private:
    static constexpr uint8_t s_abySize[XTABLE_COL_TYPES] = {0, 4, 1, 1, 2, 2, 4, 4};

    static uint32_t ReadField(const char* field, uint8_t size) {
        uint32_t value = 0;
        for (uint8_t i = 0; i < size; ++i) value |= uint32_t(static_cast<unsigned char>(field[i])) << (8 * i);
        return value;
    }
};
