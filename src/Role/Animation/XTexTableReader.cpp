#include "Role/Animation/XTexTableReader.h"

#include <cstring>
#include <vector>

#include "Role/Animation/XDrawTex.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"

namespace {

// Texture.xls: name handle, width, height, scale code.
const int kTexRowSize = 9;
const size_t kTexWidthAt = 4;
const size_t kTexHeightAt = 6;

// TexCut.xls: sheet, x, y, texture, offset x, offset y, width, height.
const int kCutRowSize = 16;
const size_t kCutSheetAt = 0;
const size_t kCutTexAt = 6;

const uint32_t kMaxCutRows = 0xFFFF;  // the cut-row count is 16-bit

uint16_t U16At(const unsigned char* row, size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, row + at, sizeof value);
    return value;
}

// The rows of one texture standing together in TexCut.xls.
struct XCutGroup {
    uint16_t m_wTex = 0;
    std::vector<uint32_t> m_adwRows;
    std::vector<uint16_t> m_awSheets;

    void Start(uint16_t tex) {
        m_wTex = tex;
        m_adwRows.clear();
        m_awSheets.clear();
    }

    void Add(uint32_t row, uint16_t sheet) {
        m_adwRows.push_back(row);
        for (uint16_t known : m_awSheets)
            if (known == sheet) return;
        if (m_awSheets.size() < XDrawTex::kMaxSheets)
            m_awSheets.push_back(sheet);
        else
            XDirector::DebugLog("[ERROR]Tex cut num must be less than %d!", int(XDrawTex::kMaxSheets));
    }
};

// An earlier run of the same texture gives way to this one.
void FreeLayout(XDrawTex& tex) {
    const uint32_t bytes = uint32_t(tex.m_wCutRowCount * sizeof(uint32_t) + tex.m_bySheetCount * sizeof(uint16_t));
    delete[] tex.m_pdwCutRows;
    delete[] tex.m_pwSheets;
    tex.m_pdwCutRows = nullptr;
    tex.m_pwSheets = nullptr;
    tex.m_wCutRowCount = 0;
    tex.m_bySheetCount = 0;
    tex.m_dwExtra -= bytes;
    XMemLog::m_dwNew -= bytes;
}

// False when the texture does not exist: the walk ends.
bool CloseGroup(XCutGroup& group) {
    XDrawTex* tex = XDrawTex::m_oapTex[group.m_wTex];
    if (!tex) {
        XDirector::DebugLog("[ERROR]Tex %d is not exist!", int(group.m_wTex));
        return false;
    }
    if (group.m_adwRows.size() > kMaxCutRows) {
        XDirector::DebugLog("[ERROR]Tex %d has %u cut rows, more than %u!", int(group.m_wTex),
                            unsigned(group.m_adwRows.size()), kMaxCutRows);
        group.m_adwRows.resize(kMaxCutRows);
    }
    FreeLayout(*tex);
    const size_t rows = group.m_adwRows.size(), sheets = group.m_awSheets.size();
    tex->m_pdwCutRows = new uint32_t[rows];
    tex->m_pwSheets = new uint16_t[sheets];
    std::memcpy(tex->m_pdwCutRows, group.m_adwRows.data(), rows * sizeof(uint32_t));
    std::memcpy(tex->m_pwSheets, group.m_awSheets.data(), sheets * sizeof(uint16_t));
    tex->m_wCutRowCount = uint16_t(rows);
    tex->m_bySheetCount = uint8_t(sheets);
    const uint32_t bytes = uint32_t(rows * sizeof(uint32_t) + sheets * sizeof(uint16_t));
    tex->m_dwExtra += bytes;
    XMemLog::m_dwNew += bytes;
    return true;
}

void MakeTextures(const XTable& table) {
    uint32_t count = table.GetRowCount();
    if (count > XDrawTex::kTables) {
        XDirector::DebugLog("[ERROR]XDrawTex::Initialize sprite num %u is more than %u!", count, XDrawTex::kTables);
        count = XDrawTex::kTables;
    }
    for (uint32_t n = 0; n < count; ++n) {
        const auto* row = static_cast<const unsigned char*>(table.GetRowData(n, kTexRowSize));
        // The table is filled once: a second start keeps the textures in use.
        if (!row || XDrawTex::m_oapTex[n]) continue;
        XDrawTex::m_oapTex[n] = new XDrawTex(uint16_t(n), U16At(row, kTexWidthAt), U16At(row, kTexHeightAt));
    }
}

}  // namespace

void XTexTableReader::Read() {
    try {
        const XTable& textures = XTableFile::stTblXSpr;
        if (textures.GetRowCount() == 0) {
            XDirector::DebugLog("[Warning]XDrawTex::Initialize sprite num is 0!");
            return;
        }
        MakeTextures(textures);
        GroupCuts(XTableFile::stTblXSprCut);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTexTableReader::GroupCuts(const XTable& cuts) {
    try {
        const uint32_t count = cuts.GetRowCount();
        if (count == 0) {
            XDirector::DebugLog("[Warning]XDrawTex::Initialize sprite cut num is 0!");
            return;
        }
        XCutGroup group;
        for (uint32_t r = 0; r < count; ++r) {
            const auto* row = static_cast<const unsigned char*>(cuts.GetRowData(r, kCutRowSize));
            if (!row) {
                XDirector::DebugLog("[ERROR]Tex cut %d is not exist!", int(r));
                return;
            }
            const uint16_t tex = U16At(row, kCutTexAt);
            if (r == 0) group.Start(tex);
            if (tex != group.m_wTex) {
                if (!CloseGroup(group)) return;
                group.Start(tex);
            }
            group.Add(r, U16At(row, kCutSheetAt));
        }
        CloseGroup(group);
    } catch (...) {
        X_LOG_CATCH();
    }
}
