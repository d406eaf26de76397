// The cut grouping on arbitrary TexCut rows: every 17 bytes are a gap byte
// (0xFF leaves one row id out) and a 16-byte row, whose texture names one of
// 512 ids of which the first 256 exist. Every texture's layout is checked
// against its rows, then the table is emptied with all its counted memory back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexTableReader.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTable.h"

namespace {

using xfuzz::Require;

const size_t kRecord = 17;
const uint16_t kTextures = 256;
const uint16_t kTexMask = 0x1FF;

uint16_t U16(const uint8_t* p) {
    uint16_t value = 0;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::string CutText(const uint8_t* data, size_t size) {
    std::string text =
        "DTD\tWORD\tWORD\tWORD\tWORD\tSHORT\tSHORT\tWORD\tWORD\r\nNAM\ta\tb\tc\td\te\tf\tg\th\r\n"
        "RAN\t[0,65535]\t[0,65535]\t[0,65535]\t[0,65535]\t[-32768,32767]\t[-32768,32767]\t[0,65535]\t[0,65535]\r\n";
    uint32_t id = 0;
    for (size_t at = 0; at + kRecord <= size; at += kRecord) {
        if (data[at] == 0xFF) ++id;
        const uint8_t* row = data + at + 1;
        text += std::to_string(id++);
        for (int cell = 0; cell < 8; ++cell) {
            uint16_t value = U16(row + 2 * cell);
            if (cell == 3) value &= kTexMask;
            text += "\t" + std::to_string(cell == 4 || cell == 5 ? int(int16_t(value)) : int(value));
        }
        text += "\r\n";
    }
    return text;
}

void Check(const XTable& cuts) {
    for (uint16_t n = 0; n < kTextures; ++n) {
        const XDrawTex& tex = *XDrawTex::m_oapTex[n];
        Require(tex.m_bySheetCount <= XDrawTex::kMaxSheets);
        Require(tex.m_dwExtra == tex.m_wCutRowCount * sizeof(uint32_t) + tex.m_bySheetCount * sizeof(uint16_t));
        for (uint16_t i = 0; i < tex.m_wCutRowCount; ++i) {
            const auto* row = static_cast<const uint8_t*>(cuts.GetRowData(tex.m_pdwCutRows[i], 16));
            Require(row && U16(row + 6) == n);
            Require(i == 0 || tex.m_pdwCutRows[i] == tex.m_pdwCutRows[i - 1] + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > (1u << 16)) return 0;
    std::string text = CutText(data, size);
    const uint32_t before = XMemLog::m_dwNew;
    for (uint16_t n = 0; n < kTextures; ++n) XDrawTex::m_oapTex[n] = new XDrawTex(n, 8, 8);
    {
        XTable cuts;
        cuts.LoadTableFromMemory(&text[0], text.size());
        XTexTableReader::GroupCuts(cuts);
        Check(cuts);
    }
    XDrawTex::ClearTable();
    Require(XMemLog::m_dwNew == before);
    return 0;
}
