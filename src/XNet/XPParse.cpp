/*
 * Converts records between message bytes and Lua tables by running the type's items in order, so a
 * count item has to come before the array that refers to it. A whole message arrives with a null
 * state: the type's own Lua thread is made on first use, the record is read into a table there,
 * and the global function OnRecv_ plus the type's name is called with it. Nested records come in
 * through the items with a state and leave their table on its stack. Reading and writing share one
 * depth counter.
 */
#include "XNet/XPParse.h"

#include <cstdio>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XPValue.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"
#include "engine/script/LuaEngine.h"

namespace {

// Room for one level's own pushes: the record's table, a key, an array, a value.
constexpr int kStackPerLevel = 8;

// Takes its count back on every way out of the scope, an exception included; a missed decrement
// would lower the cap for later messages.
class XDepthGuard {
public:
    explicit XDepthGuard(int& depth) : m_rDepth(depth) { ++m_rDepth; }
    ~XDepthGuard() { --m_rDepth; }
    XDepthGuard(const XDepthGuard&) = delete;
    XDepthGuard& operator=(const XDepthGuard&) = delete;

private:
    int& m_rDepth;
};

}  // namespace

int XPParse::s_nDepth = 0;

XPParse::XPParse() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XPParse::~XPParse() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }

// This checks but does not count; the caller's XDepthGuard does that. Depths 0 to 31 pass and the
// 33rd level fails, which also stops a record type that contains itself.
bool XPParse::EnterLevel(lua_State* L, const char* szWhere) {
    try {
        if (s_nDepth < kMaxDepth && lua_checkstack(L, kStackPerLevel)) return true;
        XDirector::DebugLog("<-- ERROR -->[XPParse::%s] %s nesting over %d levels!", szWhere, m_szName, kMaxDepth);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XPParse::WriteToBuf(lua_State* L, char* out, uint16_t room) {
    try {
        if (!lua_istable(L, -1)) {
            XDirector::DebugLog("<-- ERROR -->[XPParse::WriteToBuf] Write %s is not a table!", m_szName);
            return -1;
        }
        if (!EnterLevel(L, "WriteToBuf")) return -1;
        const XDepthGuard guard(s_nDepth);
        return WriteItems(L, out, room);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPParse::WriteItems(lua_State* L, char* out, uint16_t room) {
    return EachItem(L, out, room, &XPValue::WriteToBuf, "WriteToBuf", "Write");
}

// Each step gets what the earlier ones left: after items of 4 and 2 bytes in a size of 10, the
// third starts at offset 6 with 4 bytes. A negative result ends the loop, and each enclosing
// record logs its own line, so the log shows the path to the failing item.
int XPParse::EachItem(lua_State* L, char* at, uint16_t size, XItemStep step, const char* szWhere,
                      const char* szVerb) {
    try {
        int done = 0;
        for (uint16_t i = 0; i < m_stDef.m_wNum; ++i) {
            const int part = (m_stDef.m_pValues[i].*step)(L, at + done, uint16_t(size - done));
            if (part < 0) {
                XDirector::DebugLog("<-- ERROR -->[XPParse::%s] %s %s value %d error!", szWhere, szVerb, m_szName,
                                    int(i));
                return part;
            }
            done += part;
        }
        return done;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPParse::ReadFromBuf(lua_State* L, char* data, uint16_t len) {
    try {
        return L ? ReadNested(L, data, len) : Dispatch(data, len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// On a failed item the half-filled table stays on the stack; Dispatch and XPValue::ReadFromBuf
// both restore the top afterwards.
int XPParse::ReadNested(lua_State* L, char* data, uint16_t len) {
    try {
        if (!EnterLevel(L, "ReadFromBuf")) return -1;
        const XDepthGuard guard(s_nDepth);
        // Sized for its fields at once: no rehash while they go in.
        lua_createtable(L, 0, int(m_stDef.m_wNum));
        return ReadItems(L, data, len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPParse::ReadItems(lua_State* L, char* data, uint16_t len) {
    return EachItem(L, data, len, &XPValue::ReadFromBuf, "ReadFromBuf", "Read");
}

// The handler runs before the caller compares the bytes read with the body.
int XPParse::Dispatch(char* data, uint16_t len) {
    try {
        // After a failed load the kept thread skips this step, so later messages go straight to
        // the function lookup.
        if (!m_pLuaThread && !MakeThread()) return -1;
        lua_State* T = m_pLuaThread;
        const int top = lua_gettop(T);
        char szFunc[72];
        // Room for 71 characters: a name longer than 64 is looked up shortened.
        std::snprintf(szFunc, sizeof szFunc, "OnRecv_%s", m_szName);
        lua_pushstring(T, szFunc);
        lua_rawget(T, LUA_GLOBALSINDEX);  // raw: a strict globals table cannot raise here
        if (!lua_isfunction(T, -1)) {
            XDirector::DebugLog("[LUA ERROR] name '%s' does not represent a lua function", szFunc);
            XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] Read %s find func %s error!", m_szName, szFunc);
            lua_settop(T, top);
            return -1;
        }
        // The function is already on the stack and the table lands above it, as lua_pcall expects.
        // The depth count is back down before the handler runs, so what the handler writes has the
        // full nesting allowance.
        int read = ReadNested(T, data, len);
        if (read >= 0 && lua_pcall(T, 1, 0, 0) != 0) {
            // An error value that is neither a string nor a number gives null here.
            const char* szError = lua_tostring(T, -1);
            XDirector::DebugLog("[LUA ERROR] %s", szError ? szError : "");
            XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] Read %s do func error!", m_szName);
            read = -1;
        }
        lua_settop(T, top);
        return read;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// The thread is kept whatever its file does: a failed file is not read again.
bool XPParse::MakeThread() {
    try {
        eng::LuaEngine* engine = eng::LuaEngine::getInstance();
        if (!engine) {
            XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] Read %s lua engine error!", m_szName);
            return false;
        }
        lua_State* L = engine->getLuaState();
        if (!L) {
            XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] Read %s main lua stack error!", m_szName);
            return false;
        }
        m_pLuaThread = lua_newthread(L);
        // luaL_ref pops the thread from the main stack and anchors it. It has to come before the
        // full collection below, which could otherwise free the thread while m_pLuaThread still
        // points to it.
        luaL_ref(L, LUA_REGISTRYINDEX);  // held for the state's life
        const bool bRun = RunHandlerFile();
        lua_gc(L, LUA_GCCOLLECT, 0);
        return bRun;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XPParse::RunHandlerFile() {
    try {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* bytes = files->getFileData(m_szLuaPath, "rb", &size);
        if (!bytes) {
            XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] createWithContentsOfFile %s error!", m_szLuaPath);
            return false;
        }
        lua_State* T = m_pLuaThread;
        int nError = luaL_loadbuffer(T, reinterpret_cast<const char*>(bytes), size, m_szLuaPath);
        // The compiled chunk does not need the file's bytes, so they go whether or not it loaded.
        // A failed load and a failed call both leave one error value on the stack, so they share
        // the path below.
        files->delFileData(bytes);
        if (nError == 0) nError = lua_pcall(T, 0, 0, 0);
        if (nError == 0) return true;
        const char* szError = lua_tostring(T, -1);
        XDirector::DebugLog("[LUA ERROR] %s", szError ? szError : "");
        lua_pop(T, 1);
        XDirector::DebugLog("<-- ERROR -->[XPParse::ReadFromBuf] Read %s load lua %s error!", m_szName, m_szLuaPath);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
