#pragma once
// The data tables' functions for scripts, on the plain Lua C API:
//   XTable(name, row)  the row as a Lua table keyed by column name
//   XMaxRowID(name)    the bound below which the table's row ids lie
// Both find the table by name in XTableFile::hshTable. A bad call is logged and
// returns nothing; neither raises a Lua error.
struct lua_State;

int XTableData(lua_State* L);
int XTableMaxRowID(lua_State* L);
// Registers both as the globals "XTable" and "XMaxRowID"; 1, or 0 for a null state.
int tolua_XTable_open(lua_State* L);
