// The effect records from "Effect.xml": each attribute present sets its
// field, the scan ends at the first element without a usable id, and the
// load failures are logged with the edition's folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "EffectStage.h"
#include "engine/FileTestRoots.h"

namespace {

// Feeds XML text straight to ReadEffectXml, so most tests need no file, and reads the results from
// the static record table.
class EffectXml : public xtest::EffectStage {
protected:
    // The table is static and outlives the test, so it is zeroed here; otherwise records read in
    // one test would be found by the next. The cast lets memset write over a class type without a
    // compiler warning.
    ~EffectXml() override { std::memset(static_cast<void*>(XEffect::m_oastEffInfo), 0, sizeof XEffect::m_oastEffInfo); }

    // The parse result is not checked: an empty text goes on as an empty document, which is how
    // the step[0] failure is reached. The path serves as the name in the log.
    void Read(const std::string& text) {
        tinyxml2::XMLDocument doc;
        doc.Parse(text.c_str());
        XEffect::ReadEffectXml(doc, "Table/Effect.xml");
    }
    static const XEffect::tagEffInfo& Info(uint16_t id) { return XEffect::m_oastEffInfo[id]; }
};

// Covers full records, omitted attributes, and values that are too wide or cannot be parsed. Id
// 4095 is the last one the table holds.
TEST_F(EffectXml, EachAttributePresentSetsItsFieldAndAnOmittedOneIsZero) {
    Read(R"(<Effects>
        <Effect id="7" aniId="300" bind="2" offsetX="-12" offsetY="9" offsetH="4" maxHit="3" renderType="1"/>
        <Effect id="8" aniId="301" maxHit="-1"/>
        <Effect id="9" aniId="70000" bind="x" offsetX="40000"/>
        <Effect id="4095" renderType="2"/>
    </Effects>)");
    const XEffect::tagEffInfo& seven = Info(7);
    EXPECT_EQ(seven.m_wAniID, 300);
    EXPECT_EQ(seven.m_byBind, 2);
    EXPECT_EQ(seven.m_sOffsetX, -12);
    EXPECT_EQ(seven.m_sOffsetY, 9);
    EXPECT_EQ(seven.m_sOffsetH, 4);
    EXPECT_EQ(seven.m_sMaxHit, 3);
    EXPECT_EQ(seven.m_byRenderType, 1);
    EXPECT_EQ(seven.m_pSkillRow, nullptr) << "no skill table: no row";
    EXPECT_EQ(Info(8).m_sMaxHit, -1);
    EXPECT_EQ(Info(8).m_byBind, 0);
    // 70000 - 65536 = 4464 is what remains in 16 bits; no range check rejects the value.
    EXPECT_EQ(Info(9).m_wAniID, uint16_t(70000)) << "cut to the field's width";
    EXPECT_EQ(Info(9).m_byBind, 0) << "an unparsable value sets nothing";
    // Read as a signed 16-bit value, 40000 turns into 40000 - 65536 = -25536.
    EXPECT_EQ(Info(9).m_sOffsetX, int16_t(40000));
    EXPECT_EQ(Info(4095).m_byRenderType, 2);
}

// Each case puts one unusable element between good ones. Records before it stay, those after it
// are not read, and nothing is logged.
TEST_F(EffectXml, TheScanEndsSilentlyAtAnIdThatIsMissingOrTooLarge) {
    struct Case {
        const char* what;
        const char* breaker;
    };
    const Case cases[] = {
        {"no id", R"(<Effect aniId="5"/>)"},
        {"unparsable id", R"(<Effect id="x" aniId="5"/>)"},
        {"id above 4095", R"(<Effect id="4096" aniId="5"/>)"},
        {"negative id", R"(<Effect id="-1" aniId="5"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        // Other stands before the first Effect and is skipped. Note comes after it and is read
        // like an Effect, because from there on the element name no longer matters.
        Read(std::string(R"(<E><Other/><Effect id="1" aniId="11"/><Note id="2" aniId="12"/>)") + c.breaker +
             R"(<Effect id="3" aniId="13"/></E>)");
        EXPECT_EQ(Info(1).m_wAniID, 11);
        EXPECT_EQ(Info(2).m_wAniID, 12) << "every sibling after the first Effect is read";
        EXPECT_EQ(Info(3).m_wAniID, 0) << "nothing after the breaker";
        EXPECT_TRUE(m_log.lines().empty());
    }
}

// The second read names only id 6, so the 0 in record 5 shows that the table was cleared first.
TEST_F(EffectXml, AReadStartsFromEmptyRecords) {
    Read(R"(<E><Effect id="5" aniId="1"/></E>)");
    Read(R"(<E><Effect id="6" aniId="2"/></E>)");
    EXPECT_EQ(Info(5).m_wAniID, 0);
    EXPECT_EQ(Info(6).m_wAniID, 2);
}

// No table file is provided here, so each load fails and the log shows which path was tried.
// Editions 3, 4 and 5 have folders of their own; 0 and 100 share the plain one.
TEST_F(EffectXml, LoadFailuresAreLoggedWithTheEditionsFolder) {
    struct Case {
        uint16_t edition;
        const char* path;
    };
    const Case cases[] = {{0, "Table/Effect.xml"},    {3, "Table_tw/Effect.xml"}, {4, "Table_th/Effect.xml"},
                          {5, "Table_en/Effect.xml"}, {100, "Table/Effect.xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        g_wChannelNum = c.edition;
        m_log.clear();
        const uint32_t stamp = XEffect::m_dwInitStamp;
        // A failed load still answers 1 and still changes the stamp, so callers learn of the
        // failure from the log alone.
        EXPECT_EQ(XEffect::Initialize(), 1);
        EXPECT_NE(XEffect::m_dwInitStamp, stamp);
        EXPECT_TRUE(m_log.contains(std::string("[ERROR]XEffect::Initialize load file ") + c.path + " failed!"));
    }
    m_log.clear();
    // An empty document has no root element, which is reported with step[0] and not as a file that
    // failed to load.
    Read("");
    EXPECT_TRUE(m_log.contains("[ERROR]XEffect::Initialize load file Table/Effect.xml with step[0]!"));
}

// Both folders define id 3 with different animations, so the value read tells which file was used.
// Initialize may be called again after the edition changes and then replaces the record.
TEST_F(EffectXml, TheGameLoadsTheFileOfItsEditionsFolder) {
    xtest::FileTestRoots roots;
    roots.writePackage("Table/Effect.xml", R"(<E><Effect id="3" aniId="30"/></E>)");
    roots.writePackage("Table_th/Effect.xml", R"(<E><Effect id="3" aniId="31"/></E>)");
    EXPECT_EQ(XEffect::Initialize(), 1);
    EXPECT_EQ(Info(3).m_wAniID, 30);
    g_wChannelNum = 4;
    EXPECT_EQ(XEffect::Initialize(), 1);
    EXPECT_EQ(Info(3).m_wAniID, 31);
    EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace
