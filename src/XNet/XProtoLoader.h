#pragma once
// One load of the protocol description into an XProtocol: the defines, the
// types in two passes (names first, so items may nest any type), the nesting
// check, the messages and the Lua globals. Lives on the loader thread for the
// length of one load; every failure is logged with its text and makes Load
// false, keeping what was built.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <lua.hpp>
#include <tinyxml2.h>

#include "XBase/ZUNP/XStrHash.h"
#include "XNet/XProtocol.h"

class XPValue;

class XProtoLoader {
public:
    static constexpr uint32_t kMaxDefines = 4096;
    static constexpr uint32_t kMaxName = 63;  // type, define and item-type names, in bytes

    explicit XProtoLoader(XProtocol& proto);
    ~XProtoLoader();
    XProtoLoader(const XProtoLoader&) = delete;
    XProtoLoader& operator=(const XProtoLoader&) = delete;

    bool Load();
    // The XML loader's code or that of the attribute query that failed, else 0.
    int GetError() const { return m_nError; }

private:
    typedef ZUNP::XStrHash<long, kMaxDefines, 64, 1024, true> XDefineHash;
    typedef tinyxml2::XMLElement XElem;

    void MakeFolder();
    bool LoadDocument();
    bool ReadDefines(const XElem* root);
    bool ReadDefine(const XElem* define);
    bool ReadTypeNames(const XElem* types);
    bool MakeType(const XElem* type);
    bool ReadTypes(const XElem* types);
    bool CompleteType(const XElem* type);
    bool ReadItemNames(const XElem* type, XPParse& parse);
    bool ReadItem(const XElem* item, XPParse& parse, XPValue& value);
    bool ReadItemType(const XElem* item, const XPParse& parse, XPValue& value);
    bool ReadItemCount(const XElem* item, const XPParse& parse, XPValue& value);
    bool ReadItemRefer(const XElem* item, XPParse& parse, XPValue& value);
    bool CheckNesting();
    const XPParse* FindCycle(XPParse* start, std::unordered_map<const XPParse*, uint8_t>& marks);
    bool ReadMessages(const XElem* root);
    bool ReadMessage(const XElem* message);
    bool RegisterLua();
    static int RegisterGlobals(lua_State* L);
    void RegisterNames(lua_State* L) const;

    // The type's name; null (logged) when it has none.
    const char* TypeName(const XElem* type) const;
    // A copy of `text` in the description's string chain; null when there is no room.
    char* Keep(const char* text, size_t len);
    // A type of the description by a name the hash holds uncut; null for none.
    XPParse* FindType(const char* name);
    // False (logged) for a name over kMaxName bytes.
    bool NameFits(const char* name, const char* where) const;
    // False (logged) for a type name that would take its handler file out of the folder.
    bool StaysInFolder(const char* name) const;

    XProtocol& m_oProto;
    tinyxml2::XMLDocument m_oDoc;
    std::unique_ptr<XDefineHash> m_pDefines;
    std::unique_ptr<long[]> m_alDefine;
    uint32_t m_dwDefines = 0;
    const XElem* m_pMessages = nullptr;
    char m_szFolder[XProtocol::PATH_SIZE] = {};
    int m_nError = 0;
};
