/*
 * Keeps the handlers of each event id in a list and calls the Lua functions whose filter equals
 * that of the raise. Each ExecuteEvent form packs its values into a struct on the stack with a
 * matching push function; Raise walks the list and CallHandler runs each match in protected mode.
 * Raising and removal share m_nRaising: while it is above 0, Remove only marks, and the last raise
 * to end calls Sweep. The lists, counter and marks are static and have no lock, so calls must stay
 * on one thread.
 */
#include "XEvent/XEventManger.h"

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "engine/script/LuaEngine.h"

XLinkManager<XEvent> XEventManger::m_stEventList[XEventManger::EVENT_COUNT];
int XEventManger::m_nRaising = 0;
uint8_t XEventManger::m_bySweep = 0;
uint8_t XEventManger::m_byRemoved[XEventManger::EVENT_COUNT] = {};

namespace {

const char* const kRaise = "XEventManger::ExecuteEvent";

struct XObjectArgs {
    uintptr_t m_dwParam;
    const char* m_szClass;
};

struct XFiveArgs {
    const char* m_szText[3];
    bool m_bFlag;
    int m_nValue;
};

struct XTextArgs {
    const char* m_szText;
    int m_nValue;
};

int PushObject(lua_State* L, const void* args) {
    const XObjectArgs& a = *static_cast<const XObjectArgs*>(args);
    if (a.m_szClass && *a.m_szClass)
        eng::LuaEngine::pushUserObject(L, reinterpret_cast<void*>(a.m_dwParam), a.m_szClass);
    else
        lua_pushnumber(L, lua_Number(a.m_dwParam));  // exact: addresses stay below 2^53
    return 1;
}

// The returned count goes to lua_pcall, so it must equal the number of pushes. A null text is
// replaced because lua_pushstring would push nil for it.
int PushFive(lua_State* L, const void* args) {
    const XFiveArgs& a = *static_cast<const XFiveArgs*>(args);
    for (const char* text : a.m_szText) lua_pushstring(L, text ? text : "");
    lua_pushinteger(L, a.m_bFlag ? 1 : 0);
    lua_pushinteger(L, a.m_nValue);
    return 5;
}

// The text needs no null test, as its ExecuteEvent turns null and empty ones away first.
int PushText(lua_State* L, const void* args) {
    const XTextArgs& a = *static_cast<const XTextArgs*>(args);
    lua_pushstring(L, a.m_szText);
    lua_pushinteger(L, a.m_nValue);
    return 2;
}

// Filters must be equal, and 0 is no wildcard: a raise with filter 5 skips a handler registered
// with 0. The kind test keeps a removed handler from being called while it is still linked.
bool IsLiveFor(const XEvent& handler, uintptr_t filter) {
    return handler.m_byType == XEvent::KIND_LUA && handler.m_dwFilter == filter;
}
bool IsRemoved(const XEvent& handler, uintptr_t) { return handler.m_byType == XEvent::KIND_REMOVED; }
bool IsAny(const XEvent&, uintptr_t) { return true; }

const char* NameOf(int id) {
    const char* name = GetEventName(id);
    return name ? name : "";
}

}  // namespace

bool XEventManger::CheckID(int id, const char* where) {
    if (id >= 0 && id < EVENT_COUNT) return true;
    XDirector::DebugLog("%s Event ID[%d] is too larger!", where, id);
    return false;
}

