// The peer's reading of a protocol description: what it keeps from a good
// one, and the rules that make it refuse one.
#include <gtest/gtest.h>

#include <string>

#include "PeerFixture.h"

namespace {

using xpeer::PeerProtocol;

TEST(PeerProtocolTest, TypeNamesMatchByCaseInsensitivePrefix) {
    struct Case {
        const char* szName;
        uint8_t byCode;
    };
    // The given name has to be the start of a known type name, not the other way round, so "INTS"
    // is a user type. "w" fits both Word and WString and gives Word. The empty name would fit them
    // all but counts as a user type.
    const Case aCases[] = {
        {"int", xpeer::kInt}, {"Word", xpeer::kWord}, {"w", xpeer::kWord}, {"Str", xpeer::kString},
        {"s", xpeer::kString}, {"Dword", xpeer::kDword}, {"wstr", xpeer::kWString}, {"c", xpeer::kChar},
        {"", xpeer::kUserDef}, {"Role", xpeer::kUserDef}, {"INTS", xpeer::kUserDef},
    };
    for (const Case& c : aCases) EXPECT_EQ(PeerProtocol::CodeOf(c.szName), c.byCode) << c.szName;
}

TEST(PeerProtocolTest, KeepsTheFixturesTypesAndMessages) {
    const PeerProtocol oProto = xtest::LoadPeerProtocol();
    const xpeer::PeerType& stSmall = oProto.Types()[oProto.TypeIndex("Small")];
    ASSERT_EQ(stSmall.aItems.size(), 3u);
    // Built-in names are tried before the description's own types, so a type called "Str" can
    // never be reached by an item.
    EXPECT_EQ(stSmall.aItems[2].byCode, xpeer::kString);  // "Str" even beside a type of that name
    const xpeer::PeerType& stList = oProto.Types()[oProto.TypeIndex("RoleList")];
    // A refer is kept as the index of the item that holds the count. Pointing forward is allowed,
    // and the count then comes from an earlier message.
    EXPECT_EQ(stList.aItems[0].nRefer, 1);  // refer to a later item
    // nUserDef is an index into Types(), so it is good only for the description it came from.
    EXPECT_EQ(stList.aItems[2].nUserDef, oProto.TypeIndex("Role"));
    EXPECT_EQ(stList.aItems[3].wCount, 0);  // count by a define of 0
    EXPECT_EQ(oProto.Types()[oProto.TypeIndex("Role")].aItems[2].wCount, 8);  // a repeated define keeps its first
    // Two message IDs may share one type; only the ID itself has to be unique.
    EXPECT_EQ(oProto.TypeOfID(4), oProto.TypeOfID(5));
    // The highest ID allowed: 4096 is among the refusals below.
    EXPECT_EQ(oProto.IDOf("MSG_LAST"), 4095);
    // An ID without a message gives -1, which callers have to test before using it as an index.
    EXPECT_EQ(oProto.TypeOfID(6), -1);
}

// The messages come with their own enclosing tag, unlike the defines and types, so a case can
// leave that section out entirely by passing an empty string.
std::string Description(const std::string& szDefines, const std::string& szTypes, const std::string& szMessages) {
    return "<p><defines>" + szDefines + "</defines><types>" + szTypes + "</types>" + szMessages + "</p>";
}

TEST(PeerProtocolTest, RefusesDescriptionsThatBreakTheRules) {
    const std::string szType = "<type name='T'><item name='a' type='BYTE'/></type>";
    const std::string szMsg = "<messages><message id='1' type='T'/></messages>";
    // 64 characters are already too many for a name.
    const std::string szLong(64, 'n');
    // Apart from the text that is not well formed, each entry breaks one rule, with the good type
    // or message filling the rest. The count of '0' is refused because no define has that name.
    // Nesting is refused both directly and through a second type, where T holds U and U holds T,
    // since such a record would have no end.
    const std::string aszBad[] = {
        "<p",
        "<p><defines/>" + szMsg + "</p>",                                            // no types
        Description("", szType, ""),                                                 // no messages
        Description("<define name='D'/>", szType, szMsg),                            // define without value
        Description("", szType + szType, szMsg),                                     // repeated type
        Description("", "<type name='" + szLong + "'/>", szMsg),                     // name too long
        Description("", "<type name='a/b'/>" + szType, szMsg),                       // path in a type name
        Description("", "<type name='..'/>" + szType, szMsg),
        Description("", "<type name='T'><item type='BYTE'/></type>", szMsg),         // item without name
        Description("", "<type name='T'><item name='a'/></type>", szMsg),            // item without type
        Description("", "<type name='T'><item name='a' type='Nope'/></type>", szMsg),
        Description("", "<type name='T'><item name='a' type='INT' count='0'/></type>", szMsg),
        Description("", "<type name='T'><item name='a' type='INT' count='X'/></type>", szMsg),
        Description("", "<type name='T'><item name='a' type='INT' refer='b'/></type>", szMsg),
        Description("", "<type name='T'><item name='a' type='T'/></type>", szMsg),   // nests itself
        Description("", "<type name='T'><item name='u' type='U'/></type><type name='U'><item name='t' type='T'/></type>",
                    szMsg),
        Description("", szType, "<messages><message id='4096' type='T'/></messages>"),
        Description("", szType, "<messages><message id='-1' type='T'/></messages>"),
        Description("", szType, "<messages><message id='1' type='T'/><message id='1' type='T'/></messages>"),
        Description("", szType, "<messages><message id='1' type='U'/></messages>"),
    };
    for (const std::string& szXml : aszBad) {
        // A new object for each text, so the error and the empty type list can only come from this
        // load.
        PeerProtocol oProto;
        EXPECT_FALSE(oProto.LoadText(szXml)) << szXml;
        EXPECT_FALSE(oProto.Error().empty()) << szXml;
        // A refusal leaves no half-read description behind, even when the fault lies in the
        // messages, after the types.
        EXPECT_TRUE(oProto.Types().empty()) << szXml;
    }
}

TEST(PeerProtocolTest, CountsByDefineEvenNamedZero) {
    PeerProtocol oProto;
    // A count is looked up among the defines before it is read as a number, so '0' gives 5 here.
    // The other two reach 70000 by a define and by a plain number, and have to end up the same.
    ASSERT_TRUE(oProto.LoadText(Description(
        "<define name='0' value='5'/><define name='BIG' value='70000'/>",
        "<type name='T'><item name='a' type='INT' count='0'/><item name='b' type='INT' count='BIG'/>"
        "<item name='c' type='INT' count='70000'/></type>",
        "<messages><message id='1' type='T'/></messages>")))
        << oProto.Error();
    const xpeer::PeerType& stType = oProto.Types()[0];
    EXPECT_EQ(stType.aItems[0].wCount, 5);
    // The count is not refused for its size but wraps: 70000 becomes 4464.
    EXPECT_EQ(stType.aItems[1].wCount, 70000 - 65536);  // kept in 16 bits
    EXPECT_EQ(stType.aItems[2].wCount, 70000 - 65536);
}

}  // namespace
