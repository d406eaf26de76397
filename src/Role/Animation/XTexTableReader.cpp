/*
 * Builds the XDrawTex objects from the texture table, then walks the cut table once to give cut
 * textures their piece rows and distinct sheets. The textures must come first, because closing a
 * group looks its texture up in m_oapTex. Neighbouring rows of one texture collect in an
 * XCutGroup, which is stored when the texture number changes or the table ends. Array bytes are
 * counted in both m_dwExtra and XMemLog::m_dwNew, so that the texture's destructor can subtract
 * them.
 */
#include "Role/Animation/XTexTableReader.h"

#include <cstring>
#include <vector>

#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XTexRows.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"

namespace {

const uint32_t kMaxCutRows = 0xFFFF;  // the cut-row count is 16-bit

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

    // The row is kept even when its sheet is refused for exceeding kMaxSheets; XDrawTex finds no
    // slot for such a sheet when it queues the pieces and skips them.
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
    // Taken before the counts are zeroed, since they are the only record of the array sizes. A
    // texture without a layout gives 0 bytes and passes through unchanged.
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
        // Cut down before the copy so that the 16-bit count cannot wrap: 65536 rows would be
        // stored as 0, and OnLoad would treat the texture as uncut.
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
    // Three pieces on two sheets add 3 * 4 + 2 * 2 = 16 bytes, the same sum FreeLayout later takes
    // off.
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
        const void* data = table.GetRowData(n, XTextureT::kSize);
        // The table is filled once: a second start keeps the textures in use.
        if (!data || XDrawTex::m_oapTex[n]) continue;
        const XTextureT row(data);
        // The clamp above keeps n at 65535 or less, so the narrowing loses nothing.
        XDrawTex::m_oapTex[n] = new XDrawTex(uint16_t(n), row.m_wWidth, row.m_wHeight);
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
            const void* data = cuts.GetRowData(r, XTexCutT::kSize);
            if (!data) {
                XDirector::DebugLog("[ERROR]Tex cut %d is not exist!", int(r));
                return;
            }
            const XTexCutT cut(data);
            const uint16_t tex = cut.m_wTex;
            if (r == 0) group.Start(tex);
            // With texture numbers 5, 5, 7, row 2 closes the group of rows 0 and 1 and opens one
            // for texture 7.
            if (tex != group.m_wTex) {
                if (!CloseGroup(group)) return;
                group.Start(tex);
            }
            group.Add(r, cut.m_wSheet);
        }
        // No later row changes the number for the last group, so it is stored here.
        CloseGroup(group);
    } catch (...) {
        X_LOG_CATCH();
    }
}
