/*
 * Turns an XML description into linked type objects inside an XProtocol and gives its message ids
 * to Lua. Load runs its steps in a fixed order because the later ones look up what the earlier
 * ones stored: item counts need the defines, nested types need every type name, messages need the
 * types. The element walks go through EachChild, whose callback stops the walk by returning false,
 * and that result travels up to Load. Kept strings, types and message slots land in the protocol
 * and outlive the loader, while the defines and the XML document end with it.
 */
#include "XNet/XProtoLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "XBase/XCatch.h"
#include "XNet/XNetHeader.h"
#include "XNet/XPParse.h"
#include "XNet/XPValue.h"
#include "XNet/XProtoType.h"
#include "XRender/XDirector.h"
#include "engine/io/XmlLoader.h"
#include "engine/script/LuaEngine.h"

namespace {

// The worker index the loader reads the application package with.
const unsigned char kReadIndex = 2;
// Item indexes and counts are 16-bit.
const uint32_t kMaxItems = 0xFFFF;
// A name with its folder and ".lua" fits a path buffer of this size.
const size_t kHandlerPathSize = XProtocol::PATH_SIZE + XProtoLoader::kMaxName + 8;

// Calls f on each child element of `parent` named `name`, in order, until one
// gives false; false then.
template <typename F>
bool EachChild(const tinyxml2::XMLElement* parent, const char* name, F f) {
    // With no child of that name the loop body never runs and the result is true, so an empty
    // 'defines', 'types' or 'messages' element passes.
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name))
        if (!f(e)) return false;
    return true;
}

// The text's decimal value as atoi reads it, kept in its low 16 bits; 0 for none.
uint16_t DecimalOf(const char* text) {
    // Text that does not start with a number gives 0, which ReadItemCount takes as a sign to try a
    // define. Parsing stops at the first character that is no digit, so "12x" gives 12.
    const long long value = std::strtoll(text, nullptr, 10);
    return uint16_t(static_cast<unsigned long long>(value));
}

}  // namespace

// The define array has its full kMaxDefines slots from the start and never grows, so the slot
// addresses that ReadDefine hands to the hash stay valid for the loader's life.
XProtoLoader::XProtoLoader(XProtocol& proto)
    : m_oProto(proto), m_pDefines(new XDefineHash), m_alDefine(new long[kMaxDefines]()) {}

XProtoLoader::~XProtoLoader() = default;

