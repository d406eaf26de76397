#pragma once
// The engine's Lua script engine: one Lua 5.1 state with the standard libraries
// and the pack searcher, made on first use, and the table of references through
// which C code keeps Lua functions (event handlers, timers) by number.
#include <lua.hpp>

namespace eng {

class LuaEngine {
public:
    LuaEngine() = default;
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    // The default instance; it lives for the whole process.
    static LuaEngine* getInstance();

    // The state, made by the first call (standard libraries, pack searcher);
    // null when it cannot be made (logged; the next call tries again).
    lua_State* getLuaState();

    // A reference (1 and up) for the value at `index` of L's stack. References
    // are never released, so a number stays valid for the state's life. A value
    // that is not a function gets a reference that calls nothing. 0 when the
    // table cannot be had.
    static int retainFunction(lua_State* L, int index);
    // Pushes the function of `ref`; for an unknown reference or one that calls
    // nothing pushes nil. True when a function was pushed. Like every push,
    // these two need the caller to have room on the stack (lua_checkstack).
    static bool pushFunction(lua_State* L, int ref);
    // Pushes `object` as a user object of the bound class `className`; a null
    // object or a class that tolua does not know pushes nil.
    static void pushUserObject(lua_State* L, void* object, const char* className);

    // Closes the state; the next getLuaState makes a new one (tests).
    void close();
    // Closes the default instance's state.
    static void purgeInstance();

private:
    lua_State* m_pState = nullptr;
};

}  // namespace eng