void XEventManger::ExecuteEvent(int id, uintptr_t param, const char* className, uintptr_t filter) {
    try {
        if (!CheckID(id, kRaise)) return;
        const XObjectArgs args{param, className};
        // args may live on this stack frame because Raise calls its handlers before it returns.
        // The class name passed on is not null here, which makes CallHandler include it in an
        // error.
        Raise(id, filter, XPush{PushObject, &args, className ? className : ""});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventManger::ExecuteEvent(int id, const char* s1, const char* s2, const char* s3, bool flag, int value,
                                uintptr_t filter) {
    try {
        if (!CheckID(id, kRaise)) return;
        const XFiveArgs args{{s1, s2, s3}, flag, value};
        Raise(id, filter, XPush{PushFive, &args, nullptr});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventManger::ExecuteEvent(int id, const char* text, int value, uintptr_t filter) {
    try {
        if (!CheckID(id,
                     "XEventManger::ExecuteEvent(int nEvtID, const char* szParam1, int dwID)"))
            return;
        if (!text || !*text) return;
        const XTextArgs args{text, value};
        Raise(id, filter, XPush{PushText, &args, nullptr});
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The counter changes outside the try, so an exception in the walk cannot leave it raised and keep
// removals from finishing. Take a list A, B, C where A removes B and registers D: the count of 3
// ends the walk after C, B is passed over by its kind, and D waits for the next raise.
void XEventManger::Raise(int id, uintptr_t filter, const XPush& push) {
    ++m_nRaising;
    try {
        // Nothing leaves a list while a raise runs, so the first `count`
        // handlers are those present now and every successor stays valid.
        XLinkManager<XEvent>& list = m_stEventList[id];
        uint32_t count = list.m_dwCount;
        for (XEvent* handler = list.m_pHead; handler && count; --count) {
            XEvent* next = handler->m_pLinkNext;
            if (IsLiveFor(*handler, filter)) CallHandler(id, *handler, push);
            handler = next;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    // A nested raise brings the counter from 2 to 1 and must not sweep, as the outer walk still
    // holds a pointer to its next handler.
    if (--m_nRaising == 0) Sweep();
}

void XEventManger::CallHandler(int id, const XEvent& handler, const XPush& push) {
    try {
        lua_State* L = handler.m_pLuaState;
        // Eight slots leave room for the function and the five values of the longest form.
        if (!L || !lua_checkstack(L, 8)) return;
        const int top = lua_gettop(L);
        if (eng::LuaEngine::pushFunction(L, handler.m_nLuaFunc)) {
            const int args = push.m_pfnPush(L, push.m_pArgs);
            // Protected mode keeps an error in one script function from stopping the handlers
            // after it. Return values are dropped.
            if (lua_pcall(L, args, 0, 0) != 0) {
                const char* message = lua_tostring(L, -1);
                if (push.m_szClass)
                    XDirector::DebugLog("[ERROR] Event is [%s] Class is [%s] Info is[%s]!!!", NameOf(id),
                                        push.m_szClass, message ? message : "");
                else
                    XDirector::DebugLog("[ERROR] Event is [%s] Info is[%s]!!!", NameOf(id), message ? message : "");
            }
        }
        // Back to the height before the call, which also removes an error message.
        lua_settop(L, top);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Nothing looks for duplicates: a function registered twice with one filter is called twice per
// raise and needs two DelEvent calls.
void XEventManger::RegEvent(int id, lua_State* state, int function, uintptr_t filter, long /*extra*/) {
    try {
        if (!CheckID(id, "XEventManger::RegEvent")) return;
        XEvent* handler = XMemPool<XEvent>::TakeFromPool();
        if (!handler) return;
        handler->m_byType = XEvent::KIND_LUA;
        handler->m_dwFilter = filter;
        handler->m_nLuaFunc = function;
        handler->m_pLuaState = state;
        m_stEventList[id].XLM_AddLinkItem(handler);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventManger::DelEvent(int id, uintptr_t filter) {
    try {
        if (!CheckID(id, "XEventManger::DelEvent")) return;
        XLinkManager<XEvent>& list = m_stEventList[id];
        uint32_t count = list.m_dwCount;
        for (XEvent* handler = list.m_pHead; handler && count; handler = handler->m_pLinkNext, --count) {
            // Marked handlers are skipped, so a second call during a raise removes the next match
            // and not the same one again.
            if (!IsLiveFor(*handler, filter)) continue;
            Remove(id, handler);
            // Outside a raise the handler is already back in the pool, so the loop must not read
            // its link.
            return;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The filter is compared like any other, so 0 would remove every handler registered without one.
void XEventManger::DelEventsOf(uintptr_t filter) {
    try {
        for (int id = 0; id < EVENT_COUNT; ++id) RemoveAll(id, IsLiveFor, filter);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Counts by kind and not from m_dwCount, because marked handlers stay linked until Sweep.
uint32_t XEventManger::GetCount(int id) {
    uint32_t live = 0;
    try {
        if (id < 0 || id >= EVENT_COUNT) return 0;
        for (XEvent* handler = m_stEventList[id].m_pHead; handler; handler = handler->m_pLinkNext)
            live += handler->m_byType == XEvent::KIND_LUA;
    } catch (...) {
        X_LOG_CATCH();
    }
    return live;
}

void XEventManger::Clear() {
    try {
        for (int id = 0; id < EVENT_COUNT; ++id) RemoveAll(id, IsAny, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XEventManger::Remove(int id, XEvent* handler) {
    if (m_nRaising) {
        handler->m_byType = XEvent::KIND_REMOVED;
        m_byRemoved[id] = 255;
        m_bySweep = 255;
        return;
    }
    m_stEventList[id].XLM_DelLinkItem(handler);
    XMemPool<XEvent>::ReleaseToPool(handler, __FILE__, __LINE__);
}

void XEventManger::RemoveAll(int id, bool (*match)(const XEvent&, uintptr_t), uintptr_t filter) {
    for (XEvent* handler = m_stEventList[id].m_pHead; handler;) {
        // Read first, because Remove may unlink the handler and give it back to the pool.
        XEvent* next = handler->m_pLinkNext;
        if (match(*handler, filter)) Remove(id, handler);
        handler = next;
    }
}

// Must run with no raise left, so that Remove unlinks and does not mark again. m_bySweep spares
// the pass over all ids when nothing was removed, and m_byRemoved limits it to the lists that hold
// marked handlers.
void XEventManger::Sweep() {
    try {
        if (!m_bySweep) return;
        m_bySweep = 0;
        for (int id = 0; id < EVENT_COUNT; ++id) {
            if (!m_byRemoved[id]) continue;
            m_byRemoved[id] = 0;
            RemoveAll(id, IsRemoved, 0);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
