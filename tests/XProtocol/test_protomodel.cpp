// The type model as the codec walks it: message ids to types, items in wire
// order with their codes, counts, refers and nested types, the handler files;
// and the matching of item type texts to codes.
#include <cstring>
#include <string>

#include "ProtoStage.h"
#include "XNet/XPParse.h"
#include "XNet/XPValue.h"
#include "XNet/XProtoType.h"

namespace {

// Loads one protocol description per test and compares the model built from it with expectations
// written out as literals. Type looks a name up in the model's hash, and ExpectItems uses it
// twice: for the type under test and for the nested types its items should point to, so nesting is
// compared by pointer. The model tests only read what SetUp loaded. The ProtoType tests at the end
// need no model and call the text helpers directly.
class ProtoModel : public xtest::ProtoStage {
protected:
    void SetUp() override {
        xtest::ProtoStage::SetUp();
        m_pProto = Load("Update/Script/Protocol/XProtocol.xml");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests read the
        // model only once loading has finished.
        ASSERT_EQ(m_pProto->m_byLoadState.load(), XProtocol::LOAD_DONE);
    }

    XPParse* Type(const char* name) {
        // Find gives a hash node, not the value, so a missing name has to be turned into null
        // here; the check on "str" relies on that.
        XProtocol::XTypeHash::XNode* node = m_pProto->m_hshType.Find(name);
        return node ? node->m_pValue : nullptr;
    }

    struct Item {
        const char* szName;
        uint8_t byType;
        uint16_t wCount;
        int nRefer;             // index of the referred item, -1 for none
        const char* szUserDef;  // nested type, or null
    };

    // Walks the expected list and the type's value array in step. A failed ASSERT leaves only this
    // helper, so the calling test still goes on to its next type.
    void ExpectItems(const char* type, std::initializer_list<Item> items) {
        SCOPED_TRACE(type);
        XPParse* parse = Type(type);
        ASSERT_NE(parse, nullptr);
        EXPECT_STREQ(parse->m_szName, type);
        EXPECT_EQ(parse->m_pLuaThread, nullptr);
        // Must hold before the loop: the loop runs over the expected list and indexes the array
        // without a bound of its own.
        ASSERT_EQ(parse->m_stDef.m_wNum, items.size());
        const XPValue* values = parse->m_stDef.m_pValues;
        uint16_t i = 0;
        for (const Item& item : items) {
            const XPValue& value = values[i++];
            SCOPED_TRACE(item.szName);
            EXPECT_STREQ(value.m_szName, item.szName);
            EXPECT_EQ(value.m_wNameLen, std::strlen(item.szName));
            EXPECT_EQ(value.m_byType, item.byType);
            EXPECT_EQ(value.m_wCount, item.wCount);
            // A refer is a pointer into the same array, and it may point forward. In RoleList
            // "roles" has 0 and must point at "num"; in Counts "vals" has 1 and must point at
            // "cnt", which comes after it.
            EXPECT_EQ(value.m_pRefer, item.nRefer < 0 ? nullptr : &values[item.nRefer]);
            EXPECT_EQ(value.m_pUserDef, item.szUserDef ? Type(item.szUserDef) : nullptr);
            EXPECT_EQ(value.m_dwValue, 0u);
        }
    }

