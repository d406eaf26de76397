// `require` through the pack searcher on a plain Lua 5.1 state.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "FakePacks.h"
#include "FileTestRoots.h"
#include "support/LogCapture.h"
#include "engine/io/LuaPackLoader.h"

namespace {

// Calls `require` on a plain Lua state with the pack searcher installed and compares the module's
// result or the error text. A test sets package.path, places modules in the package directory, on
// disk or in fake packs, and then requires them by name. Dots in a module name become slashes
// before it replaces the question mark of each template, and templates are tried in order. Each
// test has its own state, so nothing stays cached in package.loaded between tests.
class LuaPackLoaderTest : public testing::Test {
protected:
    LuaPackLoaderTest() : L(luaL_newstate()) {
        // The libraries come first because the installer needs the package.loaders table they
        // create.
        luaL_openlibs(L);
        EXPECT_TRUE(eng::installLuaPackLoader(L));
    }
    ~LuaPackLoaderTest() override { lua_close(L); }

    void setPath(const std::string& path) {
        lua_getglobal(L, "package");
        lua_pushstring(L, path.c_str());
        lua_setfield(L, -2, "path");
        lua_pop(L, 1);
    }

    // Runs `return require(name)`; returns the result as text, or the error
    // message prefixed with "error: ".
    std::string require(const std::string& name) {
        lua_getglobal(L, "require");
        lua_pushlstring(L, name.data(), name.size());
        std::string result;
        // The protected call turns a failed require into a message that can be compared; outside
        // one, the error would end the process.
        if (lua_pcall(L, 1, 1, 0) != 0)
            result = std::string("error: ") + lua_tostring(L, -1);
        else
            result = lua_isstring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1);
        lua_pop(L, 1);
        EXPECT_EQ(lua_gettop(L), 0);
        return result;
    }

    xtest::FileTestRoots m_roots;
    lua_State* L;
};

TEST_F(LuaPackLoaderTest, RequireFindsModulesInThePackageAndInThePacks) {
    // Set directly, the double semicolon is just an empty template, which the search has to pass
    // over to reach the one that finds net.
    setPath("Update/Script/?.lua;;Script/?/init.lua");
    m_roots.writePackage("Update/Script/ui/panel.lua", "return 'panel from the package'");
    m_roots.writePackage("Script/net/init.lua", "return 'net init'");
    xtest::FakePacks packs;
    // A module from a pack requires one from the package directory, so the searcher also runs
    // nested inside a load.
    packs.add("Update/Script/main.lua", "local m = require('ui.panel') return 'main+' .. m");

    EXPECT_EQ(require("main"), "main+panel from the package");
    EXPECT_EQ(require("net"), "net init");
    EXPECT_EQ(require("main"), "main+panel from the package");  // cached in package.loaded
}

TEST_F(LuaPackLoaderTest, DotSlashTemplatesAreLookedUpInThePacks) {
    setPath("./?.lua");
    xtest::FakePacks packs;
    // The pack entry has no leading "./", so the searcher must drop it from the template's path
    // before asking.
    packs.add("cfg.lua", "return 'packed cfg'");
    EXPECT_EQ(require("cfg"), "packed cfg");
}

TEST_F(LuaPackLoaderTest, ComesAfterPreloadAndBeforeLuasOwnFileSearcher) {
    // Lua's own searcher would read this file from disk; ours asks the packs first.
    std::string disk = m_roots.writeDisk("lua/both.lua", "return 'disk'");
    setPath(m_roots.base() + "/lua/?.lua");
    xtest::FakePacks packs;
    // The pack entry bears the very path of the disk file, so the result tells which searcher ran
    // first.
    packs.add(disk, "return 'pack'");
    EXPECT_EQ(require("both"), "pack");

    luaL_dostring(L, "package.preload.both2 = function() return 'preload' end");
    packs.add(m_roots.base() + "/lua/both2.lua", "return 'pack'");
    EXPECT_EQ(require("both2"), "preload");
}

TEST_F(LuaPackLoaderTest, AMissingModuleListsEveryFullPathTried) {
    setPath("A/?.lua;B/?.lua");
    // x.y is tried as A/x/y.lua and then as B/x/y.lua, and both must appear in the message.
    std::string message = require("x.y");
    EXPECT_NE(message.find("module 'x.y' not found:"), std::string::npos) << message;
    EXPECT_NE(message.find("\n\tno file '" + m_roots.packageDir() + "/A/x/y.lua'"), std::string::npos) << message;
    EXPECT_NE(message.find("\n\tno file '" + m_roots.packageDir() + "/B/x/y.lua'"), std::string::npos) << message;
}

TEST_F(LuaPackLoaderTest, ACompileErrorNamesModuleAndFile) {
    setPath("S/?.lua");
    m_roots.writePackage("S/bad.lua", "return = 1");
    std::string message = require("bad");
    // Position 0 means the message begins this way; "error: " comes from the helper. The file is
    // named as the template gives it, without the package directory.
    EXPECT_EQ(message.find("error: error loading module 'bad' from file 'S/bad.lua':\n\t"), 0u) << message;
    EXPECT_NE(message.find("S/bad.lua:1:"), std::string::npos) << message;
}

TEST_F(LuaPackLoaderTest, AnEmptyFileGivesNoLoader) {
    setPath("S/?.lua");
    // An empty file is reported apart from a missing one, yet the search still ends as not found.
    m_roots.writePackage("S/empty.lua", "");
    std::string message = require("empty");
    EXPECT_NE(message.find("module 'empty' not found:"), std::string::npos) << message;
    EXPECT_NE(message.find("\n\tno data in file 'S/empty.lua'"), std::string::npos) << message;
}

TEST(LuaPackLoader, NeedsThePackageLibrary) {
    // Without luaL_openlibs there is no package table, so installing must fail with a log entry
    // and leave the stack as it was.
    lua_State* L = luaL_newstate();
    xtest::LogCapture log;
    EXPECT_FALSE(eng::installLuaPackLoader(L));
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(log.contains("has no package.loaders"));
    lua_close(L);
}

}  // namespace
