// The protocol description's load: its states and globals, every failure
// text with the closing line and its code, the limits the description must
// keep, and the string runs of the loader and its caller.
#include <tinyxml2.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProtoStage.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "support/LuaEval.h"

namespace {

using ProtoLoad = xtest::ProtoStage;

const char kMain[] = "Update/Script/Protocol/XProtocol.xml";

TEST_F(ProtoLoad, GoesFromZeroThroughOneTo255AndTheLoaderRegistersTheGlobals) {
    // The gate must be shut before Initialize starts the loader. The loader then stops at it, and
    // the running state can be observed instead of being raced past.
    m_oGate.Close();
    std::unique_ptr<XProtocol> proto(new XProtocol);
    EXPECT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_NONE);
    proto->Initialize(kMain);
    // The new thread may or may not have begun by now, so 0 and 1 are both right here; after
    // WaitEntered it must be 1.
    EXPECT_LE(proto->m_byLoadState.load(), XProtocol::LOAD_RUNNING);
    m_oGate.WaitEntered();
    EXPECT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_RUNNING);
    // Opening has to come before WaitLoaded, since a loader held at the gate does not finish.
    m_oGate.Open();
    WaitLoaded(*proto);
    // The loader registers its globals in the Lua state read below, so the test must stop here if
    // the load has not ended well.
    ASSERT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_DONE);
    // Only now does this thread touch the Lua state.
    EXPECT_EQ(xtest::EvalText(m_pLua, "type(lua_XSendMessage)"), "function");
    EXPECT_EQ(xtest::EvalText(m_pLua, "type(TestMessageVaild)"), "function");
    EXPECT_EQ(xtest::EvalText(m_pLua, "MSG_ECHO"), "1");
    EXPECT_EQ(xtest::EvalText(m_pLua, "MSG_ROLELIST"), "10");
    EXPECT_EQ(xtest::EvalText(m_pLua, "MSG_ROLELIST_AGAIN"), "11");
    EXPECT_EQ(xtest::EvalText(m_pLua, "MSG_COUNTS"), "4095");
    EXPECT_FALSE(m_oLog.contains("XML Load Failed!"));
}

// The running loader reads the path and writes the model: a second start would race it.
TEST_F(ProtoLoad, ASecondInitializeWhileTheLoaderRunsIsRefused) {
    m_oGate.Close();
    std::unique_ptr<XProtocol> proto(new XProtocol);
    proto->Initialize(kMain);
    // Waiting until the loader stands at the gate makes sure the second call meets a running load,
    // not one yet to start or already finished.
    m_oGate.WaitEntered();
    proto->Initialize("Faults/m18_nomessages.xml");
    EXPECT_STREQ(proto->m_szPath, kMain);
    // The refusal names the path being loaded, not the one it turned away.
    EXPECT_TRUE(m_oLog.contains(std::string("<-- ERROR -->[XProtocol::Initialize] Load ") + kMain +
                                " is still running!"));
    m_oGate.Open();
    WaitLoaded(*proto);
    EXPECT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_DONE);
}

TEST_F(ProtoLoad, DescriptionsThatKeepTheLimitsLoad) {
    struct Case {
        const char* szPath;
        const char* szGlobal;  // a message name it registers
        const char* szValue;
    };
    const Case aCases[] = {
        {"Update/Script/Scrambled/XProtocol.xml", "MSG_PING", "7"},
        {"Faults/defines_4096.xml", "MSG_T", "1"},
        {"Faults/long_ok.xml", "MSG_T", "1"},
        // A message without a name ends the names, not the load.
        {"Faults/m26_message_noname.xml", "MSG_FIRST", "1"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szPath);
        // The log is cleared for each case, so after the loop it holds the lines of the last one.
        // The checks below the loop need the file with the nameless message to stay last in the
        // table.
        m_oLog.clear();
        std::unique_ptr<XProtocol> proto = Load(c.szPath);
        EXPECT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_DONE);
        EXPECT_EQ(xtest::EvalText(m_pLua, c.szGlobal), c.szValue);
        EXPECT_FALSE(m_oLog.contains("XML Load Failed!"));
    }
    // The first message got its global before the nameless one ended the registering; a name
    // behind it stays unset although the load succeeds.
    EXPECT_EQ(xtest::EvalText(m_pLua, "MSG_THIRD"), "nil");
    EXPECT_TRUE(
        m_oLog.contains("<-- ERROR -->[XProtocol::Initialize] Load Faults/m26_message_noname.xml lua 'id'[2] "
                        "type not find in 'messages'.'message'!"));
}

// One faulty description and what its load must log. The texts run from the cause outward: a bad
// item logs its own text, then kItem, then kParse.
struct FailCase {
    const char* szFile;  // below Faults/
    // The tinyxml2 error code shown in the closing line; 0 where the XML and its attributes could
    // be read but a rule of the description is broken.
    int nCode;
    std::vector<std::string> astTexts;  // each after "Load <path> "
};

