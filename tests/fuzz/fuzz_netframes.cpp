// Feeds a server's byte stream to XNetWork::Run over loopback in chunks the
// input chooses, and checks the walk of the receive buffer against a plain
// walk of the same stream: the same messages consumed in the same order, the
// same bytes left held, and a close (reported once) exactly when a header is
// bad or announces a message that can never fit.
//
// The input is a list of steps, each chosen by a byte's value modulo 4:
// 0 a well-formed message (id and body length, 2 bytes each, little-endian),
// 1 raw bytes (a count byte, then the bytes), 2 deliver what is pending now,
// 3 a message with a wrong check word (id 2 bytes, body length 1 byte).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Game/XGameStateManger.h"
#include "XNet/XNetHeader.h"
#include "XNet/XNetWork.h"
#include "XNet/XProtocol.h"
#include "support/LoopbackListener.h"

namespace {

using xfuzz::Require;

// The loaded protocol, skipping every message; it checks what it is shown.
class WalkProtocol final : public XProtocol {
public:
    WalkProtocol() { m_byLoadState = LOAD_DONE; }

    int ReadFromBuf(char* buf, uint16_t len) override {
        Require(buf >= m_pBuf && buf + len <= m_pBuf + XNetWork::kRecvSize);
        const int nUsed = XProtocol::ReadFromBuf(buf, len);
        if (nUsed > 0) m_aIDs.push_back(XNetHeader::IDOf(buf));
        return nUsed;
    }

    const char* m_pBuf = nullptr;
    std::vector<uint16_t> m_aIDs;
};

// What the client must make of `stream`: the messages it consumes, the bytes
// it holds after them, and whether it must close.
struct Walk {
    std::vector<uint16_t> aIDs;
    size_t nHeld = 0;
    bool bCloses = false;
};

Walk PlainWalk(const std::string& stream) {
    Walk stWalk;
    size_t nAt = 0;
    while (stream.size() - nAt >= XNetHeader::kSize) {
        const char* pHeader = stream.data() + nAt;
        const size_t nWhole = size_t(XNetHeader::kSize) + XNetHeader::BodyLenOf(pHeader);
        if (XNetHeader::CheckOf(pHeader) != XNetHeader::CheckWord(XNetHeader::BodyLenOf(pHeader)) ||
            nWhole > XNetWork::kMaxRead) {
            stWalk.bCloses = true;
            return stWalk;
        }
        if (stream.size() - nAt < nWhole) break;
        stWalk.aIDs.push_back(XNetHeader::IDOf(pHeader));
        nAt += nWhole;
    }
    stWalk.nHeld = stream.size() - nAt;
    return stWalk;
}

uint16_t Word(const uint8_t*& at, const uint8_t* end) {
    uint16_t value = 0;
    for (int i = 0; i < 2 && at < end; ++i) value = uint16_t(value | (*at++ << (8 * i)));
    return value;
}

class Session {
public:
    Session(XNetWork& net, xtest::LoopbackListener& server) : m_oNet(net) {
        Require(m_oNet.ConnectToServer("127.0.0.1", uint16_t(server.Port())));
        m_nPeer = server.Accept(-1);
        Require(m_nPeer >= 0);
        Require(m_oNet.GetSocket().SetReceiveBufferSize(1 << 18));
        m_dwCloses0 = XGameStateManger::m_dwNetCloses;
    }
    ~Session() { close(m_nPeer); }

    // The peer writes `bytes`; the client runs until its socket holds none.
    void Deliver(const std::string& bytes) {
        for (size_t nAt = 0; nAt < bytes.size() && m_oNet.IsOpen(); nAt += kPiece) {
            const std::string szPiece = bytes.substr(nAt, kPiece);
            const int nBefore = Held();
            Require(write(m_nPeer, szPiece.data(), szPiece.size()) == ssize_t(szPiece.size()));
            while (m_oNet.IsOpen() && Held() < nBefore + int(szPiece.size())) {
            }
            for (int nTick = 0; nTick < 100000 && m_oNet.IsOpen() && Held() > 0; ++nTick) m_oNet.Run();
            Require(!m_oNet.IsOpen() || Held() == 0);
        }
        m_szStream += bytes;
    }

    void Check(const WalkProtocol& protocol) const {
        const Walk stWalk = PlainWalk(m_szStream);
        const uint32_t dwCloses = XGameStateManger::m_dwNetCloses - m_dwCloses0;
        Require(protocol.m_aIDs == stWalk.aIDs);
        Require(dwCloses == (stWalk.bCloses ? 1u : 0u));
        Require(m_oNet.IsOpen() != stWalk.bCloses);
        if (!stWalk.bCloses) Require(m_oNet.GetRecvCount() == stWalk.nHeld);
    }

private:
    static constexpr size_t kPiece = 32768;
    int Held() {
        int nHeld = 0;
        ioctl(m_oNet.GetSocket().GetSOCKET(), FIONREAD, &nHeld);
        return nHeld;
    }

    XNetWork& m_oNet;
    int m_nPeer = -1;
    uint32_t m_dwCloses0 = 0;
    std::string m_szStream;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static xtest::LoopbackListener s_oServer;  // one for the whole run; each input connects afresh
    Require(s_oServer.IsListening());
    static WalkProtocol* s_pProtocol = new WalkProtocol;
    static XNetWork* s_pNet = new XNetWork(s_pProtocol);
    s_pProtocol->m_pBuf = s_pNet->GetRecvBuf();
    s_pProtocol->m_aIDs.clear();
    Session oSession(*s_pNet, s_oServer);

    std::string szPending;
    const uint8_t* pAt = data;
    const uint8_t* pEnd = data + size;
    while (pAt < pEnd) {
        const uint8_t byStep = *pAt++;
        if (byStep % 4 == 0 || byStep % 4 == 3) {
            const uint16_t wID = Word(pAt, pEnd);
            const uint16_t wBody = byStep % 4 == 0 ? Word(pAt, pEnd) : uint16_t(pAt < pEnd ? *pAt++ : 0);
            std::string szFrame(XNetHeader::kSize + size_t(wBody), '.');
            XNetHeader::Write(&szFrame[0], wBody, wID);
            if (byStep % 4 == 3) szFrame[1] = char(szFrame[1] ^ 0x80);
            szPending += szFrame;
        } else if (byStep % 4 == 1) {
            const size_t nCount = pAt < pEnd ? *pAt++ : 0;
            const size_t nTake = std::min<size_t>(nCount, size_t(pEnd - pAt));
            szPending.append(reinterpret_cast<const char*>(pAt), nTake);
            pAt += nTake;
        } else {
            oSession.Deliver(szPending);
            szPending.clear();
        }
    }
    oSession.Deliver(szPending);
    oSession.Check(*s_pProtocol);
    return 0;
}
