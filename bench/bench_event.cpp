// The event bus and the script timers against plain Lua doing the same calls.
//
// - An event raised from C to 100 Lua handlers (100 distinct functions, each
//   adding its argument to a counter), against one protected call from C into a
//   Lua loop that calls the same 100 functions with the same argument: the
//   ratio is what the bus's list walk, filter checks and protected call cost
//   per raise.
// - XTimerManger::OnFrame with all 32 slots due on every tick, against one
//   protected call of a Lua loop over the same 32 functions. A tick lasts
//   16.7 ms; the goal is under 1% of it (167 us).
#include <benchmark/benchmark.h>

#include <string>

#include "Game/XTimerLua.h"
#include "Game/XTimerManger.h"
#include "XBenchRatio.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XRender/XDirector.h"
#include "engine/script/LuaEngine.h"

namespace {

constexpr int kHandlers = 100;

lua_State* State() {
    static lua_State* s_pState = [] {
        lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
        tolua_XEvent_open(L);
        tolua_XTimer_open(L);
        // Distinct functions, as distinct windows' handlers are.
        luaL_dostring(L,
                      "count = 0 fns = {} "
                      "for i = 1, 100 do fns[i] = function(v) count = count + v + 1 end end "
                      "function loop(n, v) for i = 1, n do fns[i](v) end end");
        return L;
    }();
    return s_pState;
}

// Calls loop(n, 0) as the bus would: one protected call, stack restored.
void CallLoop(lua_State* L, int n) {
    const int top = lua_gettop(L);
    lua_getglobal(L, "loop");
    lua_pushinteger(L, n);
    lua_pushinteger(L, 0);
    lua_pcall(L, 2, 0, 0);
    lua_settop(L, top);
}

void BM_EventRaise100Handlers(benchmark::State& state) {
    lua_State* L = State();
    XEventManger::Clear();
    luaL_dostring(L, "for i = 1, 100 do RegEvent(BUTTON_CLICK, fns[i]) end");
    for (auto _ : state) XEventManger::ExecuteEvent(155, 0, "", 0);
    XEventManger::Clear();
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

void BM_LuaLoop100Functions(benchmark::State& state) {
    lua_State* L = State();
    for (auto _ : state) CallLoop(L, kHandlers);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}

void BM_TimerOnFrame32Firing(benchmark::State& state) {
    lua_State* L = State();
    for (int slot = 0; slot < XTimerManger::TIMER_COUNT; ++slot) XTimerManger::DelTimeById(slot);
    // Repeat 0: due after its interval and then on every tick, through the
    // whole due-time path.
    luaL_dostring(L, "for i = 1, 32 do RegM_Timer(0.001, fns[i], 0, 0) end");
    XDirector* director = XSingleton<XDirector>::InstancePtr();
    director->run(eng::TimeVal::fromMicros(uint64_t(director->GetLastRun().tv_sec) * 1000000u +
                                           uint64_t(director->GetLastRun().tv_usec) + 1000000u));
    for (auto _ : state) XTimerManger::OnFrame();
    for (int slot = 0; slot < XTimerManger::TIMER_COUNT; ++slot) XTimerManger::DelTimeById(slot);
    state.SetItemsProcessed(state.iterations() * XTimerManger::TIMER_COUNT);
}

void BM_LuaLoop32Functions(benchmark::State& state) {
    lua_State* L = State();
    for (auto _ : state) CallLoop(L, XTimerManger::TIMER_COUNT);
    state.SetItemsProcessed(state.iterations() * XTimerManger::TIMER_COUNT);
}

BENCHMARK(BM_EventRaise100Handlers);
BENCHMARK(BM_LuaLoop100Functions);
BENCHMARK(BM_TimerOnFrame32Firing);
BENCHMARK(BM_LuaLoop32Functions);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_EventRaise100Handlers", "BM_LuaLoop100Functions"},
                                  {"BM_TimerOnFrame32Firing", "BM_LuaLoop32Functions"}});
}