// The closing texts tell the stage that failed. A bad type name ends in kTypes, while a bad item
// or a type that holds itself ends in kParse. kItem names T, the type the item faults sit in.
const char kDefines[] = "error in 'defines'!";
const char kTypes[] = "error in 'types'!";
const char kItem[] = "parse item info in 'type'.'name' T!";
const char kParse[] = "error in parse 'types'!";
const char kMessages[] = "error in parse 'messages'!";

// The table is built once, on the first call, and long64 stands before it because the initialiser
// reads it. Its 64 letters are one more than a name may have; D with 63 letters and 63 letters
// with X reach the same length.
const std::vector<FailCase>& FailCases() {
    static const std::string long64(64, 'T');
    static const std::vector<FailCase> cases = {
        {"none.xml", tinyxml2::XML_ERROR_FILE_NOT_FOUND, {"failed!"}},
        {"m01_malformed.xml", tinyxml2::XML_ERROR_MISMATCHED_ELEMENT, {"failed!"}},
        {"m02_noroot.xml", 0, {"find root failed!"}},
        {"m03_define_noname.xml", 0, {"find 'name' failed in 'define'!", kDefines}},
        {"m04_define_novalue.xml",
         tinyxml2::XML_NO_ATTRIBUTE,
         {"find 'value' failed in 'define'.'value' N!", kDefines}},
        {"m04_define_badvalue.xml",
         tinyxml2::XML_WRONG_ATTRIBUTE_TYPE,
         {"find 'value' failed in 'define'.'value' N!", kDefines}},
        {"m06_notypes.xml", 0, {"find 'types' failed!"}},
        {"m07_type_noname.xml", 0, {"find 'name' failed in 'type'!", kTypes}},
        {"m08_type_twice.xml", 0, {"push hash in 'type'.'name' T!", kTypes}},
        {"m11_item_noname.xml", 0, {"parse item name in 'type'.'name' T!", kParse}},
        {"m12_item_notype.xml", 0, {"parse item type in 'type'.'name'[item] T[a]!", kItem, kParse}},
        {"m13_item_unknowntype.xml",
         0,
         {"parse item type[Role] is not exist in 'type'.'name'[item] T[a]!", kItem, kParse}},
        {"m14_count_zero.xml", 0, {"parse item count[0] in 'type'.'name'[item] T[a]!", kItem, kParse}},
        {"m14_count_nodefine.xml", 0, {"parse item count[MIN] in 'type'.'name'[item] T[a]!", kItem, kParse}},
        {"m15_refer_missing.xml", 0, {"parse item ref[m] in 'type'.'name'[item] T[a]!", kItem, kParse}},
        {"m18_nomessages.xml", 0, {"find 'messages' failed!"}},
        {"m19_id_missing.xml", tinyxml2::XML_NO_ATTRIBUTE, {"find 'id' failed in 'messages'.'message'!", kMessages}},
        {"m19_id_bad.xml",
         tinyxml2::XML_WRONG_ATTRIBUTE_TYPE,
         {"find 'id' failed in 'messages'.'message'!", kMessages}},
        {"m20_id_reused.xml", 0, {"'id'[2] reused in 'messages'.'message'!", kMessages}},
        {"m21_message_notype.xml", 0, {"'id'[2] type not find in 'messages'.'message'!", kMessages}},
        {"m22_message_unknowntype.xml", 0, {"'id'[2] type[U] not exist in 'messages'.'message'!", kMessages}},
        // The limits of the description: a refusal, never a cut name or a write past a table.
        {"id_4096.xml", 0, {"'id'[4096] must be less than 4096 in 'messages'.'message'!", kMessages}},
        {"defines_4097.xml", 0, {"more than 4096 'define' in 'defines'!", kDefines}},
        {"long_type.xml", 0, {"name longer than 63 in 'type'.'name' " + long64 + "!", kTypes}},
        {"long_define.xml", 0, {"name longer than 63 in 'define'.'name' D" + std::string(63, 'T') + "!", kDefines}},
        {"long_itemtype.xml",
         0,
         {"name longer than 63 in 'item'.'type' " + std::string(63, 'T') + "X!", kItem, kParse}},
        {"type_slash.xml", 0, {"'type'.'name' sub/T leaves the handler folder!", kTypes}},
        {"type_backslash.xml", 0, {"'type'.'name' sub\\T leaves the handler folder!", kTypes}},
        {"type_dotdot.xml", 0, {"'type'.'name' ..T leaves the handler folder!", kTypes}},
        {"nest_self.xml", 0, {"'type'.'name' T holds itself!", kParse}},
        {"nest_cycle.xml", 0, {"holds itself!", kParse}},
    };
    return cases;
}

