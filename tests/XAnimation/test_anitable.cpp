// The animation table: both passes over parsed documents (attributes, widths,
// the ends of a pass), the files by edition through the packs, scrambled or
// not, and the memory balance.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnimationStage.h"
#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XMemLog.h"
#include "platform/Log.h"

namespace {

using xtest::AnimationStage;
using Pass = XAniTableReader::Pass;

// The inherited fixture empties the animation table before and after a test, so ids can be reused
// freely from one test to the next. Within a test nothing clears the table, and an id that is read
// twice counts as a duplicate.
class AniTable : public AnimationStage {
protected:
    // Runs one pass over XML held in a string, without packs or a loader thread. The result of
    // Parse is not looked at, so an empty string reaches ReadPass as a document without a root,
    // which one of the PassEnds cases relies on. The document dies on return, before the tests
    // look at the table.
    static bool ReadText(const std::string& xml, Pass pass, const char* file = "Animation.xml") {
        tinyxml2::XMLDocument doc;
        doc.Parse(xml.c_str(), xml.size());
        return XAniTableReader::ReadPass(doc, pass, file);
    }

    // Null means that the table has no entry for this id. Tests that go on to read fields
    // therefore check for null with ASSERT first.
    static const XDrawAnimation* Ani(uint16_t id) { return XDrawAnimation::m_oapAni[id]; }
};

// Nearly every attribute gets a number of its own, so two fields swapped in the reader would show
// up as a mismatch. The values 70000 and 300 are too wide for their fields on purpose.
TEST_F(AniTable, RoleFrameTakesEveryAttributeCutToItsWidth) {
    ASSERT_TRUE(ReadText(R"(<r><Animate id="7" cd="70000" flyH="12" flySpd="3">
        <Frame id="65535" movX="70000" spdH="-2" osX="3" osH="4" rcX="5" rcY="6" rcW="7" rcH="8" rcTh="300"
               rcTp="9" effId="10" effId_1="11" effId_2="12" effId_3="13" effId_4="14" cameraID="15"
               soundID="16" stay="17" break="18" hurtbreak="19" FlipX="5" CutIn="20"/>
        <Frame id="3" FlipX="-1"/></Animate></r>)", XAniTableReader::PASS_ROLE));
    const XDrawAnimation* ani = Ani(7);
    ASSERT_NE(ani, nullptr);
    // 70000 does not fit 16 bits and is cut to 70000 - 65536 = 4464. The value sits in an array
    // beside the animations, indexed by the same id.
    EXPECT_EQ(XDrawAnimation::m_oawCD[7], uint16_t(70000));
    EXPECT_EQ(ani->m_wFlyH, 12);
    EXPECT_EQ(ani->m_wFlySpd, 3);
    EXPECT_EQ(ani->m_byAdditive, 0);
    ASSERT_EQ(ani->m_wFrameCount, 2);
    const XFrameInfo& f = ani->m_pFrames[0];
    // This list and the one below are compared by position. A field added here needs its expected
    // value at the same place there.
    const int got[] = {f.m_wTexID, f.m_sMovX, f.m_sSpdH, f.m_sOffX, f.m_sOffH, f.m_sRcX, f.m_sRcY, f.m_sRcW,
                       f.m_sRcH, f.m_byRcTh, f.m_byRcTp, f.m_awEffID[0], f.m_awEffID[1], f.m_awEffID[2],
                       f.m_awEffID[3], f.m_awEffID[4], f.m_wCameraID, f.m_wSoundID, f.m_byStay, f.m_byBreak,
                       f.m_byHurtBreak, f.m_byFlipX, f.m_byCutIn};
    // The cut values are 4464 for movX and 300 - 256 = 44 for rcTh. FlipX is turned into a flag,
    // so 5 is expected as 1.
    const int want[] = {65535, int16_t(70000), -2, 3, 4, 5, 6, 7, 8, 300 & 0xFF, 9, 10, 11, 12, 13, 14,
                        15, 16, 17, 18, 19, 1, 20};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
    const XFrameInfo& g = ani->m_pFrames[1];
    EXPECT_EQ(g.m_wTexID, 3);
    // The second frame has FlipX="-1", which gives 0 where 5 gave 1. The flag is therefore not a
    // plain test for nonzero.
    EXPECT_EQ(g.m_byFlipX, 0);
    EXPECT_EQ(g.m_byRcTp, 255) << "absent: the default";
    // A missing effect id is kNone, not 0.
    EXPECT_EQ(g.m_awEffID[2], XFrameInfo::kNone);
}

// The XML gives the effect pass role attributes with nonzero values, so a field still at 0
// afterwards shows that the pass skipped it and not that the text lacked it.
TEST_F(AniTable, EffectPassReadsAddAndLeavesTheRoleAttributes) {
    ASSERT_TRUE(ReadText(R"(<r><Animate id="9" add="1" cd="5" flyH="4">
        <Frame id="2" break="1" hurtbreak="1" CutIn="1" stay="3" cameraID="8"/></Animate>
        <Animate id="10" add="0"><Frame id="1"/></Animate></r>)", XAniTableReader::PASS_EFFECT));
    ASSERT_NE(Ani(9), nullptr);
    // The attribute add="1" is stored as 255, not as 1.
    EXPECT_EQ(Ani(9)->m_byAdditive, 255);
    EXPECT_EQ(Ani(10)->m_byAdditive, 0);
    EXPECT_EQ(XDrawAnimation::m_oawCD[9], 0);
    EXPECT_EQ(Ani(9)->m_wFlyH, 0);
    const XFrameInfo& f = Ani(9)->m_pFrames[0];
    EXPECT_EQ(f.m_byStay, 3);
    EXPECT_EQ(f.m_wCameraID, 8);
    // All three attributes are 1 in the XML, so reading even one of them would make the sum
    // nonzero.
    EXPECT_EQ(f.m_byBreak + f.m_byHurtBreak + f.m_byCutIn, 0);
}

// One document and what the table holds after one pass over it. The entries of awIn and anFrames
// belong together by index and need the same length.
struct PassCase {
    const char* szName;
    Pass ePass;
    const char* szXml;
    bool bWhole;                   // ReadPass's result
    std::vector<uint16_t> awIn;    // ids in the table afterwards
    std::vector<uint16_t> awOut;   // ids not in it
    std::vector<int> anFrames;     // frame counts of awIn
    const char* szLog;             // a line expected, or null
};

// Separates what ends a whole pass from what ends the frames of one animation. A missing or too
// large animation id, an animation without frames and a repeated id make ReadPass return false,
// and what was entered before stays. A frame without an id just closes its own animation, and the
// pass still returns true.
TEST_F(AniTable, PassEnds) {
    const Pass role = XAniTableReader::PASS_ROLE, effect = XAniTableReader::PASS_EFFECT;
    // In the case about names, animation 7 has three children but two frames: counting starts at
    // the first Frame, so x is passed over, while y after it counts. The Frame ahead of the first
    // Animate is skipped in the same way, and Other is then read as animation 8. In the case
    // without frames, animation 5 is entered with a count of 0 before the pass ends, so 6 is
    // missing.
    const PassCase cases[] = {
        {"Animate without id", role, R"(<r><Animate id="1"><Frame id="1"/></Animate><Animate/>
             <Animate id="3"><Frame id="1"/></Animate></r>)", false, {1}, {3}, {1}, nullptr},
        {"id above 65535", role, R"(<r><Animate id="65536"><Frame id="1"/></Animate>
             <Animate id="3"><Frame id="1"/></Animate></r>)", false, {}, {0, 3}, {}, nullptr},
        {"frame without id", role, R"(<r><Animate id="4"><Frame id="1"/><Frame osX="2"/><Frame id="3"/>
             </Animate></r>)", true, {4}, {}, {1}, nullptr},
        {"frame id above 65535 counts", role, R"(<r><Animate id="4"><Frame id="70000" osX="2"/><Frame id="3"/>
             </Animate></r>)", true, {4}, {}, {2}, nullptr},
        {"no frames", role, R"(<r><Animate id="5"/><Animate id="6"><Frame id="1"/></Animate></r>)", false, {5},
         {6}, {0}, nullptr},
        {"walk starts at the first Animate, goes on over any name", role,
         R"(<r><Frame id="2"/><Animate id="7"><x/><Frame id="1"/><y id="2"/></Animate><Other id="8"><Frame id="1"/>
             </Other></r>)", true, {7, 8}, {2}, {2, 1}, nullptr},
        {"role id twice", role, R"(<r><Animate id="1"><Frame id="1"/></Animate><Animate id="1"><Frame id="2"/>
             </Animate><Animate id="2"><Frame id="1"/></Animate></r>)", false, {1}, {2}, {1},
         "[WARNING]XDrawAnimation::Initialize load file Animation.xml  wAniID = 1 IS EXIST!!!!!"},
        {"effect id twice", effect, R"(<r><Animate id="1"><Frame id="1"/></Animate><Animate id="1">
             <Frame id="1"/></Animate></r>)", false, {1}, {}, {1},
         "[ERROR]maybe role ani and effect ani are the same aniID! aniID = [1]"},
        {"effect without root", effect, "", false, {}, {}, {},
         "[ERROR]XDrawAnimation::Initialize load file Animation.xml with step[0]!"},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // The cases reuse ids such as 1 and 4. Entries left from the case before would be taken as
        // duplicates and end the pass early.
        Clear();
        m_oLog.clear();
        EXPECT_EQ(ReadText(c.szXml, c.ePass), c.bWhole);
        for (size_t i = 0; i < c.awIn.size(); ++i) {
            ASSERT_NE(Ani(c.awIn[i]), nullptr) << c.awIn[i];
            EXPECT_EQ(Ani(c.awIn[i])->m_wFrameCount, c.anFrames[i]) << c.awIn[i];
        }
        for (uint16_t id : c.awOut) EXPECT_EQ(Ani(id), nullptr) << id;
        // A null szLog means that the log is not checked, not that it must be empty.
        if (c.szLog) {
            EXPECT_TRUE(m_oLog.contains(c.szLog)) << c.szLog;
        }
    }
}

// A frame whose id is too large still takes a place in the frame count, but its other attributes
// are not read either: osX="2" and FlipX="1" are valid and yet leave no trace.
TEST_F(AniTable, FrameIdAbove65535KeepsTheDefaults) {
    ASSERT_TRUE(ReadText(R"(<r><Animate id="4"><Frame id="70000" osX="2" FlipX="1"/></Animate></r>)",
                         XAniTableReader::PASS_ROLE));
    const XFrameInfo& f = Ani(4)->m_pFrames[0];
    EXPECT_EQ(f.m_wTexID, XFrameInfo::kNone);
    EXPECT_EQ(f.m_sOffX, 0);
    EXPECT_EQ(f.m_byFlipX, 0);
}

TEST_F(AniTable, OverAFrameCountOf65535TheFramesAreRefused) {
    std::string xml = "<r><Animate id=\"1\">";
    // The loop includes 0xFFFF and so writes 65536 frames, one more than a 16-bit count can hold.
    // Cut to 16 bits that count would be 0.
    for (uint32_t i = 0; i <= 0xFFFF; ++i) xml += "<Frame id=\"1\"/>";
    xml += "</Animate><Animate id=\"2\"><Frame id=\"1\"/></Animate></r>";
    const uint32_t before = XMemLog::m_dwNew;
    // Refusing the frames does not end the pass. Animation 1 is entered without frames and
    // animation 2 is read as usual.
    EXPECT_TRUE(ReadText(xml, XAniTableReader::PASS_ROLE));
    ASSERT_NE(Ani(1), nullptr);
    EXPECT_EQ(Ani(1)->m_pFrames, nullptr);
    EXPECT_EQ(Ani(1)->m_wFrameCount, 0);
    EXPECT_TRUE(m_oLog.contains("[ERROR]XDrawAnimation::Initialize ani 1 has 65536 frames, more than 65535!"));
    ASSERT_NE(Ani(2), nullptr) << "the pass goes on";
    EXPECT_EQ(Ani(2)->m_wFrameCount, 1);
    XDrawAnimation::ClearTable();
    // Clearing brings the counter back to its start, so the refused frames left no counted memory
    // behind.
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), before);
}

