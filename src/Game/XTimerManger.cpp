/*
 * Keeps script timers in a fixed table whose slot index is the timer's id. RegTime fills the first
 * free slot; OnFrame reads the time once and lets Fire call and count down the slots that are due.
 * A slot is free when its due time is about 0. Its serial changes whenever it is taken or
 * released, so Fire notices a handler that edits its own slot.
 */
#include "Game/XTimerManger.h"

#include <cmath>

#include "XBase/XCatch.h"

#include "XRender/XDirector.h"
#include "engine/script/LuaEngine.h"

namespace {

// Repeat is 1 rather than EVERY_TICK because Fire tests for EVERY_TICK before it asks whether the
// slot is free.
constexpr XTimerManger::stTimeInfo kFree{0.0f, 0.0f, nullptr, -1, -1, 1};

}  // namespace

XTimerManger::stTimeInfo XTimerManger::m_astTimeInfo[XTimerManger::TIMER_COUNT] = {
    kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree,
    kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree,
    kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree, kFree,
};
uint32_t XTimerManger::m_adwSerial[XTimerManger::TIMER_COUNT] = {};

bool XTimerManger::IsFree(int index) { return std::fabs(m_astTimeInfo[index].m_fDueTime) <= 0.00001f; }

float XTimerManger::Now() {
    try {
        XDirector* director = XSingleton<XDirector>::InstancePtr();
        if (director) return director->GetLogicTime();
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1.0f;
}

int XTimerManger::RegTime(float interval, lua_State* state, int function, int parameter, int repeat) {
    try {
        if (state && interval > 0.0f && function >= 0) {
            for (int index = 0; index < TIMER_COUNT; ++index) {
                if (!IsFree(index)) continue;
                m_astTimeInfo[index] = stTimeInfo{Now() + interval, interval, state, function, parameter,
                                                  repeat < 0 ? 1 : repeat};
                ++m_adwSerial[index];
                return index;
            }
            // A full table falls through to the general message below as well, so it logs twice.
            XDirector::DebugLog("XTimerManger::RegTime index is over!!!!!");
        }
        XDirector::DebugLog("XTimerManger::RegTime is error!!!!!");
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XTimerManger::DelTimeById(int index) {
    try {
        if (index < 0 || index >= TIMER_COUNT) {
            XDirector::DebugLog("XTimerManger::DelTimeById index[%d] is over!!!!!", index);
            return;
        }
        Free(index);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerManger::Free(int index) {
    m_astTimeInfo[index] = kFree;
    ++m_adwSerial[index];
}

void XTimerManger::OnFrame() {
    try {
        const float now = Now();
        for (int index = 0; index < TIMER_COUNT; ++index) Fire(index, now);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XTimerManger::Fire(int index, float now) {
    stTimeInfo& timer = m_astTimeInfo[index];
    // The due time is not looked at; such a timer runs until its slot is released.
    if (timer.m_nRepeat == EVERY_TICK) {
        CallHandler(timer);
        return;
    }
    if (IsFree(index) || timer.m_fDueTime > now) return;
    const uint32_t serial = m_adwSerial[index];
    CallHandler(timer);
    // The handler deleted its own slot, and perhaps registered another timer
    // into it: that one is not this firing's to count down.
    if (m_adwSerial[index] != serial) return;
    // Repeat 3 goes to 2, then to 1, and the third firing frees the slot. Repeat 0 matches neither
    // branch: its due time stays in the past, so it fires again on every later pass.
    if (timer.m_nRepeat > 1) {
        --timer.m_nRepeat;
        // Lateness is taken off the new due time: due 10.0, interval 2.0 and fired at 10.5 gives
        // 11.5.
        timer.m_fDueTime = timer.m_fDueTime + timer.m_fInterval - (now - timer.m_fDueTime);
    } else if (timer.m_nRepeat == 1) {
        Free(index);
    }
}

void XTimerManger::CallHandler(const stTimeInfo& timer) {
    try {
        lua_State* L = timer.m_pLuaState;
        if (!L || !lua_checkstack(L, 4)) return;
        const int top = lua_gettop(L);
        if (eng::LuaEngine::pushFunction(L, timer.m_nLuaFunc)) {
            lua_pushinteger(L, timer.m_nParam);
            if (lua_pcall(L, 1, 0, 0) != 0) {
                const char* message = lua_tostring(L, -1);
                XDirector::DebugLog("[ERROR] XTimerManger::OnFrame callback Info is[%s]!!!", message ? message : "");
            }
        }
        // Drops the error message or anything else left by the call, so failing handlers cannot
        // fill the stack. The message has to be logged before this.
        lua_settop(L, top);
    } catch (...) {
        X_LOG_CATCH();
    }
}
