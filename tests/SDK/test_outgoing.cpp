// The bridge's calls into the activity, each with its edition rule, and the
// version text asked of Java once.
#include <functional>

#include "SDK/SdkTest.h"

namespace {

using xtest::SdkTest;

struct OutgoingCase {
    const char* m_szName;
    uint16_t m_wEdition;
    // Kept as a function so that the call runs after the loop has set its edition.
    std::function<void()> m_fnCall;
    std::vector<std::string> m_aCalls;
};

// The edition decides whether a call goes out, and for a charge it is also the last value sent:
// row 2 in edition 100 gives P2, 2, 3000, 100. Id 257 must find no row, though its low byte is 1.
// The web view's floats are cut toward zero, so -2.5 becomes -2 and not -3, and a null mail text
// arrives as an empty one.
TEST_F(SdkTest, EachCallReachesTheActivityUnderItsEditionRule) {
    const std::vector<OutgoingCase> cases = {
        {"charge from its row", 2, [] { XSdkManager::SendCharge(1); }, {"SendAndroidCharge(P1,1,600,2)"}},
        {"charge in edition 100", 100, [] { XSdkManager::SendCharge(2); }, {"SendAndroidCharge(P2,2,3000,100)"}},
        {"charge without a row", 2, [] { XSdkManager::SendCharge(7); }, {}},
        {"charge in edition 3", 3, [] { XSdkManager::SendCharge(1); }, {}},
        {"charge id 257 is not row 1", 2, [] { XSdkManager::SendCharge(257); }, {}},
        {"login", 2, [] { XSdkManager::StartSDKLogin(); }, {"startSDK()"}},
        {"login in edition 3", 3, [] { XSdkManager::StartSDKLogin(); }, {}},
        {"zone", 2, [] { XSdkManager::SetZoneID(5); }, {"SetAndroidZoneID(5)"}},
        {"reload through the SDK", 2, [] { XSdkManager::OnReLoadGame(); }, {"logoutSDK()"}},
        {"reload in edition 4", 4, [] { XSdkManager::OnReLoadGame(); }, {}},
        {"video outside edition 100", 2, [] { XSdkManager::PlayVideo("a.mp4"); }, {}},
        {"video in edition 100", 100, [] { XSdkManager::PlayVideo("a.mp4"); }, {"PlayVideoView()"}},
        {"mail", 2, [] { XSdkManager::ShowUIMail("a", "b", nullptr); }, {"ShowUIMail(a,b,)"}},
        {"mail in edition 3", 3, [] { XSdkManager::ShowUIMail("a", "b", "c"); }, {}},
        {"web view truncated", 2, [] { XSdkManager::ShowUIWebView("u", 1.9f, -2.5f, 300.f, 4.99f); },
         {"ShowUIWebView(u,1,-2,300,4)"}},
        {"invite", 3, [] { XSdkManager::PushInviteMessage("hi", 4); }, {"PushInviteMessage(hi,4)"}},
        {"notice and push", 3,
         [] {
             XSdkManager::ShowDownLoadDlg();
             XSdkManager::RegisterGCM();
             XSdkManager::UnRegisterGCM();
             XSdkManager::ShowBrowser("http://b");
         },
         {"showNoticeDialog()", "registerGCM()", "unregisterGCM()", "ShowBrowser(http://b)"}},
    };
    for (const OutgoingCase& c : cases) {
        // Without this reset the calls of earlier cases would still be in the list compared below.
        plat::desktopJavaSide().reset();
        g_wChannelNum = c.m_wEdition;
        c.m_fnCall();
        EXPECT_EQ(Calls(), c.m_aCalls) << c.m_szName;
    }
}

// As bytes, 257 would become 1, a real row, and -1 would become 255, the value m_byChageID holds
// when no charge is stored. 255 itself fits a byte but is refused for the same clash.
TEST_F(SdkTest, ChargeIdsOutsideAByteAreLoggedNotAliased) {
    for (int id : {255, 257, -1}) {
        XSdkManager::SendCharge(id);
        XSdkManager::nativePaySuccess(id);
        EXPECT_TRUE(m_log.contains("charge id " + std::to_string(id))) << id;
    }
    // The edition is still 2, where a valid id does reach Java, so the empty list comes from the
    // ids alone.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(XGameStateManger::m_byChageID.load(), 255);
}

// In edition 3 neither call reaches Java, yet both leave their mark: the zone id is stored, and
// the reload becomes a flag of 255 instead of the logoutSDK() call made in edition 2.
TEST_F(SdkTest, ZoneIsKeptInEveryEditionAndReloadFlaggedWhereNoSdkLogsOut) {
    g_wChannelNum = 3;
    XSdkManager::SetZoneID(5);
    EXPECT_EQ(XGameStateManger::m_wServerID, 5);
    XSdkManager::OnReLoadGame();
    EXPECT_EQ(XGameStateManger::m_byNextFrameReLoadGame.load(), 255);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SdkTest, VersionIsAskedOnceAndCutTo15Characters) {
    // A failed ask must not be remembered, or the answer set next would never be fetched.
    EXPECT_EQ(XSdkManager::getVersion(), nullptr);  // the activity has no such method yet
    plat::desktopJavaSide().setTextAnswer("getVersion", "1.2.3-abcdefghijklmn");
    // "1.2.3-" is 6 characters and "abcdefghi" 9, which makes the 15 that are kept.
    EXPECT_STREQ(XSdkManager::getVersion(), "1.2.3-abcdefghi");
    EXPECT_STREQ(XSdkManager::getVersion(), "1.2.3-abcdefghi");
    // One entry for three calls: the first found no method and was not recorded, and the third was
    // served from the kept text.
    EXPECT_EQ(Calls(), std::vector<std::string>{"getVersion()"});
    EXPECT_TRUE(m_log.contains("XSdkManager::getVersion() == 1.2.3-abcdefghi"));
}

TEST_F(SdkTest, AMissingMethodIsSkippedSilently) {
    plat::desktopJavaSide().removeMethod("SendAndroidCharge");
    // Drops the lines logged so far, so that the empty log at the end speaks for the two calls
    // below.
    m_log.clear();
    XSdkManager::SendCharge(1);
    // A method that does exist must still be reached after the missing one.
    XSdkManager::StartSDKLogin();
    EXPECT_EQ(Calls(), std::vector<std::string>{"startSDK()"});
    EXPECT_TRUE(m_log.lines().empty());
}

struct ScrambleCase {
    std::vector<int> m_aIn, m_aOut;
};

// Six bytes: the first four are reversed and negated, 1 2 3 4 becoming 252 253 254 255, and the
// last two are negated in place. Eight bytes: a second window starts one byte after the first,
// over -3 -2 -1 5, and turns it into -5 1 2 3, so 1 to 3 are positive again while 6 7 8 stay.
// Three bytes are too few for a window and are just negated, where 0 and 128 are their own
// negatives.
TEST(SdkScramble, WindowsOverlapAndTheTailIsNegated) {
    const std::vector<ScrambleCase> cases = {
        {{1, 2, 3, 4, 5, 6}, {252, 253, 254, 255, 251, 250}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {252, 251, 1, 2, 3, 6, 7, 8}},
        {{0, 1, 128}, {0, 255, 128}},
        {{}, {}},
    };
    for (const ScrambleCase& c : cases) {
        std::string bytes;
        for (int b : c.m_aIn) bytes += char(b);
        XSdkManager::XSimpleEncrypt(&bytes[0], int(bytes.size()));
        std::vector<int> out;
        // Through unsigned char, 252 does not read as -4 where char is signed.
        for (char b : bytes) out.push_back(static_cast<unsigned char>(b));
        EXPECT_EQ(out, c.m_aOut);
    }
    // A negative length must leave the buffer untouched.
    char one = 9;
    XSdkManager::XSimpleEncrypt(&one, -1);
    EXPECT_EQ(one, 9);
}

}  // namespace