TEST_F(ProtoLoad, EachFailureLogsItsTextsThenTheFailedLineAndEndsAt254) {
    for (const FailCase& c : FailCases()) {
        const std::string path = std::string("Faults/") + c.szFile;
        SCOPED_TRACE(path);
        m_oLog.clear();
        std::unique_ptr<XProtocol> proto = Load(path.c_str());
        EXPECT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_FAILED);
        const std::vector<std::string> lines = m_oLog.lines();
        const std::string head = "<-- ERROR -->[XProtocol::Initialize] Load " + path + " ";
        size_t at = 0;  // the texts come in order
        for (const std::string& text : c.astTexts) {
            // The search moves forward only, so a text logged ahead of an earlier one is not found
            // and at runs to the end. rfind with position 0 tests just the start of the line,
            // where the path ties it to this case.
            while (at < lines.size() && !(lines[at].rfind(head, 0) == 0 && lines[at].find(text) != std::string::npos))
                ++at;
            EXPECT_LT(at, lines.size()) << text;
        }
        // The closing line must be the very last one. The check for an empty log comes first
        // because back() on an empty vector is undefined.
        EXPECT_EQ(lines.empty() ? std::string() : lines.back(),
                  "XML Load Failed! [" + std::to_string(c.nCode) + "][" + FullPath(path) + "]\n");
    }
}

// The description's strings are a run of the loader's own thread: a run the
// caller is building goes on where it was.
TEST_F(ProtoLoad, TheCallersStringRunKeepsItsTail) {
    // This run is open on the test's thread while the loader makes its strings on another. If both
    // shared one tail, "after" would hang behind the description's last string and head would not
    // be followed by next.
    const ZUNP::XStrBuffer::XRun run;
    ZUNP::XStrBuffer* head = ZUNP::XStrBuffer::New("before", 6);
    std::unique_ptr<XProtocol> proto = Load(kMain);
    ASSERT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_DONE);
    ZUNP::XStrBuffer* next = ZUNP::XStrBuffer::New("after", 5);
    EXPECT_EQ(head->GetNext(), next);
    EXPECT_EQ(ZUNP::XStrBuffer::CurrPtr(), next);
    delete head;
}

TEST_F(ProtoLoad, ReleaseGivesBackEveryCountedByte) {
    // The counters are static and may already count other objects, so the test compares with their
    // values from before and not with zero.
    const uint32_t dwNew = XMemLog::m_dwNew, dwStr = XMemLog::m_dwStrBuf, dwHash = XMemLog::m_dwHash;
    {
        std::unique_ptr<XProtocol> proto(new XProtocol);
        // A second mark is taken once the object exists: Release is expected to give back what the
        // load added, not what the constructor made.
        const uint32_t dwMade = XMemLog::m_dwNew, dwHashMade = XMemLog::m_dwHash;
        proto->Initialize(kMain);
        WaitLoaded(*proto);
        ASSERT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_DONE);
        EXPECT_GT(uint32_t(XMemLog::m_dwNew), dwMade);
        EXPECT_GT(uint32_t(XMemLog::m_dwStrBuf), dwStr);
        EXPECT_EQ(uint32_t(XMemLog::m_dwHash), dwHashMade) << "the define hash lives for the load only";
        proto->Release();
        EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwMade);
        EXPECT_EQ(uint32_t(XMemLog::m_dwStrBuf), dwStr);
        EXPECT_EQ(proto->m_pStrBuf, nullptr);
        for (XPParse* parse : proto->m_apParse) EXPECT_EQ(parse, nullptr);
        proto->Release();  // nothing left to free twice
        EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwMade);
    }
    // The destructor has run by now, so the constructor's share must be back as well.
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwNew);
    EXPECT_EQ(uint32_t(XMemLog::m_dwHash), dwHash);
}

// Release frees a loaded description only; what a failed load made goes with the object.
TEST_F(ProtoLoad, AFailedLoadKeepsWhatItMadeUntilTheObjectGoes) {
    const uint32_t dwNew = XMemLog::m_dwNew, dwStr = XMemLog::m_dwStrBuf;
    {
        // This description fails in its messages, after its types were read, so there are strings
        // left to keep.
        std::unique_ptr<XProtocol> proto = Load("Faults/m22_message_unknowntype.xml");
        ASSERT_EQ(proto->m_byLoadState.load(), XProtocol::LOAD_FAILED);
        // In the failed state this call frees nothing: the string pointer and the raised count
        // both stay.
        proto->Release();
        EXPECT_NE(proto->m_pStrBuf, nullptr);
        EXPECT_GT(uint32_t(XMemLog::m_dwStrBuf), dwStr);
    }
    // The destructor frees what Release left, whatever state the load ended in.
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), dwNew);
    EXPECT_EQ(uint32_t(XMemLog::m_dwStrBuf), dwStr);
}

}  // namespace
