#pragma once
// The protocol description as the test peer reads it: defines, record types
// with their items in wire order, and messages by id and name. Read with
// tinyxml2 on its own, so that the peer checks the client rather than
// sharing its mistakes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xpeer {

// Item codes, in the order the description's type names are matched.
enum PeerCode : uint8_t {
    kUserDef, kString, kChar, kByte, kShort, kWord, kInt, kLong, kDword, kWString, kCodeCount
};

struct PeerItem {
    std::string szName;
    uint8_t byCode = kUserDef;
    uint16_t wCount = 1;
    int nRefer = -1;    // index of the item of the same type that gives the count
    int nUserDef = -1;  // index of the nested type of a USERDEF item
};

struct PeerType {
    std::string szName;
    std::vector<PeerItem> aItems;
};

class PeerProtocol {
public:
    static constexpr uint16_t kMaxID = 4095;

    // False with Error() set when the description breaks a rule of the loader.
    bool LoadFile(const std::string& szPath);
    bool LoadText(const std::string& szXml);
    const std::string& Error() const { return m_szError; }

    const std::vector<PeerType>& Types() const { return m_aTypes; }
    int TypeIndex(const std::string& szName) const;
    // Type index of message `wID`, -1 when the id carries none.
    int TypeOfID(uint16_t wID) const;
    // Id of the message named `szName`, -1 when none has that name.
    int IDOf(const std::string& szName) const;
    // Name of message `wID`, empty when no message has that id.
    std::string NameOf(uint16_t wID) const;

    // The built-in code that `szName` names: a case-insensitive prefix of a
    // code name, the first in code order; kUserDef when none (or empty).
    static uint8_t CodeOf(const std::string& szName);

private:
    bool Load(const tinyxml2::XMLDocument& stDoc);
    bool Fail(const std::string& szError);
    bool ReadDefines(const tinyxml2::XMLElement* pDefines);
    bool ReadTypeNames(const tinyxml2::XMLElement* pTypes);
    bool ReadItems(const tinyxml2::XMLElement* pType, PeerType& stType);
    bool ReadItem(const tinyxml2::XMLElement* pItem, const PeerType& stType, PeerItem& stItem);
    bool ReadMessages(const tinyxml2::XMLElement* pMessages);
    bool NestsItself(int nType, std::vector<uint8_t>& aMarks) const;

    std::string m_szError;
    std::vector<PeerType> m_aTypes;
    std::map<std::string, int> m_mapTypeIndex;
    std::map<uint16_t, int> m_mapIDType;
    std::map<std::string, uint16_t> m_mapNameID;
    std::map<std::string, uint16_t> m_mapDefines;  // only while loading
};

}  // namespace xpeer
