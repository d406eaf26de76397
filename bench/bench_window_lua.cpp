// The window's bound methods against the same methods written by hand the
// way a binding generator writes them (each check in turn, the receiver, the
// field), both on the class table of "XBaseWindow", both called 1,000 times
// from one Lua loop: the ratio is what the shared shapes cost per call.
//
// - SetPosX(i): one number in, a field set.
// - GetSize(0, 0): two numbers in, the virtual GetSize, two numbers out.
#include <benchmark/benchmark.h>

#include <lualib.h>
#include <tolua++.h>

#include "XBenchRatio.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XBaseWindowLua.h"

namespace {

// Calls made inside one lua_pcall, so the cost of looking up and entering the loop is spread over
// 1,000 method calls.
constexpr int kCalls = 1000;

int HandSetPosX(lua_State* L) {
    tolua_Error err;
    // Stack slot 1 is the receiver, 2 the number, and slot 3 must be empty, so an extra argument
    // is refused. The first check that fails stops the chain and leaves its details in err for the
    // message.
    if (!tolua_isusertype(L, 1, "XBaseWindow", 0, &err) || !tolua_isnumber(L, 2, 0, &err) || !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'HandSetPosX'.", &err);
        return 0;
    }
    auto* pSelf = static_cast<XBaseWindow*>(tolua_tousertype(L, 1, nullptr));
    // A receiver can pass the type check and still be null, so this test must come before the
    // field is written.
    if (!pSelf) tolua_error(L, "invalid 'self' in function 'HandSetPosX'", nullptr);
    pSelf->m_fX = static_cast<float>(tolua_tonumber(L, 2, 0));
    return 0;
}

int HandGetSize(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "XBaseWindow", 0, &err) || !tolua_isnumber(L, 2, 0, &err) ||
        !tolua_isnumber(L, 3, 0, &err) || !tolua_isnoobj(L, 4, &err)) {
        tolua_error(L, "#ferror in function 'HandGetSize'.", &err);
        return 0;
    }
    auto* pSelf = static_cast<XBaseWindow*>(tolua_tousertype(L, 1, nullptr));
    if (!pSelf) tolua_error(L, "invalid 'self' in function 'HandGetSize'", nullptr);
    // The arguments seed w and h, which GetSize then overwrites with the size; both go back to Lua
    // as the two results.
    float w = static_cast<float>(tolua_tonumber(L, 2, 0));
    float h = static_cast<float>(tolua_tonumber(L, 3, 0));
    pSelf->GetSize(w, h);
    lua_pushnumber(L, w);
    lua_pushnumber(L, h);
    return 2;
}

lua_State* State() {
    // Built once, on the first call, so the benchmarks share one Lua state and one window.
    static lua_State* s_pState = [] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        tolua_XBaseWindow_open(L);
        // The class table stays on the stack while both functions are added: each lua_setfield
        // pops only the function, and -2 is the table beneath it.
        lua_getglobal(L, "XBaseWindow");
        lua_pushcfunction(L, HandSetPosX);
        lua_setfield(L, -2, "HandSetPosX");
        lua_pushcfunction(L, HandGetSize);
        lua_setfield(L, -2, "HandGetSize");
        lua_pop(L, 1);
        // The loops of a pair differ only in the method name, so the loop and lookup work is the
        // same on both sides.
        luaL_dostring(L,
                      "w = XBaseWindow:Create() w:SetSize(64, 32) "
                      "function bound_set(n) for i = 1, n do w:SetPosX(i) end end "
                      "function hand_set(n) for i = 1, n do w:HandSetPosX(i) end end "
                      "function bound_get(n) local a, b for i = 1, n do a, b = w:GetSize(0, 0) end return a end "
                      "function hand_get(n) local a, b for i = 1, n do a, b = w:HandGetSize(0, 0) end return a end");
        return L;
    }();
    return s_pState;
}

void CallLoop(const char* loop) {
    lua_State* L = State();
    lua_getglobal(L, loop);
    lua_pushinteger(L, kCalls);
    lua_pcall(L, 1, 0, 0);
    // A failed call leaves an error message on the stack; clearing it keeps the shared stack from
    // growing between iterations.
    lua_settop(L, 0);
}

void BM_BoundSetPosX(benchmark::State& state) {
    for (auto _ : state) CallLoop("bound_set");
    // Counts method calls rather than loops: 10 iterations are 10,000 items.
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_HandSetPosX(benchmark::State& state) {
    for (auto _ : state) CallLoop("hand_set");
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_BoundGetSize(benchmark::State& state) {
    for (auto _ : state) CallLoop("bound_get");
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_HandGetSize(benchmark::State& state) {
    for (auto _ : state) CallLoop("hand_get");
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(BM_BoundSetPosX);
BENCHMARK(BM_HandSetPosX);
BENCHMARK(BM_BoundGetSize);
BENCHMARK(BM_HandGetSize);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_BoundSetPosX", "BM_HandSetPosX"}, {"BM_BoundGetSize", "BM_HandGetSize"}});
}
