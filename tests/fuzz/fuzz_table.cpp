// Feeds arbitrary bytes to the data-table loader from a buffer of exactly their
// size, then reads every row of a table that loads through each getter and as a
// Lua table, and checks that clearing gives back all the counted memory.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTable.h"

namespace {

using xfuzz::Require;

void ReadRow(const XTable& table, unsigned long row, lua_State* L) {
    Require(table.GetRowData(row, int(table.GetRowSize())) != nullptr);
    for (unsigned short col = 0; col < table.GetColCount(); ++col) {
        const tagXTableInfoCol* info = table.GetColInfo(col);
        Require(info && info->m_dwOffset + tagXTableInfoCol::SizeOf(info->m_byType) <= table.GetRowSize());
        if (info->m_byType == XTABLE_COL_STRING) {
            if (const char* text = table.GetString(row, col)) Require(table.IsUnicode() || std::strlen(text) < 0xFFFF);
        } else if (tagXTableInfoCol::IsSigned(info->m_byType)) {
            table.GetSignedNumber(row, col);
        } else {
            table.GetUnsignedNumber(row, col);
        }
    }
    Require(table.GetRowData(row, L) == 1);
    lua_settop(L, 0);
}

void Check(const XTable& table, lua_State* L) {
    Require(table.GetRowCount() >= 1 && table.GetRowCount() <= table.GetMaxRowID());
    Require(table.GetMaxRowID() <= XTable::ROW_ID_LIMIT && table.GetColCount() >= 1);
    uint32_t rows = 0;
    // Sparse tables can be huge: look at the first ids only.
    for (uint32_t id = 0; id < table.GetMaxRowID() && id < 4096; ++id) {
        if (!table.IsRowValid(id)) continue;
        ++rows;
        ReadRow(table, id, L);
    }
    Require(table.IsRowValid(table.GetMaxRowID() - 1));
    Require(rows <= table.GetRowCount());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static lua_State* L = luaL_newstate();
    if (size > (1u << 20)) return 0;

    std::unique_ptr<char[]> text(new char[size]);
    if (size) std::memcpy(text.get(), data, size);
    const uint32_t tableBytes = XMemLog::m_dwTable, stringBytes = XMemLog::m_dwStrBuf;
    {
        XTable table;
        const uint32_t emptyTableBytes = XMemLog::m_dwTable;
        if (table.LoadTableFromMemory(text.get(), size)) Check(table, L);
        table.Clear();
        Require(XMemLog::m_dwTable == emptyTableBytes && XMemLog::m_dwStrBuf == stringBytes);
    }
    Require(XMemLog::m_dwTable == tableBytes);
    return 0;
}
