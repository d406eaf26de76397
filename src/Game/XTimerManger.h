#pragma once
// The script timers: 32 slots of Lua functions called once after a delay, a
// number of times at an interval, or on every tick. Run once per logic tick on
// the director's accumulated logic time. GL thread only.
#include <cstdint>

#include <lua.hpp>

class XTimerManger {
public:
    XTimerManger() = delete;

    static constexpr int TIMER_COUNT = 32;
    // Repeat count of a timer that fires on every tick from the next one on.
    static constexpr int32_t EVERY_TICK = 65535;

    struct stTimeInfo {
        float m_fDueTime;   // seconds of logic time; free within 1e-5 of 0
        float m_fInterval;  // seconds
        lua_State* m_pLuaState;
        int m_nLuaFunc;     // a reference of the engine's Lua script engine
        int32_t m_nParam;   // handed to the function
        int32_t m_nRepeat;  // 1 once, n > 1 n times, 0 then every tick, EVERY_TICK every tick
    };

    // The slot index 0 to 31, or -1 (logged) for no state, an interval not
    // above 0, a negative reference or a full table. A negative repeat counts
    // as 1.
    static int RegTime(float interval, lua_State* state, int function, int parameter, int repeat);
    // Frees a slot; an index outside 0 to 31 is logged.
    static void DelTimeById(int index);
    // Fires the due timers, slot 0 to 31, at most once each.
    static void OnFrame();

    static bool IsFree(int index);

    static stTimeInfo m_astTimeInfo[TIMER_COUNT];

private:
    static void Free(int index);
    static void Fire(int index, float now);
    static void CallHandler(const stTimeInfo& timer);
    // The logic time in seconds, or a negative value when there is no director.
    static float Now();

    // Bumped by every registration and release of a slot, so that a firing
    // can tell whether its handler gave the slot to another timer.
    static uint32_t m_adwSerial[TIMER_COUNT];
};
