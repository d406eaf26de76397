#pragma once
// Framing of the game-server stream: the shared 8-byte header, the client's
// body scrambling, and a reader that cuts whole frames from bytes that
// arrive in any pieces.
#include <cstdint>
#include <string>

namespace xpeer {

struct PeerFrame {
    uint16_t wID = 0;
    std::string szBody;  // as it came: still scrambled when a client sent it
};

class PeerWire {
public:
    PeerWire() = delete;

    // Each whole group of four bytes reversed and every byte negated; the
    // last len % 4 bytes negated in place. Its own inverse.
    static std::string Scramble(std::string szBytes);
    // Header and body; the body must fit the header's 16-bit length.
    static std::string Frame(uint16_t wID, const std::string& szBody);
    // The same frame with a check word that no body length gives.
    static std::string WithBadCheck(std::string szFrame);
};

class PeerFrameReader {
public:
    enum class Result : uint8_t { Waiting, Frame, BadCheck };

    void Append(const char* pData, size_t nLen);
    // Cuts the next whole frame off the bytes held; BadCheck leaves them as they are.
    Result Next(PeerFrame& stFrame);
    size_t Held() const { return m_szHeld.size() - m_nPos; }
    void Clear();

private:
    std::string m_szHeld;
    size_t m_nPos = 0;  // start of the bytes not yet cut off
};

}  // namespace xpeer
