/*
 * Turns an XML protocol description into tables of record types and messages, and answers lookups
 * by name or id from them. Both loaders parse a document and hand it to Load, whose passes build
 * on each other: items need the defines and type names, and messages need the type names. A
 * failure goes through Fail, which empties the tables, so the lookups find nothing after a failed
 * load rather than half a description.
 */
#include "PeerProtocol.h"

#include <tinyxml2.h>

#include <cctype>

namespace xpeer {

namespace {
using tinyxml2::XMLElement;

constexpr size_t kMaxNameLen = 63;
constexpr size_t kMaxTypes = 4096;
constexpr size_t kMaxDefines = 4096;
const char* const g_aszCodeNames[kCodeCount] = {"USERDEF", "STRING", "CHAR", "BYTE", "SHORT",
                                                "WORD", "INT", "LONG", "DWORD", "WSTRING"};

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// and a char above 127 may be negative.
std::string Lower(const std::string& szText) {
    std::string szLower = szText;
    for (char& c : szLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return szLower;
}

std::string AttrOf(const XMLElement* pElem, const char* szName) {
    const char* szValue = pElem->Attribute(szName);
    return szValue ? szValue : "";
}

bool IsDecimal(const std::string& szText) {
    if (szText.empty()) return false;
    for (const char c : szText)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A type name becomes a handler file name beside the description.
bool IsFileSafe(const std::string& szName) {
    return szName.find_first_of("/\\") == std::string::npos && szName.find("..") == std::string::npos;
}
}  // namespace

uint8_t PeerProtocol::CodeOf(const std::string& szName) {
    if (szName.empty()) return kUserDef;
    const std::string szLower = Lower(szName);
    // Code order decides for a short prefix: "w" gives WORD, which comes before WSTRING, and "s"
    // gives STRING before SHORT. A text longer than the code name can't match, so "wordy" ends as
    // kUserDef.
    for (uint8_t by = 0; by < kCodeCount; ++by)
        if (Lower(g_aszCodeNames[by]).compare(0, szLower.size(), szLower) == 0) return by;
    return kUserDef;
}

bool PeerProtocol::LoadFile(const std::string& szPath) {
    tinyxml2::XMLDocument stDoc;
    if (stDoc.LoadFile(szPath.c_str()) != tinyxml2::XML_SUCCESS) return Fail("cannot read " + szPath);
    return Load(stDoc);
}

bool PeerProtocol::LoadText(const std::string& szXml) {
    tinyxml2::XMLDocument stDoc;
    if (stDoc.Parse(szXml.c_str(), szXml.size()) != tinyxml2::XML_SUCCESS) return Fail("not XML");
    return Load(stDoc);
}

int PeerProtocol::TypeIndex(const std::string& szName) const {
    const auto it = m_mapTypeIndex.find(szName);
    return it == m_mapTypeIndex.end() ? -1 : it->second;
}

int PeerProtocol::TypeOfID(uint16_t wID) const {
    const auto it = m_mapIDType.find(wID);
    return it == m_mapIDType.end() ? -1 : it->second;
}

int PeerProtocol::IDOf(const std::string& szName) const {
    const auto it = m_mapNameID.find(szName);
    return it == m_mapNameID.end() ? -1 : it->second;
}

std::string PeerProtocol::NameOf(uint16_t wID) const {
    for (const auto& stEntry : m_mapNameID)
        if (stEntry.second == wID) return stEntry.first;
    return std::string();
}

// Callers build szError before the tables are cleared, so it may quote a name held in them.
// References into m_aTypes are dead afterwards, so a caller has to return without touching its
// type or item again.
bool PeerProtocol::Fail(const std::string& szError) {
    m_szError = szError;
    m_aTypes.clear();
    m_mapTypeIndex.clear();
    m_mapIDType.clear();
    m_mapNameID.clear();
    m_mapDefines.clear();
    return false;
}

bool PeerProtocol::Load(const tinyxml2::XMLDocument& stDoc) {
    // Used here as a reset: it drops the tables and the error of an earlier load, so one object
    // can load again.
    Fail("");
    const XMLElement* pRoot = stDoc.RootElement();
    if (!pRoot) return Fail("no root");
    if (!ReadDefines(pRoot->FirstChildElement("defines"))) return false;
    const XMLElement* pTypes = pRoot->FirstChildElement("types");
    if (!pTypes) return Fail("no types");
    if (!ReadTypeNames(pTypes)) return false;
    size_t nType = 0;
    // This walk meets the same type elements in the same order as ReadTypeNames, so nType matches
    // the index stored there. m_aTypes no longer grows, which keeps the references passed to
    // ReadItems valid.
    for (const XMLElement* p = pTypes->FirstChildElement("type"); p; p = p->NextSiblingElement("type"))
        if (!ReadItems(p, m_aTypes[nType++])) return false;
    // One set of marks serves all starting points, so a type whose walk has ended is not walked
    // again.
    std::vector<uint8_t> aMarks(m_aTypes.size(), 0);
    for (size_t i = 0; i < m_aTypes.size(); ++i)
        if (NestsItself(static_cast<int>(i), aMarks)) return Fail("type " + m_aTypes[i].szName + " nests itself");
    const XMLElement* pMessages = pRoot->FirstChildElement("messages");
    if (!pMessages) return Fail("no messages");
    if (!ReadMessages(pMessages)) return false;
    m_mapDefines.clear();
    return true;
}

bool PeerProtocol::ReadDefines(const XMLElement* pDefines) {
    if (!pDefines) return true;
    size_t nCount = 0;
    for (const XMLElement* p = pDefines->FirstChildElement("define"); p; p = p->NextSiblingElement("define")) {
        const std::string szName = AttrOf(p, "name");
        int nValue = 0;
        if (szName.empty() || szName.size() > kMaxNameLen) return Fail("define name '" + szName + "'");
        if (p->QueryIntAttribute("value", &nValue) != tinyxml2::XML_SUCCESS) return Fail("define value " + szName);
        if (++nCount > kMaxDefines) return Fail("more than 4096 defines");
        // Only the low 16 bits are kept: 65537 is stored as 1 and -1 as 65535.
        m_mapDefines.emplace(szName, static_cast<uint16_t>(nValue));  // a repeated name keeps its first value
    }
    return true;
}

bool PeerProtocol::ReadTypeNames(const XMLElement* pTypes) {
    for (const XMLElement* p = pTypes->FirstChildElement("type"); p; p = p->NextSiblingElement("type")) {
        PeerType stType;
        stType.szName = AttrOf(p, "name");
        if (stType.szName.empty() || stType.szName.size() > kMaxNameLen || !IsFileSafe(stType.szName))
            return Fail("type name '" + stType.szName + "'");
        if (m_aTypes.size() == kMaxTypes || TypeIndex(stType.szName) >= 0)
            return Fail("type " + stType.szName + " repeated or one too many");
        // The index is the size before the push, so the first type gets 0. The name also has to be
        // copied before the move below empties it.
        m_mapTypeIndex.emplace(stType.szName, static_cast<int>(m_aTypes.size()));
        m_aTypes.push_back(std::move(stType));
    }
    return true;
}

bool PeerProtocol::ReadItems(const XMLElement* pType, PeerType& stType) {
    for (const XMLElement* p = pType->FirstChildElement("item"); p; p = p->NextSiblingElement("item")) {
        PeerItem stItem;
        stItem.szName = AttrOf(p, "name");
        if (!p->Attribute("name")) return Fail("item without a name in " + stType.szName);
        stType.aItems.push_back(stItem);
    }
    // Every name first: a refer may name a later item.
    size_t nItem = 0;
    for (const XMLElement* p = pType->FirstChildElement("item"); p; p = p->NextSiblingElement("item"))
        if (!ReadItem(p, stType, stType.aItems[nItem++])) return false;
    return true;
}

bool PeerProtocol::ReadItem(const XMLElement* pItem, const PeerType& stType, PeerItem& stItem) {
    const std::string szWhere = stType.szName + "." + stItem.szName;
    const std::string szType = AttrOf(pItem, "type");
    if (szType.empty() || szType.size() > kMaxNameLen) return Fail("item type of " + szWhere);
    // Built-in names win over the description's own: an item of type "Str" is a STRING by prefix,
    // even if the description declares a type of that name.
    stItem.byCode = CodeOf(szType);
    if (stItem.byCode == kUserDef) {
        stItem.nUserDef = TypeIndex(szType);
        if (stItem.nUserDef < 0) return Fail("unknown type " + szType + " in " + szWhere);
    }
    if (const char* szCount = pItem->Attribute("count")) {
        const std::string szText = szCount;
        // At most nine digits are converted, which keeps stoul in range for a longer text. Zero
        // stands for "no number", so "0" is looked up as a define name like other text. 70000
        // passes and is stored as 4464.
        const unsigned long nNumber = IsDecimal(szText) ? std::stoul(szText.substr(0, 9)) : 0;
        const auto it = m_mapDefines.find(szText);
        if (nNumber == 0 && it == m_mapDefines.end()) return Fail("count " + szText + " of " + szWhere);
        stItem.wCount = static_cast<uint16_t>(nNumber != 0 ? nNumber : it->second);  // kept in 16 bits
    }
    if (const char* szRefer = pItem->Attribute("refer")) {
        for (size_t i = 0; i < stType.aItems.size() && stItem.nRefer < 0; ++i)
            if (stType.aItems[i].szName == szRefer) stItem.nRefer = static_cast<int>(i);
        if (stItem.nRefer < 0) return Fail(std::string("refer ") + szRefer + " of " + szWhere);
    }
    return true;
}

bool PeerProtocol::ReadMessages(const XMLElement* pMessages) {
    for (const XMLElement* p = pMessages->FirstChildElement("message"); p; p = p->NextSiblingElement("message")) {
        unsigned nID = 0;
        if (p->QueryUnsignedAttribute("id", &nID) != tinyxml2::XML_SUCCESS || nID > kMaxID)
            return Fail("message id '" + AttrOf(p, "id") + "'");
        const auto wID = static_cast<uint16_t>(nID);
        const int nType = TypeIndex(AttrOf(p, "type"));
        if (TypeOfID(wID) >= 0 || nType < 0) return Fail("message " + std::to_string(nID) + " reused or untyped");
        m_mapIDType.emplace(wID, nType);
        // The name is optional. A repeated one keeps its first id, so IDOf doesn't lead to the
        // later message, which is still found by its id.
        if (const char* szName = p->Attribute("name")) m_mapNameID.emplace(szName, wID);
    }
    return true;
}

// Depth-first walk of the USERDEF items: 1 marks a type on the current path, 2 one found clean.
bool PeerProtocol::NestsItself(int nType, std::vector<uint8_t>& aMarks) const {
    // If A holds B and B holds A, the walk marks both with 1, meets A again and returns true.
    // Meeting a 2 returns false, so two items of the same nested type are no cycle.
    if (aMarks[nType] != 0) return aMarks[nType] == 1;
    aMarks[nType] = 1;
    for (const PeerItem& stItem : m_aTypes[nType].aItems)
        if (stItem.nUserDef >= 0 && NestsItself(stItem.nUserDef, aMarks)) return true;
    aMarks[nType] = 2;
    return false;
}

}  // namespace xpeer
