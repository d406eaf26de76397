/*
 * Turns a script's host and port into a connection attempt: the host becomes a dotted IPv4 address
 * first, then XNetWork connects to it. Failure to resolve or to connect is told to the scripts
 * through an event.
 */
#include "Game/XConnectToServer.h"

#include <arpa/inet.h>

#include <cstdint>
#include <string>

#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XEvent/XEventManger.h"
#include "XNet/XNetWork.h"
#include "XRender/XDirector.h"
#include "platform/NameResolver.h"

namespace {

const int kConnectServerFaild = 5;

void RaiseConnectFailed() { XEventManger::ExecuteEvent(kConnectServerFaild, uintptr_t(0), "", uintptr_t(0)); }

// The dotted address of `host`: itself when it is one, else its first IPv4
// address; false when it cannot be resolved.
bool DottedAddress(const char* host, std::string& dotted) {
    in_addr stAddr{};
    // inet_pton returns 1 only for a valid dotted address, so such a host needs no name lookup.
    if (inet_pton(AF_INET, host, &stAddr) == 1) {
        dotted = host;
        return true;
    }
    return plat::resolveIPv4(host, dotted);
}

}  // namespace

int lua_ConnectToServer(lua_State* L) {
    try {
        const int nArgs = lua_gettop(L);
        if (nArgs != 2) {
            XDirector::DebugLog("ConnectToServer param must be 2 not is %d!", nArgs);
            return 0;
        }
        const char* szHost = lua_tostring(L, 1);
        const uint16_t wPort = XNumCast<uint16_t, uint32_t>(lua_tonumber(L, 2));
        std::string address;
        // lua_tostring gives null for a value that is neither string nor number; it is passed on
        // as an empty name.
        if (!DottedAddress(szHost ? szHost : "", address)) {
            XDirector::DebugLog("[ConnectToServer]gethostbyname error!");
            RaiseConnectFailed();
            return 0;
        }
        if (!XSingleton<XNetWork>::InstancePtr()->ConnectToServer(address.c_str(), wPort)) RaiseConnectFailed();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
