// The sample's link script on its own, in a bare Lua state whose game calls
// only note what they were asked: which way a dropped connection goes when
// the retry connects (the flow logs in again), when it is refused (the flow
// starts over at the login screen), and when the reconnect window ran out
// before it.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "support/LuaEval.h"

namespace {

// The game's side as the script sees it: events, one timer list, the
// connection and the state manager, each call noted in `calls`.
const char* const kGame = R"(
calls = {}
local function note(s) calls[#calls + 1] = s end
CONNECTSERVER_FAILD, DISCONNECT_EVENT, RECONNECT_EVENT = 5, 11, 44
local handlers = {}
function RegEvent(id, fn) handlers[id] = handlers[id] or {}; table.insert(handlers[id], fn) end
function Raise(id) for _, fn in ipairs(handlers[id] or {}) do fn() end end
local timers = {}
function RegS_Timer(seconds, fn) timers[#timers + 1] = fn end
function RunTimers() local due = timers; timers = {}; for _, fn in ipairs(due) do fn() end end
function XLog(s) note(s) end
offline = 0
function IsOffLine() return offline end
reachable = true
function ConnectToServer(host, port)
    note("connect " .. host .. ":" .. port)
    if not reachable then Raise(CONNECTSERVER_FAILD) end
end
XGameStateManger = {
    OnNetReLoadSucc = function() note("online"); offline = 0 end,
    OnNetReLoadFaild = function() note("offline"); offline = 255; Raise(DISCONNECT_EVENT) end,
}
Flow = {
    Server = { host = "127.0.0.1", port = 7000 },
    Restart = function() note("restart") end,
    Relogin = function() note("relogin") end,
}
Login = { SetNote = function(text) note("loginnote: " .. text) end }
)";

struct LuaClose {
    void operator()(lua_State* L) const { lua_close(L); }
};

TEST(LinkScript, ADroppedConnectionIsRetriedOnceAndALostOneGoesBackToTheLogin) {
    const std::string gone =
        "the reconnect to the game server at 127.0.0.1:7000 failed|offline|"
        "[Sample] ERROR: the game server at 127.0.0.1:7000 is gone, back to the login screen|"
        "restart|loginnote: The game server is gone.";
    struct Case {
        const char* what;
        const char* before;  // Lua run after the drop, before the retry is due
        std::string calls;   // after the drop's own log line
    };
    const Case cases[] = {
        {"the server is back", "",
         "connect 127.0.0.1:7000|online|[Sample] reconnected to the game server at 127.0.0.1:7000|relogin"},
        {"the server refuses", "reachable = false", "connect 127.0.0.1:7000|[Sample] " + gone},
        {"the window ran out first", "offline = 255", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<lua_State, LuaClose> state(luaL_newstate());
        lua_State* L = state.get();
        luaL_openlibs(L);
        xtest::RunChunk(L, kGame);
        xtest::RunChunk(L, "dofile('" XC_SOURCE_DIR "/assets/Server/full/Script/Link.lua') Link.Hook()");
        // The state manager's side of a drop: reconnecting, then the event.
        xtest::RunChunk(L, "offline = 254 Raise(RECONNECT_EVENT)");
        EXPECT_EQ(xtest::EvalText(L, "table.concat(calls, '|')"),
                  "[Sample] the connection to the game server at 127.0.0.1:7000 dropped, reconnecting");
        xtest::RunChunk(L, std::string("calls = {} ") + c.before + " RunTimers()");
        EXPECT_EQ(xtest::EvalText(L, "table.concat(calls, '|')"), c.calls);
    }
}

}  // namespace