// Looks at the table when the reader logs, in the middle of an animation.
class EntryAtLog final : public plat::LogSink {
public:
    // Reacts to the refusal line alone, which the reader logs while animation 1 is still being
    // built. That gives the test a look at the table from inside the pass.
    void write(plat::LogPriority, std::string_view, std::string_view text) override {
        if (text.find("frames, more than") != std::string_view::npos) m_bSeen = XDrawAnimation::m_oapAni[1] != nullptr;
    }
    // Starts as true so that the test also fails when the expected line is never logged.
    bool m_bSeen = true;
};

// Another thread may look at the table while the loader fills it, so an entry must not appear
// before its fields are set. The oversized animation serves here to make the reader log at the
// right moment.
TEST_F(AniTable, AnAnimationEntersTheTableOnlyWhenComplete) {
    std::string xml = "<r><Animate id=\"1\">";
    for (uint32_t i = 0; i <= 0xFFFF; ++i) xml += "<Frame id=\"1\"/>";
    xml += "</Animate></r>";
    EntryAtLog sink;
    {
        // The sink is installed for this block alone, and the result is checked after it has been
        // taken out again.
        plat::ScopedLogSink scope(sink);
        ReadText(xml, XAniTableReader::PASS_ROLE);
    }
    EXPECT_FALSE(sink.m_bSeen) << "the entry was visible while the animation was still being read";
    EXPECT_NE(Ani(1), nullptr);
}

