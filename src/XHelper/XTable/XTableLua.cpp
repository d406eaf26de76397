/*
 * Lets Lua scripts read the data tables by name. Both script functions check their arguments
 * through FindArgTable, which looks the name up in XTableFile::hshTable; XTableData then has
 * XTable::GetRowData build the row on the Lua stack. Tables must be loaded before a script asks
 * for them, and tolua_XTable_open must have run on that state.
 */
#include "XHelper/XTable/XTableLua.h"

#include <cstring>
#include <lua.hpp>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XNumCast.h"
#include "XBase/ZUNP/XWideUnit.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"

namespace {

// The registered table named by argument 1; null after the not-found line. A
// name with a NUL inside names no table.
XTable* FindNamedTable(lua_State* L, const char* function) {
    size_t len = 0;
    const char* name = lua_tolstring(L, 1, &len);
    // Find sees only the text before a NUL: "Map\0x" has length 5 but strlen 3, and would
    // otherwise pass as "Map".
    auto* node = std::strlen(name) == len ? XTableFile::hshTable.Find(name) : nullptr;
    if (node && node->m_pValue) return node->m_pValue;
    XDebugLog::Log("[Error]%s Table '%s' is not found!", function, name);
    return nullptr;
}

// The table of a call with argc arguments, the first its name; null after the
// reason and the function's error line. `function` is the name the lines give.
XTable* FindArgTable(lua_State* L, int argc, const char* function) {
    // The type test is strict: a number is refused as a name, though Lua could convert it.
    XTable* table = nullptr;
    if (lua_gettop(L) != argc)
        XDebugLog::Log("[Error]%s param num must be %d!", function, argc);
    else if (lua_type(L, 1) != LUA_TSTRING)
        XDebugLog::Log("[Error]%s param 1 must be string!", function);
    else
        table = FindNamedTable(L, function);
    if (!table) XDebugLog::Log("[Error]%s Error", function);
    return table;
}

}  // namespace

// Returns 1 with the row table on top of the stack, 0 with nothing pushed, or -1 for a null state.
int XTable::GetRowData(unsigned long row, lua_State* L) const {
    if (!L) return -1;
    if (!IsRowValid(row) || !lua_checkstack(L, 3)) return 0;
    lua_createtable(L, 0, m_wColCount);
    for (unsigned short col = 0; col < m_wColCount; ++col) {
        const tagXTableInfoCol& info = m_pstColInfo[col];
        if (!info.m_szName) continue;
        if (info.m_byType != XTABLE_COL_STRING) {
            // The same 32 bits FFFFFFFF are -1 in a signed column and 4294967295 in an unsigned
            // one.
            if (tagXTableInfoCol::IsSigned(info.m_byType))
                lua_pushinteger(L, lua_Integer(GetSignedNumber(row, col)));
            else
                lua_pushinteger(L, lua_Integer(GetUnsignedNumber(row, col)));
        } else if (const uint16_t* wide = GetWideStringByHandle(info.GetHandle(m_ppRowData[row]))) {
            // The length is in bytes and includes the closing zero unit: 3 units give 2 * (3 + 1)
            // = 8. lua_pushstring would stop at the first zero byte.
            lua_pushlstring(L, reinterpret_cast<const char*>(wide), 2 * (ZUNP::WideLen(wide, MAX_STRING_UNITS) + 1));
        } else if (const char* text = GetStringByHandle(info.GetHandle(m_ppRowData[row]))) {
            lua_pushstring(L, text);
        } else {
            // Nothing was pushed, so lua_setfield must be skipped; the key stays nil.
            continue;
        }
        lua_setfield(L, -2, info.m_szName);
    }
    return 1;
}

int XTableData(lua_State* L) {
    try {
        XTable* table = FindArgTable(L, 2, "XTableData");
        if (!table) return 0;
        int row = XNumCast<int>(lua_tonumber(L, 2));
        // The sign is tested before the cast, which would turn -1 into a huge row number.
        if (row >= 0 && table->GetRowData(static_cast<unsigned long>(row), L) == 1) return 1;
        XDebugLog::Log("[Error]XTableData Table '%s' row %d read error!", lua_tostring(L, 1), row);
        XDebugLog::Log("[Error]XTableData Error");
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XTableMaxRowID(lua_State* L) {
    try {
        XTable* table = FindArgTable(L, 1, "XTableNum");
        if (!table) return 0;
        // One past the largest id, not a row count: ids 3 and 10 give 11.
        lua_pushinteger(L, static_cast<lua_Integer>(table->GetMaxRowID()));
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int tolua_XTable_open(lua_State* L) {
    if (!L) return 0;
    lua_register(L, "XTable", XTableData);
    lua_register(L, "XMaxRowID", XTableMaxRowID);
    return 1;
}
