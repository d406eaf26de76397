#pragma once
// The event bus: one handler list per event id (0 to 255). Every subsystem
// raises events; only scripts handle them. GL thread only.
//
// Raising is safe against handlers that change the lists: while any raise runs,
// a removed handler only changes its kind and stays linked, and it leaves its
// list and goes back to the pool when the outermost raise ends. A raise calls at
// most the handlers its list held when it began, so a handler registered during
// a raise is first called by the next raise of its id.
#include <cstdint>

#include <lua.hpp>

#include "XBase/XLinkManager.h"
#include "XEvent/XEvent.h"

class XEventManger {
public:
    XEventManger() = delete;

    static constexpr int EVENT_COUNT = 256;

    // Handlers get `param` as a user object of the bound class `className`
    // (a null object as nil), or as a number when the class name is null or empty.
    static void ExecuteEvent(int id, uintptr_t param, const char* className, uintptr_t filter);
    // Handlers get s1, s2, s3 (null as ""), flag as 0 or 1, and value.
    static void ExecuteEvent(int id, const char* s1, const char* s2, const char* s3, bool flag, int value,
                             uintptr_t filter);
    // Handlers get text and value; a null or empty text calls nobody.
    static void ExecuteEvent(int id, const char* text, int value, uintptr_t filter);

    // Appends a handler for the function reference `function` of `state`;
    // `extra` is not used.
    static void RegEvent(int id, lua_State* state, int function, uintptr_t filter, long extra);
    // Removes the first handler of `id` whose filter is `filter`.
    static void DelEvent(int id, uintptr_t filter);
    // Removes every handler of every id whose filter is `filter`: pools call it
    // as an object goes back, so a reused object never gets another's events.
    static void DelEventsOf(uintptr_t filter);
    // Handlers of `id` that are registered and not removed.
    static uint32_t GetCount(int id);
    // Returns every handler to the pool: for tests and a Lua state being closed
    // (the game itself never clears the bus).
    static void Clear();

    static XLinkManager<XEvent> m_stEventList[EVENT_COUNT];

private:
    // What one form hands its handlers: a function that pushes the values and
    // returns their count, and the class name the first form's error names
    // (null for the text forms).
    struct XPush {
        int (*m_pfnPush)(lua_State* L, const void* args);
        const void* m_pArgs;
        const char* m_szClass;
    };

    static void Raise(int id, uintptr_t filter, const XPush& push);
    static void CallHandler(int id, const XEvent& handler, const XPush& push);
    // Unlinks and returns the handler, or only marks it while a raise runs.
    static void Remove(int id, XEvent* handler);
    static void RemoveAll(int id, bool (*match)(const XEvent&, uintptr_t), uintptr_t filter);
    // Unlinks the handlers marked during the raises that just ended.
    static void Sweep();

    // False (logged with `where`) for an id outside 0 to 255.
    static bool CheckID(int id, const char* where);

    static int m_nRaising;                    // raises running, nested ones included
    static uint8_t m_bySweep;                 // 255: some list holds removed handlers
    static uint8_t m_byRemoved[EVENT_COUNT];  // 255: this list holds removed handlers
};