TEST_F(AniTable, MemoryComesBackAfterTheTableIsCleared) {
    const uint32_t before = XMemLog::m_dwNew;
    ASSERT_TRUE(ReadText(R"(<r><Animate id="1" cd="9"><Frame id="1"/><Frame/></Animate></r>)",
                         XAniTableReader::PASS_ROLE));
    const uint32_t one = XMemLog::m_dwNew;
    EXPECT_GT(one, before);
    ASSERT_TRUE(ReadText(R"(<r><Animate id="2"><Frame id="1"/><Frame id="2"/></Animate></r>)",
                         XAniTableReader::PASS_EFFECT));
    // The second Frame of animation 1 has no id and is not counted as a frame, yet both animations
    // cost the same. The storage is therefore sized by the Frame elements present, before the walk
    // finds where the usable ones end.
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew) - one, one - before) << "two frame records each";
    XDrawAnimation::ClearTable();
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), before);
    // The cd values live outside the animation objects, so freeing the objects would not reset
    // them. ClearTable has to do that as well.
    EXPECT_EQ(XDrawAnimation::m_oawCD[1], 0);
}

// Files of the packs, by edition.
const char* const kRole1 = R"(<r><Animate id="1"><Frame id="1"/></Animate></r>)";
// Has another id than the role file, so both can be in the table together, and add="1" shows
// afterwards that the effect pass read it.
const char* const kEffect2 = R"(<r><Animate id="2" add="1"><Frame id="1"/></Animate></r>)";

