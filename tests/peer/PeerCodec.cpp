/*
 * Turns records into big-endian message bodies and back, walking the item list the protocol gives
 * for a type. Both directions run through the same three layers: a record loops over its items, an
 * item settles how many elements it has, and an element is a number, a string or a nested record
 * that starts the walk again. They share a table of the last number coded for each item, from
 * which later items take their counts, so a counting item must come before the array it counts.
 */
#include "PeerCodec.h"

#include <algorithm>

namespace xpeer {

namespace {
// Bytes of a number on the wire by code; 0 for strings and records.
size_t WidthOf(uint8_t byCode) {
    switch (byCode) {
    case kChar:
    case kByte: return 1;
    case kShort:
    case kWord: return 2;
    case kInt:
    case kLong:
    case kDword: return 4;
    default: return 0;
    }
}

// A number as the receiver reads it: CHAR and BYTE unsigned, SHORT signed,
// WORD unsigned, the 32-bit ones signed (DWORD too).
int64_t AsRead(uint8_t byCode, uint32_t dwBits) {
    // Examples: a BYTE of 0xC8 gives 200, a SHORT of 0xFFFE gives -2, and a DWORD of 0xFFFFFFFF
    // gives -1.
    switch (byCode) {
    case kChar:
    case kByte: return dwBits & 0xFF;
    case kShort: return static_cast<int16_t>(dwBits);
    case kWord: return dwBits & 0xFFFF;
    default: return static_cast<int32_t>(dwBits);
    }
}

void PutBig(std::string& szOut, uint32_t dwBits, size_t nWidth) {
    // Highest byte first: 0x1234 in width 2 goes out as 12 34. Bits above the width are dropped,
    // and the test before the decrement keeps the unsigned index from wrapping.
    for (size_t i = nWidth; i-- > 0;) szOut += static_cast<char>((dwBits >> (8 * i)) & 0xFF);
}

// The caller must have checked that nWidth bytes remain at nPos.
uint32_t GetBig(const std::string& szIn, size_t nPos, size_t nWidth) {
    uint32_t dwBits = 0;
    for (size_t i = 0; i < nWidth; ++i) dwBits = (dwBits << 8) | static_cast<uint8_t>(szIn[nPos + i]);
    return dwBits;
}

bool IsString(uint8_t byCode) { return byCode == kString || byCode == kWString; }
}  // namespace

PeerCodec::PeerCodec(const PeerProtocol& oProto) : m_oProto(oProto) {
    // One zeroed slot per item, indexed by type and then item just as the protocol's own lists
    // are.
    for (const PeerType& stType : oProto.Types()) m_aadwLast.emplace_back(stType.aItems.size(), 0u);
}

// Returns false so that callers can return the call itself. A later success does not clear the
// text.
bool PeerCodec::Fail(const std::string& szError) {
    m_szError = szError;
    return false;
}

// A fixed count comes from the item itself; a referred one from the last number coded for that
// item of the same type. -1 means no usable count: the item referred to is not a number, or it
// reads as negative. Larger counts are cut to kMaxElements.
int64_t PeerCodec::CountOf(int nType, const PeerItem& stItem) const {
    if (stItem.nRefer < 0) return stItem.wCount;
    const uint8_t byCode = m_oProto.Types()[nType].aItems[stItem.nRefer].byCode;
    if (WidthOf(byCode) == 0) return -1;
    // The slot holds all 32 bits given to the encoder, so it is narrowed as the receiver will see
    // it: 258 put in a BYTE counts as 2.
    const int64_t nCount = AsRead(byCode, m_aadwLast[nType][stItem.nRefer]);
    return nCount < 0 ? -1 : std::min<int64_t>(nCount, kMaxElements);
}

// On failure szOut keeps whatever was written before the error.
bool PeerCodec::Encode(int nType, const PeerValue& stRecord, std::string& szOut) {
    szOut.clear();
    if (!EncodeRecord(nType, stRecord, szOut)) return false;
    return szOut.size() <= kMaxBody || Fail("body of " + std::to_string(szOut.size()) + " bytes");
}

bool PeerCodec::EncodeRecord(int nType, const PeerValue& stRecord, std::string& szOut) {
    if (stRecord.GetKind() != PeerValue::Kind::Record && !stRecord.IsNone())
        return Fail("not a record for " + m_oProto.Types()[nType].szName);
    const std::vector<PeerItem>& aItems = m_oProto.Types()[nType].aItems;
    for (size_t i = 0; i < aItems.size(); ++i)
        if (!EncodeItem(nType, i, stRecord[aItems[i].szName], szOut)) return false;
    return true;
}

bool PeerCodec::EncodeItem(int nType, size_t nItem, const PeerValue& stField, std::string& szOut) {
    const PeerItem& stItem = m_oProto.Types()[nType].aItems[nItem];
    if (IsString(stItem.byCode)) return EncodeElement(nType, nItem, stField, szOut);
    const int64_t nCount = CountOf(nType, stItem);
    if (nCount < 0) return Fail("bad count of " + stItem.szName);
    // A referred count of 1 still takes an array; only a fixed count of 1 takes the bare value.
    if (nCount == 1 && stItem.nRefer < 0) return EncodeElement(nType, nItem, stField, szOut);
    if (stField.GetKind() != PeerValue::Kind::Array && !stField.IsNone())
        return Fail("not an array for " + stItem.szName);
    // The count, not the array's length, decides how many elements are written. Passing kMaxBody
    // ends the loop without an error, since Encode refuses the oversized body at the end.
    for (int64_t i = 0; i < nCount && szOut.size() <= kMaxBody; ++i)
        if (!EncodeElement(nType, nItem, stField[static_cast<size_t>(i)], szOut)) return false;
    return true;
}

bool PeerCodec::EncodeElement(int nType, size_t nItem, const PeerValue& stElement, std::string& szOut) {
    const PeerItem& stItem = m_oProto.Types()[nType].aItems[nItem];
    if (stItem.byCode == kUserDef) return EncodeRecord(stItem.nUserDef, stElement, szOut);
    if (IsString(stItem.byCode)) {
        const std::string& szBytes = stElement.Str();
        if (szBytes.size() > kMaxBody) return Fail("string too long for " + stItem.szName);
        PutBig(szOut, static_cast<uint32_t>(szBytes.size()), 2);
        szOut += szBytes;
        return true;
    }
    // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF and a SHORT sends FF FF.
    const auto dwBits = static_cast<uint32_t>(static_cast<uint64_t>(stElement.Num()));
    m_aadwLast[nType][nItem] = dwBits;
    PutBig(szOut, dwBits, WidthOf(stItem.byCode));
    return true;
}

// Returns the bytes used, which may be fewer than the body holds, or -1. After a failure stRecord
// keeps the fields read so far.
int PeerCodec::Decode(int nType, const std::string& szBody, PeerValue& stRecord) {
    size_t nPos = 0;
    stRecord = PeerValue::Record();
    return DecodeRecord(nType, szBody, nPos, stRecord) ? static_cast<int>(nPos) : -1;
}

bool PeerCodec::DecodeRecord(int nType, const std::string& szBody, size_t& nPos, PeerValue& stRecord) {
    for (size_t i = 0; i < m_oProto.Types()[nType].aItems.size(); ++i)
        if (!DecodeItem(nType, i, szBody, nPos, stRecord)) return false;
    return true;
}

bool PeerCodec::DecodeItem(int nType, size_t nItem, const std::string& szBody, size_t& nPos, PeerValue& stRecord) {
    const PeerItem& stItem = m_oProto.Types()[nType].aItems[nItem];
    PeerValue stValue;
    // Strings carry their own length, so the item's count is not looked at, as in encoding.
    if (IsString(stItem.byCode)) {
        if (!DecodeElement(nType, nItem, szBody, nPos, stValue)) return false;
        stRecord.Set(stItem.szName, std::move(stValue));
        return true;
    }
    const int64_t nCount = CountOf(nType, stItem);
    if (nCount < 0) return Fail("bad count of " + stItem.szName);
    // An empty array leaves its field unset, and is accepted even at the very end of the body.
    if (nCount == 0) return true;
    if (nPos == szBody.size()) return Fail("no bytes left for " + stItem.szName);
    const bool bArray = nCount > 1 || stItem.nRefer >= 0;
    for (int64_t i = 0; i < nCount; ++i) {
        PeerValue stElement;
        if (!DecodeElement(nType, nItem, szBody, nPos, stElement)) return false;
        if (!bArray) stValue = std::move(stElement);
        else stValue.Push(std::move(stElement));
        // Stops a large count as soon as the bytes run out, even when the elements are records
        // that could take no bytes.
        if (i + 1 < nCount && nPos == szBody.size()) return Fail("body ends inside " + stItem.szName);
    }
    stRecord.Set(stItem.szName, std::move(stValue));
    return true;
}

bool PeerCodec::DecodeElement(int nType, size_t nItem, const std::string& szBody, size_t& nPos, PeerValue& stOut) {
    const PeerItem& stItem = m_oProto.Types()[nType].aItems[nItem];
    if (stItem.byCode == kUserDef) {
        stOut = PeerValue::Record();
        return DecodeRecord(stItem.nUserDef, szBody, nPos, stOut);
    }
    const size_t nLeft = szBody.size() - nPos;
    if (IsString(stItem.byCode)) {
        const size_t nLen = nLeft < 2 ? 0 : GetBig(szBody, nPos, 2);
        // The test for two bytes comes first, as nLeft - 2 would wrap below that. With 00 03 61 62
        // 63 left, nLen is 3 and exactly fits the 3 bytes after the prefix.
        if (nLeft < 2 || nLen > nLeft - 2) return Fail("string length of " + stItem.szName);
        std::string szBytes = szBody.substr(nPos + 2, nLen);
        // Only a kString is cut at its first zero byte; a kWString keeps them. The position below
        // still moves by the full wire length, so the next item starts in the right place.
        if (stItem.byCode == kString) szBytes = szBytes.substr(0, szBytes.find('\0'));
        stOut = PeerValue(std::move(szBytes));
        nPos += 2 + nLen;
        return true;
    }
    const size_t nWidth = WidthOf(stItem.byCode);
    if (nWidth > nLeft) return Fail("body ends inside " + stItem.szName);
    const uint32_t dwBits = GetBig(szBody, nPos, nWidth);
    // Noted before the next item is read, which may take its count from here.
    m_aadwLast[nType][nItem] = dwBits;
    stOut = PeerValue(AsRead(stItem.byCode, dwBits));
    nPos += nWidth;
    return true;
}

}  // namespace xpeer