    std::unique_ptr<XProtocol> m_pProto;
};

TEST_F(ProtoModel, MessageIdsGiveTheirTypesAndTwoIdsShareOne) {
    EXPECT_EQ(m_pProto->m_apParse[1], Type("Str"));
    EXPECT_EQ(m_pProto->m_apParse[10], Type("RoleList"));
    EXPECT_EQ(m_pProto->m_apParse[11], Type("RoleList"));
    EXPECT_EQ(m_pProto->m_apParse[4095], Type("Counts"));
    int nMessages = 0;
    // Adds one for each filled slot, so a shared type counts once per id: slots 1, 10, 11 and 4095
    // give 4, though they hold three types.
    for (XPParse* parse : m_pProto->m_apParse) nMessages += parse != nullptr;
    EXPECT_EQ(nMessages, 4);
    EXPECT_EQ(Type("str"), nullptr) << "type names compare case-sensitively";
}

TEST_F(ProtoModel, ItemsKeepWireOrderCodesCountsRefersAndNesting) {
    // "Str" is STRING beside a type of that name.
    ExpectItems("Str", {{"text", PT_STRING, 1, -1, nullptr}});
    ExpectItems("RoleInfo", {{"name", PT_STRING, 1, -1, nullptr},
                             {"level", PT_WORD, 1, -1, nullptr},
                             {"hp", PT_DWORD, 1, -1, nullptr},
                             {"equips", PT_INT, 8, -1, nullptr},
                             {"nick", PT_WSTRING, 1, -1, nullptr}});
    // The first of two defines of one name counts.
    ExpectItems("RoleList", {{"num", PT_BYTE, 1, -1, nullptr},
                             {"roles", PT_USERDEF, 1, 0, "RoleInfo"},
                             {"fixed", PT_USERDEF, 4, -1, "RoleInfo"}});
    // A refer to a later item; a define of 0; the define named "0"; -1 in 16
    // bits; "Str" never names the type Str.
    ExpectItems("Counts", {{"vals", PT_SHORT, 1, 1, nullptr},
                           {"cnt", PT_CHAR, 1, -1, nullptr},
                           {"never", PT_LONG, 0, -1, nullptr},
                           {"three", PT_BYTE, 3, -1, nullptr},
                           {"wrapped", PT_WORD, 0xFFFF, -1, nullptr},
                           {"inner", PT_STRING, 1, -1, nullptr}});
}

TEST_F(ProtoModel, HandlerFilesLieBesideTheDescription) {
    for (const char* type : {"Str", "RoleList", "Counts"}) {
        XPParse* parse = Type(type);
        ASSERT_NE(parse, nullptr);
        const std::string path = std::string("Update/Script/Protocol/") + type + ".lua";
        EXPECT_EQ(parse->m_szLuaPath, path);
        unsigned long size = 0;
        unsigned char* data = eng::FileUtils::getInstance()->getFileData(parse->m_szLuaPath, "rb", &size);
        EXPECT_NE(data, nullptr) << path;
        eng::FileUtils::getInstance()->delFileData(data);
    }
    // RoleInfo is only nested and has no message id in these tests, so just its path is compared
    // and no file is read for it.
    EXPECT_EQ(std::string(Type("RoleInfo")->m_szLuaPath), "Update/Script/Protocol/RoleInfo.lua");
}

// A text matches when it is the start of a type name, whatever its case, and the first such name
// wins: "s" gives STRING although SHORT starts with it too, and "sh" is needed for SHORT. "bytes"
// runs past the end of BYTE and so falls to USERDEF, as do null and empty texts.
TEST(ProtoType, ItemTypeTextsMatchTheFirstNameTheyStart) {
    const struct {
        const char* szText;
        uint8_t byCode;
    } aCases[] = {
        {"int", PT_INT},         {"Word", PT_WORD},       {"w", PT_WORD},
        {"Str", PT_STRING},      {"s", PT_STRING},        {"ws", PT_WSTRING},
        {"WSTRING", PT_WSTRING}, {"d", PT_DWORD},         {"c", PT_CHAR},
        {"b", PT_BYTE},          {"sh", PT_SHORT},        {"l", PT_LONG},
        {"", PT_USERDEF},        {"USERDEF", PT_USERDEF}, {"Role", PT_USERDEF},
        {"bytes", PT_USERDEF},   {nullptr, PT_USERDEF},   {"wstringwstringwstring", PT_USERDEF},
    };
    for (const auto& c : aCases) EXPECT_EQ(XPGetType(c.szText), c.byCode) << (c.szText ? c.szText : "null");
}

TEST(ProtoType, LowerCaseCopiesFoldAsciiLettersOnly) {
    char szOut[16];
    // 99 is no possible result, so the 7 below shows that the length was written: five ASCII
    // characters and two high bytes, which stay as they are.
    uint16_t wLen = 99;
    EXPECT_EQ(XStrToLower("AbZ-9\xB0\xA1", szOut, wLen), szOut);
    EXPECT_STREQ(szOut, "abz-9\xB0\xA1");
    EXPECT_EQ(wLen, 7);
    EXPECT_EQ(XStrToLower(nullptr, szOut, wLen), nullptr);
    EXPECT_EQ(XStrToLower("a", nullptr, wLen), nullptr);
}

}  // namespace
