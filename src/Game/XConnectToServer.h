#pragma once
// Lua ConnectToServer(host, port): opens the game-server connection. `host` is
// a dotted IPv4 address or a host name, `port` is taken as 16 bits. No results;
// a failure raises CONNECTSERVER_FAILD. Blocks for as long as the attempt takes.
#include <lua.hpp>

int lua_ConnectToServer(lua_State* L);
