/*
 * Builds, reads, compares and prints the values that peer messages carry. Array items and record
 * fields share one vector of values; a record keeps its names in a second vector at the same
 * indexes, so a lookup by name finds the place in one and reads the other. A read that misses
 * returns a reference to one shared None value, so lookups can be chained without checks in
 * between. ToText recurses through nested values to give the text that logs and failure messages
 * show.
 */
#include "PeerValue.h"

namespace xpeer {

namespace {
const PeerValue g_stNone;

std::string QuotedBytes(const std::string& szBytes) {
    static const char szHex[] = "0123456789ABCDEF";
    std::string szText = "\"";
    for (const char c : szBytes) {
        // Unsigned, because a plain char may be signed and a byte such as 0xE9 would then give a
        // negative index into szHex. It is written as \xE9.
        const auto by = static_cast<uint8_t>(c);
        if (by >= 0x20 && by < 0x7F && c != '"' && c != '\\') {
            szText += c;
        } else {
            szText += "\\x";
            szText += szHex[by >> 4];
            szText += szHex[by & 15];
        }
    }
    return szText + "\"";
}
}  // namespace

PeerValue PeerValue::Array(std::initializer_list<PeerValue> aItems) {
    PeerValue stValue;
    stValue.m_eKind = Kind::Array;
    stValue.m_aItems.assign(aItems);
    return stValue;
}

PeerValue PeerValue::Record(std::initializer_list<std::pair<std::string, PeerValue>> aFields) {
    PeerValue stValue;
    stValue.m_eKind = Kind::Record;
    // Going through Set means that a repeated name keeps its first place and takes the last value.
    for (const auto& stField : aFields) stValue.Set(stField.first, stField.second);
    return stValue;
}

const PeerValue& PeerValue::operator[](size_t nIndex) const {
    return m_eKind == Kind::Array && nIndex < m_aItems.size() ? m_aItems[nIndex] : g_stNone;
}

const PeerValue& PeerValue::operator[](const std::string& szName) const {
    for (size_t i = 0; i < m_aszKeys.size(); ++i)
        if (m_aszKeys[i] == szName) return m_aItems[i];
    return g_stNone;
}

// A field that is there but holds None counts as absent.
bool PeerValue::Has(const std::string& szName) const { return !(*this)[szName].IsNone(); }

PeerValue& PeerValue::Push(PeerValue stItem) {
    if (m_eKind == Kind::None) m_eKind = Kind::Array;
    m_aItems.push_back(std::move(stItem));
    return *this;
}

PeerValue& PeerValue::Set(const std::string& szName, PeerValue stItem) {
    if (m_eKind == Kind::None) m_eKind = Kind::Record;
    for (size_t i = 0; i < m_aszKeys.size(); ++i) {
        if (m_aszKeys[i] == szName) {
            m_aItems[i] = std::move(stItem);
            return *this;
        }
    }
    m_aszKeys.push_back(szName);
    m_aItems.push_back(std::move(stItem));
    return *this;
}

// Field order counts: {a=1, b=2} and {b=2, a=1} are different.
bool PeerValue::operator==(const PeerValue& stOther) const {
    return m_eKind == stOther.m_eKind && m_nNum == stOther.m_nNum && m_szStr == stOther.m_szStr &&
           m_aszKeys == stOther.m_aszKeys && m_aItems == stOther.m_aItems;
}

std::string PeerValue::ToText() const {
    switch (m_eKind) {
    case Kind::None: return "none";
    case Kind::Number: return std::to_string(m_nNum);
    case Kind::String: return QuotedBytes(m_szStr);
    default: break;
    }
    const bool bRecord = m_eKind == Kind::Record;
    std::string szText = bRecord ? "{" : "[";
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        if (i) szText += ", ";
        if (bRecord) szText += m_aszKeys[i] + "=";
        szText += m_aItems[i].ToText();
    }
    return szText + (bRecord ? "}" : "]");
}

}  // namespace xpeer
