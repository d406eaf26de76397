/*
 * Builds frames and cuts them back out of a stream. The reader checks the header before it waits
 * for the body, so a wrong check word is reported as soon as the header is complete. Bodies pass
 * through unchanged; scrambling is a separate step.
 */
#include "PeerWire.h"

#include "XNet/XNetHeader.h"

namespace xpeer {

std::string PeerWire::Scramble(std::string szBytes) {
    // Seven bytes give 4: bytes 0 to 3 are reversed, bytes 4 to 6 stay in place.
    const size_t nWhole = szBytes.size() / 4 * 4;
    for (size_t i = 0; i < nWhole; i += 4) {
        std::swap(szBytes[i], szBytes[i + 3]);
        std::swap(szBytes[i + 1], szBytes[i + 2]);
    }
    for (char& c : szBytes) c = static_cast<char>(-static_cast<uint8_t>(c));
    return szBytes;
}

std::string PeerWire::Frame(uint16_t wID, const std::string& szBody) {
    std::string szFrame(XNetHeader::kSize, '\0');
    XNetHeader::Write(&szFrame[0], static_cast<uint16_t>(szBody.size()), wID);
    return szFrame + szBody;
}

std::string PeerWire::WithBadCheck(std::string szFrame) {
    const uint16_t wLen = XNetHeader::BodyLenOf(szFrame.data());
    XNetHeader::WriteWord(&szFrame[0], static_cast<uint16_t>(XNetHeader::CheckWord(wLen) ^ 1));
    return szFrame;
}

void PeerFrameReader::Append(const char* pData, size_t nLen) {
    // Next only moves m_nPos; the bytes it has passed are dropped here.
    m_szHeld.erase(0, m_nPos);
    m_nPos = 0;
    m_szHeld.append(pData, nLen);
}

PeerFrameReader::Result PeerFrameReader::Next(PeerFrame& stFrame) {
    if (Held() < XNetHeader::kSize) return Result::Waiting;
    const char* pHeader = m_szHeld.data() + m_nPos;
    const uint16_t wLen = XNetHeader::BodyLenOf(pHeader);
    if (XNetHeader::CheckOf(pHeader) != XNetHeader::CheckWord(wLen)) return Result::BadCheck;
    // m_nPos has not moved, so the next call reads this header again.
    if (Held() < XNetHeader::kSize + size_t(wLen)) return Result::Waiting;
    stFrame.wID = XNetHeader::IDOf(pHeader);
    stFrame.szBody.assign(pHeader + XNetHeader::kSize, wLen);
    m_nPos += XNetHeader::kSize + size_t(wLen);
    return Result::Frame;
}

void PeerFrameReader::Clear() {
    m_szHeld.clear();
    m_nPos = 0;
}

}  // namespace xpeer