// The file in each folder holds an id of its own, so the id found in the table tells which folder
// was read. There is no effect file in these packs, which does not disturb the role entries.
TEST_F(AniTable, EditionPicksTheFolder) {
    StartPacks({{"Table/Animation.xml", R"(<r><Animate id="10"><Frame id="1"/></Animate></r>)"},
                {"Table_tw/Animation.xml", R"(<r><Animate id="13"><Frame id="1"/></Animate></r>)"},
                {"Table_th/Animation.xml", R"(<r><Animate id="14"><Frame id="1"/></Animate></r>)"},
                {"Table_en/Animation.xml", R"(<r><Animate id="15"><Frame id="1"/></Animate></r>)"}});
    // Editions 3, 4 and 5 have folders of their own here. The others tried, 0, 2 and 100, fall
    // back to the plain Table folder.
    const struct {
        uint16_t wEdition, wID;
    } cases[] = {{4, 14}, {2, 10}, {100, 10}, {3, 13}, {5, 15}, {0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wEdition);
        Clear();
        g_wChannelNum = c.wEdition;
        XAniTableReader::Read();
        // Compares two truth values, so the expected id must be present and the other three
        // absent.
        for (uint16_t id : {10, 13, 14, 15}) EXPECT_EQ(Ani(id) != nullptr, id == c.wID) << id;
    }
}