bool XProtoLoader::Load() {
    try {
        MakeFolder();
        // This also guarantees a root element, which is why the root is used below without a null
        // test.
        if (!LoadDocument()) return false;
        const XElem* root = m_oDoc.RootElement();
        if (!ReadDefines(root)) return false;
        const XElem* types = root->FirstChildElement("types");
        if (!types) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s find 'types' failed!", m_oProto.m_szPath);
            return false;
        }
        // The && chain stops at the first failing step, so the Lua globals are registered only
        // when all types and messages have been read.
        return ReadTypeNames(types) && ReadTypes(types) && ReadMessages(root) && RegisterLua();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Takes the description's own folder as the place of the handler scripts. It must run before
// MakeType, which puts m_szFolder in front of every type name.
void XProtoLoader::MakeFolder() {
    try {
        const char* path = m_oProto.m_szPath;
        const char* slash = std::strrchr(path, '/');
        const char* back = std::strrchr(path, '\\');
        // Both separators count and the later one wins: in "res/net\proto.xml" the slash is at 3
        // and the backslash at 7, so the folder becomes "res/net/".
        if (back && (!slash || back > slash)) slash = back;
        const int len = slash ? int(slash - path) : 0;
        std::snprintf(m_szFolder, sizeof m_szFolder, "%.*s/", len, path);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XProtoLoader::LoadDocument() {
    try {
        const char* path = m_oProto.m_szPath;
        // The code is stored on success too, where it is 0. A document without a root therefore
        // makes Load fail while GetError still gives 0.
        m_nError = eng::loadXmlFile(m_oDoc, path, kReadIndex);
        if (m_nError != tinyxml2::XML_SUCCESS) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s failed!", path);
            return false;
        }
        if (m_oDoc.RootElement()) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s find root failed!", path);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadDefines(const XElem* root) {
    try {
        const XElem* defines = root->FirstChildElement("defines");
        // The 'defines' element is optional, unlike 'types' and 'messages', whose absence fails
        // the load.
        if (!defines || EachChild(defines, "define", [this](const XElem* e) { return ReadDefine(e); })) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s error in 'defines'!", m_oProto.m_szPath);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadDefine(const XElem* define) {
    try {
        const char* path = m_oProto.m_szPath;
        const char* name = define->Attribute("name");
        if (!name) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s find 'name' failed in 'define'!", path);
            return false;
        }
        // Names are limited to what the hash holds uncut; otherwise two long names with the same
        // beginning could be taken for one.
        if (!NameFits(name, "'define'.'name'")) return false;
        // Tested before a slot is taken, so m_dwDefines never passes kMaxDefines and the index
        // below stays inside the array.
        if (m_dwDefines >= kMaxDefines) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s more than %u 'define' in 'defines'!",
                                path, unsigned(kMaxDefines));
            return false;
        }
        int nValue = 0;
        // The query fails both for a missing attribute and for text that is no integer; the code
        // tells GetError's caller which it was.
        const tinyxml2::XMLError error = define->QueryIntAttribute("value", &nValue);
        if (error != tinyxml2::XML_SUCCESS) {
            m_nError = error;
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s find 'value' failed in 'define'.'value' %s!", path, name);
            return false;
        }
        long& slot = m_alDefine[m_dwDefines++];
        slot = nValue;
        m_pDefines->Push(name, &slot);  // a repeated name keeps its first value
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// First pass over the types: it creates an empty XPParse for each name, so that in the second pass
// an item can point at a type that stands later in the document.
bool XProtoLoader::ReadTypeNames(const XElem* types) {
    try {
        if (EachChild(types, "type", [this](const XElem* e) { return MakeType(e); })) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s error in 'types'!", m_oProto.m_szPath);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::MakeType(const XElem* type) {
    try {
        const char* path = m_oProto.m_szPath;
        const char* name = TypeName(type);
        if (!name) return false;
        // Both tests come before anything is built, because the name becomes a hash key as well as
        // part of a file path.
        if (!NameFits(name, "'type'.'name'") || !StaysInFolder(name)) return false;
        // The unique_ptr owns the object until the hash has accepted it, so each failing return
        // before release() frees it.
        std::unique_ptr<XPParse> parse(new (std::nothrow) XPParse);
        char szLuaPath[kHandlerPathSize];
        // The folder takes at most PATH_SIZE - 1 bytes, the name 63, the ending 4 and the
        // terminator 1, which together is 4 bytes less than the buffer has.
        std::snprintf(szLuaPath, sizeof szLuaPath, "%s%s.lua", m_szFolder, name);
        // The attribute text belongs to the XML document and goes away with the loader, so the
        // type gets copies that live in the protocol.
        char* szName = Keep(name, std::strlen(name));
        char* szKept = Keep(szLuaPath, std::strlen(szLuaPath));
        if (!parse || !szName || !szKept || !m_oProto.m_hshType.Push(szName, parse.get())) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s push hash in 'type'.'name' %s!", path,
                                name);
            return false;
        }
        parse->m_szName = szName;
        parse->m_szLuaPath = szKept;
        parse.release();  // the hash holds it now
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadTypes(const XElem* types) {
    try {
        // The nesting check waits until every type is complete, because it follows the m_pUserDef
        // links that ReadItemType sets.
        if (EachChild(types, "type", [this](const XElem* e) { return CompleteType(e); }) && CheckNesting()) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s error in parse 'types'!", m_oProto.m_szPath);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Second pass for one type, in three walks over its 'item' children: count them, read their names,
// then read the rest. The walks see the same elements in the same order, so the n-th element
// always belongs to the n-th XPValue.
bool XProtoLoader::CompleteType(const XElem* type) {
    try {
        const char* path = m_oProto.m_szPath;
        const char* name = TypeName(type);
        if (!name) return false;
        XPParse* parse = FindType(name);
        if (!parse) {
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s get XPParse from hash in 'type'.'name' %s!", path, name);
            return false;
        }
        uint32_t dwItems = 0;
        // The walk ends at 65536, one past the limit, which is enough to tell that there are too
        // many; the count is cut to 16 bits only after that test.
        EachChild(type, "item", [&dwItems](const XElem*) { return ++dwItems <= kMaxItems; });
        if (dwItems > kMaxItems || !parse->m_stDef.Make(uint16_t(dwItems))) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s more than %u 'item' in 'type'.'name' %s!",
                                path, unsigned(kMaxItems), name);
            return false;
        }
        // All names must be in place before any item is read in full, since a refer is resolved by
        // comparing names across the whole array.
        if (!ReadItemNames(type, *parse)) return false;
        uint16_t wIndex = 0;
        // The 16-bit index cannot run past the array: with the maximum of 65535 items the last one
        // used is 65534.
        if (EachChild(type, "item",
                      [&](const XElem* e) { return ReadItem(e, *parse, parse->m_stDef.m_pValues[wIndex++]); }))
            return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s parse item info in 'type'.'name' %s!", path,
                            name);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadItemNames(const XElem* type, XPParse& parse) {
    try {
        uint16_t wIndex = 0;
        return EachChild(type, "item", [&](const XElem* e) {
            XPValue& value = parse.m_stDef.m_pValues[wIndex++];
            const char* name = e->Attribute("name");
            const size_t len = name ? std::strlen(name) : 0;
            // m_wNameLen has 16 bits, so a name over 65535 bytes is refused instead of being
            // stored with a wrong length. A missing name and a failed copy end in the same null.
            value.m_szName = name && len <= 0xFFFF ? Keep(name, len) : nullptr;
            value.m_wNameLen = uint16_t(len);
            if (value.m_szName) return true;
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s parse item name in 'type'.'name' %s!",
                                m_oProto.m_szPath, parse.m_szName);
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadItem(const XElem* item, XPParse& parse, XPValue& value) {
    try {
        // The order decides which failure is logged when an item has several, as the first false
        // skips the remaining parts.
        return ReadItemType(item, parse, value) && ReadItemCount(item, parse, value) &&
               ReadItemRefer(item, parse, value);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadItemType(const XElem* item, const XPParse& parse, XPValue& value) {
    try {
        const char* path = m_oProto.m_szPath;
        const char* type = item->Attribute("type");
        if (!type) {
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s parse item type in 'type'.'name'[item] %s[%s]!", path,
                parse.m_szName, value.m_szName);
            return false;
        }
        // XPGetType answers PT_USERDEF for text it does not know, so at this point that code means
        // "look for a record of this name", not that the record exists.
        value.m_byType = XPGetType(type);
        if (value.m_byType != PT_USERDEF) return true;
        if (!NameFits(type, "'item'.'type'")) return false;
        // The link is a plain pointer to an object the protocol's hash holds; the item does not
        // own it. Since the first pass made all types, a record may be named here before its own
        // items are read.
        value.m_pUserDef = FindType(type);
        if (value.m_pUserDef) return true;
        XDirector::DebugLog(
            "<-- ERROR -->[XProtocol::Initialize] Load %s parse item type[%s] is not exist in 'type'.'name'[item] "
            "%s[%s]!",
            path, type, parse.m_szName, value.m_szName);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadItemCount(const XElem* item, const XPParse& parse, XPValue& value) {
    try {
        const char* count = item->Attribute("count");
        // Without the attribute the item keeps the count of 1 it was constructed with.
        if (!count) return true;
        value.m_wCount = DecimalOf(count);
        // A nonzero number is final. A zero, whether from a name or from a written "0", goes on to
        // the define lookup, so a plain "0" fails unless a define has that name.
        if (value.m_wCount != 0) return true;
        // The hash would take a longer text for its cut form.
        const XDefineHash::XNode* define = std::strlen(count) <= kMaxName ? m_pDefines->Find(count) : nullptr;
        if (define) {
            // Only the low 16 bits of the define are kept, so -1 gives 65535. A define of 0 is
            // accepted here, and the element count is then 0.
            value.m_wCount = uint16_t(static_cast<unsigned long>(*define->m_pValue));
            return true;
        }
        XDirector::DebugLog(
            "<-- ERROR -->[XProtocol::Initialize] Load %s parse item count[%s] in 'type'.'name'[item] %s[%s]!",
            m_oProto.m_szPath, count, parse.m_szName, value.m_szName);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Resolves the name to an item of the same type. The pointer goes into the type's own item array,
// so it holds only as long as Make is not called again on that definition.
bool XProtoLoader::ReadItemRefer(const XElem* item, XPParse& parse, XPValue& value) {
    try {
        const char* refer = item->Attribute("refer");
        if (!refer) return true;
        const size_t len = std::strlen(refer);
        for (uint16_t i = 0; i < parse.m_stDef.m_wNum; ++i) {
            XPValue& other = parse.m_stDef.m_pValues[i];
            // Lengths are compared first, so memcmp never reads past the shorter name and "num"
            // does not match "number". With repeated names the first item wins.
            if (other.m_szName && other.m_wNameLen == len && std::memcmp(other.m_szName, refer, len) == 0) {
                value.m_pRefer = &other;
                return true;
            }
        }
        XDirector::DebugLog(
            "<-- ERROR -->[XProtocol::Initialize] Load %s parse item ref[%s] in 'type'.'name'[item] %s[%s]!",
            m_oProto.m_szPath, refer, parse.m_szName, value.m_szName);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// A record that holds itself, however deep, would be walked for ever.
bool XProtoLoader::CheckNesting() {
    try {
        // The marks are shared by all starts, so a type finished in one walk is not walked again
        // from another.
        std::unordered_map<const XPParse*, uint8_t> marks;
        // Next(true) starts the hash's iteration afresh and Next(false) goes on with it, so
        // nothing in the loop may start another iteration over the same hash.
        for (XPParse* parse = m_oProto.m_hshType.Next(true); parse; parse = m_oProto.m_hshType.Next(false)) {
            if (marks[parse]) continue;
            if (const XPParse* cycle = FindCycle(parse, marks)) {
                XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s 'type'.'name' %s holds itself!",
                                    m_oProto.m_szPath, cycle->m_szName);
                return false;
            }
        }
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Depth first over the nested types, without recursion: mark 1 while a type
// is on the walk, 2 once all it nests is done. The type met again while on
// the walk, or null.
const XPParse* XProtoLoader::FindCycle(XPParse* start, std::unordered_map<const XPParse*, uint8_t>& marks) {
    try {
        // Each entry holds a type and the index of its next item to look at, which is what a
        // recursive call would have kept on the stack.
        std::vector<std::pair<const XPParse*, uint16_t>> walk{{start, 0}};
        marks[start] = 1;
        while (!walk.empty()) {
            std::pair<const XPParse*, uint16_t>& top = walk.back();
            // All items have been looked at without meeting a type that is on the walk, so this
            // type cannot lead to a cycle and later meetings may skip it.
            if (top.second == top.first->m_stDef.m_wNum) {
                marks[top.first] = 2;
                walk.pop_back();
                continue;
            }
            // The index moves on before a nested type is pushed, because emplace_back may move the
            // entries and leave `top` dangling; `top` is not used after it.
            const XPParse* nested = top.first->m_stDef.m_pValues[top.second++].m_pUserDef;
            if (!nested) continue;
            uint8_t& mark = marks[nested];
            // Say A holds B and B holds A: both are marked 1 when B's item leads back to A, so A
            // is returned. If A holds B and C, and both hold D, then D is already 2 when C reaches
            // it, and nothing is reported.
            if (mark == 1) return nested;
            if (mark == 0) {
                mark = 1;
                walk.emplace_back(nested, 0);
            }
        }
        return nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XProtoLoader::ReadMessages(const XElem* root) {
    try {
        // Remembered in a member because RegisterNames walks the same element again, later and
        // from inside a Lua call.
        m_pMessages = root->FirstChildElement("messages");
        if (!m_pMessages) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s find 'messages' failed!",
                                m_oProto.m_szPath);
            return false;
        }
        if (EachChild(m_pMessages, "message", [this](const XElem* e) { return ReadMessage(e); })) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s error in parse 'messages'!",
                            m_oProto.m_szPath);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::ReadMessage(const XElem* message) {
    try {
        const char* path = m_oProto.m_szPath;
        unsigned id = 0;
        const tinyxml2::XMLError error = message->QueryUnsignedAttribute("id", &id);
        if (error != tinyxml2::XML_SUCCESS) {
            m_nError = error;
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s find 'id' failed in 'messages'.'message'!", path);
            return false;
        }
        // The id indexes m_apParse directly, so this test must stay ahead of the first access. It
        // is read as unsigned, so no lower bound is needed.
        if (id > XNetHeader::kMaxID) {
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s 'id'[%u] must be less than %d in 'messages'.'message'!",
                path, id, XNetHeader::kMaxID + 1);
            return false;
        }
        // A slot that is already filled means an earlier message has this id. The test relies on
        // the slots being empty before the load.
        if (m_oProto.m_apParse[id]) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s 'id'[%d] reused in 'messages'.'message'!",
                                path, int(id));
            return false;
        }
        const char* type = message->Attribute("type");
        if (!type) {
            XDirector::DebugLog(
                "<-- ERROR -->[XProtocol::Initialize] Load %s 'id'[%d] type not find in 'messages'.'message'!", path,
                int(id));
            return false;
        }
        // Several messages may name the same type; their slots then share one XPParse, which the
        // slots do not own.
        m_oProto.m_apParse[id] = FindType(type);
        if (m_oProto.m_apParse[id]) return true;
        XDirector::DebugLog(
            "<-- ERROR -->[XProtocol::Initialize] Load %s 'id'[%d] type[%s] not exist in 'messages'.'message'!", path,
            int(id), type);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::RegisterLua() {
    try {
        const char* path = m_oProto.m_szPath;
        eng::LuaEngine* engine = eng::LuaEngine::getInstance();
        if (!engine) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s lua engine error!", path);
            return false;
        }
        lua_State* L = engine->getLuaState();
        if (!L) {
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s main lua stack error!", path);
            return false;
        }
        // lua_cpcall turns a Lua error inside RegisterGlobals into a nonzero result and passes
        // `this` on as a light userdata.
        if (lua_cpcall(L, RegisterGlobals, this) == 0) return true;
        // The error value may be something other than a string, for which lua_tostring gives null.
        // The text has to be used before the pop, after which Lua may collect it.
        const char* szError = lua_tostring(L, -1);
        XDirector::DebugLog("[LUA ERROR] %s", szError ? szError : "");
        lua_pop(L, 1);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// In protected mode: a script's strict globals table may raise an error.
int XProtoLoader::RegisterGlobals(lua_State* L) {
    try {
        // Index 1 is the single argument lua_cpcall supplies, the loader itself, which stays alive
        // because RegisterLua is still waiting for the call.
        const XProtoLoader* self = static_cast<const XProtoLoader*>(lua_touserdata(L, 1));
        lua_register(L, "lua_XSendMessage", XProtocol::lua_XSendMessage);
        lua_register(L, "TestMessageVaild", XProtocol::lua_TestMessageVaild);
        self->RegisterNames(L);
        return 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// A message without a readable id or a name ends the walk; the load stands.
void XProtoLoader::RegisterNames(lua_State* L) const {
    try {
        const char* path = m_oProto.m_szPath;
        // The walk's result is dropped on purpose: names registered before the stop remain as
        // globals, and those after it are not set.
        EachChild(m_pMessages, "message", [&](const XElem* e) {
            unsigned id = 0;
            if (e->QueryUnsignedAttribute("id", &id) != tinyxml2::XML_SUCCESS) {
                XDirector::DebugLog(
                    "<-- ERROR -->[XProtocol::Initialize] Load %s lua find 'id' failed in 'messages'.'message'!", path);
                return false;
            }
            const char* name = e->Attribute("name");
            if (!name) {
                XDirector::DebugLog(
                    "<-- ERROR -->[XProtocol::Initialize] Load %s lua 'id'[%d] type not find in 'messages'.'message'!",
                    path, int(id));
                return false;
            }
            // Each message name becomes a global holding its id, so name="MSG_LOGIN" with id="5"
            // lets a script write MSG_LOGIN for 5. A repeated name ends up with the later id.
            lua_pushnumber(L, lua_Number(id));
            lua_setglobal(L, name);
            return true;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* XProtoLoader::TypeName(const XElem* type) const {
    try {
        // The text is owned by m_oDoc, so callers that need it beyond the load must copy it with
        // Keep.
        const char* name = type->Attribute("name");
        if (!name)
            XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s find 'name' failed in 'type'!",
                                m_oProto.m_szPath);
        return name;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

char* XProtoLoader::Keep(const char* text, size_t len) {
    try {
        ZUNP::XStrBuffer* buffer = ZUNP::XStrBuffer::New(text, len);
        if (!buffer || !buffer->GetText()) return nullptr;
        // Only the first buffer is recorded, as the protocol's entry to the chain; later calls
        // leave it alone.
        if (!m_oProto.m_pStrBuf) m_oProto.m_pStrBuf = buffer;
        return const_cast<char*>(buffer->GetText());
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XPParse* XProtoLoader::FindType(const char* name) {
    try {
        // An empty or overlong name is answered here without asking the hash, which could
        // otherwise find a different type whose name equals the cut text.
        if (!name[0] || std::strlen(name) > kMaxName) return nullptr;
        XProtocol::XTypeHash::XNode* node = m_oProto.m_hshType.Find(name);
        return node ? node->m_pValue : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XProtoLoader::NameFits(const char* name, const char* where) const {
    try {
        // The limit is inclusive: 63 bytes pass and 64 are refused.
        if (std::strlen(name) <= kMaxName) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s name longer than %u in %s %s!",
                            m_oProto.m_szPath, unsigned(kMaxName), where, name);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProtoLoader::StaysInFolder(const char* name) const {
    try {
        // Any separator of either kind is refused, and so is ".." anywhere in the name, even
        // inside "a..b". A single dot, as in "a.b", is allowed.
        if (!std::strpbrk(name, "/\\") && !std::strstr(name, "..")) return true;
        XDirector::DebugLog("<-- ERROR -->[XProtocol::Initialize] Load %s 'type'.'name' %s leaves the handler folder!",
                            m_oProto.m_szPath, name);
        return false;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
