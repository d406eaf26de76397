#include "Game/LuaMyAlloc.h"

#include <cstdint>

#include "XBase/XMemLog.h"

lua_Alloc _pfnLuaAlloc = nullptr;

namespace {

void Uncount(size_t size) {
    const uint32_t dwSize = static_cast<uint32_t>(size);
    if (XMemLog::m_dwLua >= dwSize) XMemLog::m_dwLua -= dwSize;
}

}  // namespace

void* lua_MyAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
    // Lua 5.1 passes osize 0 with a null block, so only a real block is taken off.
    if (ptr) Uncount(osize);
    XMemLog::m_dwLua += static_cast<uint32_t>(nsize);
    void* pResult = _pfnLuaAlloc ? _pfnLuaAlloc(ud, ptr, osize, nsize) : nullptr;
    // A refused growth leaves the old block as it was.
    if (!pResult && nsize > 0) {
        Uncount(nsize);
        if (ptr) XMemLog::m_dwLua += static_cast<uint32_t>(osize);
    }
    return pResult;
}

void lua_MyAllocInstall(lua_State* L) {
    if (!L) return;
    void* pUd = nullptr;
    const lua_Alloc pfnOwn = lua_getallocf(L, &pUd);
    // Installed already: the saved allocator stays, or the counter would call itself.
    if (pfnOwn != lua_MyAlloc) _pfnLuaAlloc = pfnOwn;
    lua_setallocf(L, lua_MyAlloc, nullptr);
    lua_checkstack(L, 4096);
}