TEST_F(AniTable, BothFilesFromThePacksOneScrambledOnTheWorkersHandle) {
    StartPacks({{"Table/Animation.xml", kRole1}, {"Table/EffectAnimation.xml", kEffect2}},
               {"Table/EffectAnimation.xml"});
    g_wChannelNum = 0;
    XAniTableReader::Read();
    ASSERT_NE(Ani(1), nullptr);
    ASSERT_NE(Ani(2), nullptr);
    EXPECT_EQ(Ani(2)->m_byAdditive, 255);
    const auto reads = m_oGate.Reads();
    // Exactly one read per file. A file fetched twice or tried under another path would raise the
    // number.
    ASSERT_EQ(reads.size(), 2u);
    for (const auto& read : reads) EXPECT_NE(read.second, xtest::GateFileUtils::kGLThread) << read.first;
    // The thread index modulo the number of worker handles picks the handle. The first read stands
    // for both here.
    EXPECT_NE(reads[0].second % eng::FileUtils::kWorkerHandles, 0) << "handle 0 is the resource loader's";
}

struct FileCase {
    const char* szName;
    xtest::Files files;
    std::vector<uint16_t> awIn, awOut;
    const char* szLog;
};

// A role file that cannot be read stops everything, so the effect file is not read either. A role
// file that is read but ends early, or has no root, does not stop the effect pass.
TEST_F(AniTable, FileFaults) {
    const FileCase cases[] = {
        {"no role file: no second pass", {{"Table/EffectAnimation.xml", kEffect2}}, {}, {2},
         "[ERROR]XDrawAnimation::Initialize load file Animation.xml failed!"},
        {"no effect file", {{"Table/Animation.xml", kRole1}}, {1}, {},
         "[ERROR]XDrawAnimation::Initialize load file EffectAnimation.xml failed!"},
        {"a role pass that ends early leaves the effect pass",
         {{"Table/Animation.xml", R"(<r><Animate/><Animate id="1"><Frame id="1"/></Animate></r>)"},
          {"Table/EffectAnimation.xml", kEffect2}}, {2}, {1}, nullptr},
        {"role file without root", {{"Table/Animation.xml", "<!-- none -->"}, {"Table/EffectAnimation.xml", kEffect2}},
         {2}, {}, nullptr},
    };
    g_wChannelNum = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.szName);
        Clear();
        StartPacks(c.files);
        // Emptied after the packs have started, so that neither their lines nor those of the case
        // before can satisfy the check below.
        m_oLog.clear();
        XAniTableReader::Read();
        for (uint16_t id : c.awIn) EXPECT_NE(Ani(id), nullptr) << id;
        for (uint16_t id : c.awOut) EXPECT_EQ(Ani(id), nullptr) << id;
        if (c.szLog) {
            EXPECT_TRUE(m_oLog.contains(c.szLog)) << c.szLog;
        }
    }
}

}  // namespace
