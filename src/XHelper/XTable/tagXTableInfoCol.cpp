/*
 * Looks up type names by code, in enum order, with an empty one past the last.
 */
#include "XHelper/XTable/tagXTableInfoCol.h"

namespace {

const char* const s_aszName[XTABLE_COL_TYPES] = {"#", "STRING", "CHAR", "BYTE", "SHORT", "WORD", "LONG", "DWORD"};

}  // namespace

const char* tagXTableInfoCol::TypeName(uint8_t type) { return type < XTABLE_COL_TYPES ? s_aszName[type] : ""; }
