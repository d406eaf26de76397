#pragma once
// Bodies to value trees and back, by the record types of a description:
// big-endian numbers, 16-bit counted strings, counts fixed, by define or by
// the last value of another item (kept across messages, both ways, as the
// client keeps it). Strings go out as the raw bytes given; a WSTRING reads
// as its own bytes (the client's table holds two zero bytes more).
#include <cstdint>
#include <string>
#include <vector>

#include "PeerProtocol.h"
#include "PeerValue.h"

namespace xpeer {

class PeerCodec {
public:
    static constexpr size_t kMaxBody = 65535;
    static constexpr uint32_t kMaxElements = 65535;

    explicit PeerCodec(const PeerProtocol& oProto);

    // The body of type `nType` from `stRecord`; false (with Error()) when a
    // field has the wrong kind, a count is bad or the body passes 65,535 bytes.
    // Absent fields are 0, empty strings, empty arrays or empty records.
    bool Encode(int nType, const PeerValue& stRecord, std::string& szOut);
    // Reads a record of type `nType` from the front of `szBody` into
    // `stRecord`; returns the bytes it took, -1 (with Error()) when the body
    // is too short or a count is bad.
    int Decode(int nType, const std::string& szBody, PeerValue& stRecord);
    const std::string& Error() const { return m_szError; }

private:
    // Element count of `stItem` of type `nType`, or -1 when its refer is bad.
    int64_t CountOf(int nType, const PeerItem& stItem) const;
    bool Fail(const std::string& szError);
    bool EncodeRecord(int nType, const PeerValue& stRecord, std::string& szOut);
    bool EncodeItem(int nType, size_t nItem, const PeerValue& stField, std::string& szOut);
    bool EncodeElement(int nType, size_t nItem, const PeerValue& stElement, std::string& szOut);
    bool DecodeRecord(int nType, const std::string& szBody, size_t& nPos, PeerValue& stRecord);
    bool DecodeItem(int nType, size_t nItem, const std::string& szBody, size_t& nPos, PeerValue& stRecord);
    bool DecodeElement(int nType, size_t nItem, const std::string& szBody, size_t& nPos, PeerValue& stOut);

    const PeerProtocol& m_oProto;
    std::vector<std::vector<uint32_t>> m_aadwLast;  // last value of every item, by type
    std::string m_szError;
};

}  // namespace xpeer
