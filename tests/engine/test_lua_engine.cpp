// The engine's Lua script engine: its default state and the function references.
#include <gtest/gtest.h>

#include <tolua++.h>

#include "engine/script/LuaEngine.h"

namespace {

using eng::LuaEngine;

// Runs short chunks in the engine's shared Lua state and checks what the C++ calls leave on the
// stack and in Lua globals. Functions are kept as integer references by retainFunction and brought
// back by pushFunction, while objects enter Lua through pushUserObject under a class name
// registered with tolua. The engine is a singleton, so the fixture purges it after each test and
// the next one starts with a new state. A lua_State pointer or a reference must not be used past a
// purge.
class LuaEngineTest : public testing::Test {
protected:
    ~LuaEngineTest() override { LuaEngine::purgeInstance(); }

    lua_State* state() { return LuaEngine::getInstance()->getLuaState(); }

    // Runs a chunk that must succeed.
    void run(const char* chunk) {
        // A failure ends only this helper, not the test that called it.
        ASSERT_EQ(luaL_dostring(state(), chunk), 0) << lua_tostring(state(), -1);
    }

    // Calls the function of `ref` with one number; false when nothing was called.
    bool call(int ref, int value) {
        lua_State* L = state();
        const int top = lua_gettop(L);
        const bool isFunction = LuaEngine::pushFunction(L, ref);
        // One value is pushed even when the reference names no function, so the caller has to
        // remove it in either case.
        EXPECT_EQ(lua_gettop(L), top + 1);
        if (isFunction) {
            lua_pushinteger(L, value);
            EXPECT_EQ(lua_pcall(L, 1, 0, 0), 0);
        }
        // Restores the stack on every path: after a call, after an error message and after a
        // pushed non-function.
        lua_settop(L, top);
        return isFunction;
    }

    int global(const char* name) {
        lua_getglobal(state(), name);
        // A missing or non-numeric global reads as 0.
        const int value = int(lua_tointeger(state(), -1));
        lua_pop(state(), 1);
        return value;
    }
};

TEST_F(LuaEngineTest, DefaultStateIsMadeOnceWithLibrariesAndPackSearcher) {
    lua_State* L = state();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(state(), L);
    EXPECT_EQ(LuaEngine::getInstance(), LuaEngine::getInstance());
    // The standard libraries and the pack searcher right after the preload one.
    run("assert(string.format and math.floor and table.insert and io and os and debug)\n"
        "n = #package.loaders");
    // Lua 5.1 brings four loaders of its own; the pack searcher is the fifth.
    EXPECT_EQ(global("n"), 5);

    LuaEngine::purgeInstance();
    lua_State* again = state();
    ASSERT_NE(again, nullptr);
    run("assert(package.loaders[2])");
}

TEST_F(LuaEngineTest, ReferencesCallTheirFunctionAndNonFunctionsCallNothing) {
    run("got = 0 function f(v) got = got + v end function g(v) got = got * v end");
    lua_State* L = state();
    struct Case {
        const char* push;  // a chunk that returns the value to keep
        bool callable;
        int after;  // `got` after calling with 3, from 1
    };
    // Starting from 1 and called with 3, f gives 1 + 3 = 4 and g gives 1 * 3 = 3, so the two
    // cannot be confused; a value that is not callable leaves 1.
    const Case cases[] = {
        {"return f", true, 4}, {"return g", true, 3}, {"return 12", false, 1},
        {"return 'f'", false, 1}, {"return {}", false, 1}, {"return nil", false, 1},
    };
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        ASSERT_EQ(luaL_dostring(L, c.push), 0);
        const int top = lua_gettop(L);
        const int ref = LuaEngine::retainFunction(L, -1);
        // Retaining leaves the value on the stack, so the pop is up to the caller.
        EXPECT_EQ(lua_gettop(L), top);
        lua_pop(L, 1);
        // Never released, so every reference is new, and none is negative.
        EXPECT_GT(ref, previous);
        previous = ref;
        run("got = 1");
        EXPECT_EQ(call(ref, 3), c.callable);
        EXPECT_EQ(global("got"), c.after);
    }
    // Numbers that were never handed out, above or below the valid ones, are answered with false
    // and raise no error.
    EXPECT_FALSE(call(previous + 100, 3));
    EXPECT_FALSE(call(-1, 3));
}

TEST_F(LuaEngineTest, ReferencesOutliveTheGlobalAndTheSameFunctionTwice) {
    run("got = 0 function f(v) got = got + v end");
    lua_State* L = state();
    lua_getglobal(L, "f");
    // The same stack slot is named once by absolute and once by relative index.
    const int first = LuaEngine::retainFunction(L, lua_gettop(L));
    const int second = LuaEngine::retainFunction(L, -1);
    lua_pop(L, 1);
    EXPECT_NE(first, second);
    // With the global gone, only the references keep the function from being collected.
    run("f = nil collectgarbage('collect')");
    EXPECT_TRUE(call(first, 2));
    EXPECT_TRUE(call(second, 5));
    EXPECT_EQ(global("got"), 7);
}

struct Thing {
    int value = 41;
};

int thingValue(lua_State* L) {
    Thing* thing = static_cast<Thing*>(tolua_tousertype(L, 1, nullptr));
    // The -1 for a missing object cannot be mistaken for the 41 of a real one.
    lua_pushinteger(L, thing ? thing->value : -1);
    return 1;
}

TEST_F(LuaEngineTest, UserObjectsArePushedByClassNameAndNullAsNil) {
    lua_State* L = state();
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_usertype(L, "Thing");
    // No base class and no collector: the object pushed below lives on the C++ stack, so Lua must
    // not delete it.
    tolua_cclass(L, "Thing", "Thing", "", nullptr);
    tolua_beginmodule(L, "Thing");
    tolua_function(L, "Value", thingValue);
    tolua_endmodule(L);
    tolua_endmodule(L);

    Thing thing;
    struct Case {
        void* object;
        const char* className;
        const char* type;
    };
    const Case cases[] = {
        {&thing, "Thing", "userdata"}, {nullptr, "Thing", "nil"}, {&thing, "NoSuchClass", "nil"},
        {&thing, nullptr, "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className ? c.className : "(null)");
        const int top = lua_gettop(L);
        LuaEngine::pushUserObject(L, c.object, c.className);
        ASSERT_EQ(lua_gettop(L), top + 1);
        EXPECT_STREQ(luaL_typename(L, -1), c.type);
        lua_setglobal(L, "obj");
    }
    // The last case left obj as nil, so the object is pushed again before its method is called.
    LuaEngine::pushUserObject(L, &thing, "Thing");
    lua_setglobal(L, "obj");
    run("v = obj:Value()");
    EXPECT_EQ(global("v"), 41);
}

}  // namespace
