#pragma once
// The rows of the three texture tables, read field by field at their offsets
// (the rows are packed without padding and may sit at any address).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace XTexRows {

template <class T>
T Field(const void* row, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const char*>(row) + offset, sizeof value);
    return value;
}

}  // namespace XTexRows

// A row of Texture.xls: one picture.
struct XTextureT {
    static constexpr int kSize = 9;
    explicit XTextureT(const void* row)
        : m_dwName(XTexRows::Field<uint32_t>(row, 0)),
          m_wWidth(XTexRows::Field<uint16_t>(row, 4)),
          m_wHeight(XTexRows::Field<uint16_t>(row, 6)),
          m_byScale(XTexRows::Field<uint8_t>(row, 8)) {}
    uint32_t m_dwName;  // string handle of the file name
    uint16_t m_wWidth;
    uint16_t m_wHeight;
    uint8_t m_byScale;  // 0 and 1 full size, 2 half, 3 and up a percentage
};

// A row of TexCut.xls: one piece of a cut picture on one of its sheets.
struct XTexCutT {
    static constexpr int kSize = 16;
    explicit XTexCutT(const void* row)
        : m_wSheet(XTexRows::Field<uint16_t>(row, 0)),
          m_wX(XTexRows::Field<uint16_t>(row, 2)),
          m_wY(XTexRows::Field<uint16_t>(row, 4)),
          m_wTex(XTexRows::Field<uint16_t>(row, 6)),
          m_sOffX(XTexRows::Field<int16_t>(row, 8)),
          m_sOffY(XTexRows::Field<int16_t>(row, 10)),
          m_wW(XTexRows::Field<uint16_t>(row, 12)),
          m_wH(XTexRows::Field<uint16_t>(row, 14)) {}
    uint16_t m_wSheet, m_wX, m_wY;  // the sheet and the piece's place on it
    uint16_t m_wTex;                // the picture it belongs to
    int16_t m_sOffX, m_sOffY;       // the piece's place in the picture
    uint16_t m_wW, m_wH;
};

// A row of TexAni.xls, parallel to Texture.xls: a frame of a palettised file.
struct XTexAniT {
    static constexpr int kSize = 4;
    explicit XTexAniT(const void* row)
        : m_wFile(XTexRows::Field<uint16_t>(row, 0)), m_wFrame(XTexRows::Field<uint16_t>(row, 2)) {}
    uint16_t m_wFile;
    uint16_t m_wFrame;
};
