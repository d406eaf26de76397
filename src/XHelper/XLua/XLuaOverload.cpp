/*
 * Tries signatures in array order; the first result other than kRefused wins, so where two accept
 * the same arguments the earlier one runs.
 */
#include "XHelper/XLua/XLuaOverload.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"

int XLuaOverload::Call(lua_State* L, const char* name, const Signature* signatures, int count) {
    tolua_Error stError = {};
    try {
        for (int i = 0; i < count; ++i) {
            const int nResults = signatures[i](L, &stError);
            if (nResults != kRefused) return nResults;
        }
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
    return XLuaArgs::Fail(L, name, stError);
}
