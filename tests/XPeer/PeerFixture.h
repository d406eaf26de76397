#pragma once
// The peer's tests: the small description, loaded once per test, and the
// frame a client would send (body scrambled).
#include <gtest/gtest.h>

#include <string>

#include "PeerProtocol.h"
#include "PeerWire.h"

namespace xtest {

inline xpeer::PeerProtocol LoadPeerProtocol() {
    xpeer::PeerProtocol oProto;
    EXPECT_TRUE(oProto.LoadFile(XC_SOURCE_DIR "/tests/XPeer/fixtures/XProtocol.xml")) << oProto.Error();
    return oProto;
}

inline std::string ClientFrame(uint16_t wID, const std::string& szBody) {
    return xpeer::PeerWire::Frame(wID, xpeer::PeerWire::Scramble(szBody));
}

inline std::string Bytes(std::initializer_list<int> aBytes) {
    std::string szBytes;
    for (const int n : aBytes) szBytes += static_cast<char>(n);
    return szBytes;
}

}  // namespace xtest
