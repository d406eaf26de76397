// xgamesrv --protocol FILE [--port N] [--port-file FILE] [--close-after N] [--max-seconds N]
// The sample's game server on 127.0.0.1: speaks the protocol described in
// FILE, answers the sample's dialogue and logs one line per message on
// standard output. It ends on SIGINT or SIGTERM, or after --max-seconds
// (600 by default) so that a forgotten server does not live on. With
// --close-after N it closes the connection after the N-th message received
// and takes no new one, as a server that went away mid-game.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "GameDialogue.h"
#include "PeerProtocol.h"
#include "PeerServer.h"

namespace {

volatile sig_atomic_t g_nStop = 0;

void OnStopSignal(int) { g_nStop = 1; }

struct Options {
    std::string szProtocol;
    std::string szPortFile;
    unsigned long long nPort = 0;
    unsigned long long nCloseAfter = 0;
    unsigned long long nMaxSeconds = 600;
};

// A whole decimal number from `nMin` to `nMax`.
bool ReadNumber(const std::string& szText, unsigned long long nMin, unsigned long long nMax,
                unsigned long long& nValue) {
    if (szText.empty() || szText.find_first_not_of("0123456789") != std::string::npos || szText.size() > 10)
        return false;
    nValue = std::stoull(szText);
    return nValue >= nMin && nValue <= nMax;
}

bool ReadOption(const std::string& szName, const std::string& szValue, Options& stOptions) {
    if (szName == "--protocol") stOptions.szProtocol = szValue;
    else if (szName == "--port-file") stOptions.szPortFile = szValue;
    else if (szName == "--port") return ReadNumber(szValue, 0, 65535, stOptions.nPort);
    else if (szName == "--close-after") return ReadNumber(szValue, 0, UINT32_MAX, stOptions.nCloseAfter);
    else if (szName == "--max-seconds") return ReadNumber(szValue, 1, 86400, stOptions.nMaxSeconds);
    else return false;
    return true;
}

bool ReadOptions(int argc, char** argv, Options& stOptions) {
    if (argc % 2 == 0) return false;
    for (int i = 1; i < argc; i += 2)
        if (!ReadOption(argv[i], argv[i + 1], stOptions)) return false;
    return !stOptions.szProtocol.empty();
}

// Renamed into place, so that a script never reads half a number.
bool WritePort(const std::string& szPath, uint16_t wPort) {
    const std::string szPart = szPath + ".part";
    std::ofstream(szPart) << wPort << "\n";
    return std::ifstream(szPart).good() && std::rename(szPart.c_str(), szPath.c_str()) == 0;
}

void CatchStopSignals() {
    struct sigaction stAction {};
    stAction.sa_handler = OnStopSignal;  // no SA_RESTART: the wait in poll() ends at once
    sigemptyset(&stAction.sa_mask);
    sigaction(SIGINT, &stAction, nullptr);
    sigaction(SIGTERM, &stAction, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    Options stOptions;
    if (!ReadOptions(argc, argv, stOptions)) {
        std::fprintf(stderr,
                     "usage: xgamesrv --protocol FILE [--port N] [--port-file FILE] [--close-after N] "
                     "[--max-seconds N]\n");
        return 2;
    }
    xpeer::PeerProtocol oProto;
    if (!oProto.LoadFile(stOptions.szProtocol)) {
        std::fprintf(stderr, "xgamesrv: %s: %s\n", stOptions.szProtocol.c_str(), oProto.Error().c_str());
        return 1;
    }
    CatchStopSignals();
    xpeer::PeerServer oServer(oProto, 0, static_cast<uint16_t>(stOptions.nPort));
    if (oServer.Port() == 0) {
        std::fprintf(stderr, "xgamesrv: cannot listen on 127.0.0.1:%llu\n", stOptions.nPort);
        return 1;
    }
    if (!stOptions.szPortFile.empty() && !WritePort(stOptions.szPortFile, oServer.Port())) {
        std::fprintf(stderr, "xgamesrv: cannot write %s\n", stOptions.szPortFile.c_str());
        return 1;
    }
    xgamesrv::GameDialogue oDialogue(oServer, std::cout, static_cast<uint32_t>(stOptions.nCloseAfter));
    oServer.OnMessage([&](xpeer::PeerServer&, const xpeer::PeerMessage& stMsg) { oDialogue.OnMessage(stMsg); });
    std::cout << "xgamesrv: serving " << stOptions.szProtocol << " on 127.0.0.1:" << oServer.Port() << std::endl;

    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(stOptions.nMaxSeconds);
    const auto fnOver = [&] { return g_nStop != 0 || std::chrono::steady_clock::now() >= tEnd; };
    while (!fnOver()) {
        oServer.WaitFor([&] {
            oDialogue.Watch();
            return fnOver();
        });
    }
    std::cout << "xgamesrv: " << (g_nStop ? "stopped" : "out of time") << std::endl;
    return 0;
}
