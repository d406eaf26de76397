// What the Java side's natives do when they come from Java threads: values and
// flags for the state machine's next tick, events handed to the GL thread in
// arrival order, head images queued under the bridge's mutex.
#include <thread>

#include "SDK/SdkTest.h"

namespace {

using xtest::SdkTest;

// Runs call on a thread of its own, as the Java side's callbacks come.
template <typename Call>
void OnJavaThread(Call call) {
    std::thread thread(call);
    thread.join();
}

XSdkManager::FriendLists ThreeFriends() {
    return {{"id1", "id2", "id3"}, {"Ann", "Bob", "Cy"}, {"u1", "u2", "u3"}, {"true", "false", "x"},
            {"false", "true", "yes"}};
}

TEST_F(SdkTest, FriendListsAndNoticesWaitForTheNextTickInArrivalOrder) {
    OnJavaThread([] {
        XSdkManager::OnGetFriendList(ThreeFriends(), false);
        XSdkManager::OnWebViewLoadSucc();
        XSdkManager::OnGetFriendList(ThreeFriends(), true);
        XSdkManager::OnVideoViewPlayFinish();
    });
    EXPECT_TRUE(Events().empty());  // nothing is raised on the Java thread
    EXPECT_EQ(XJavaEventQueue::RunPending(), 8u);
    const std::vector<std::string> expected = {
        "event 49 (Ann, id1, u1, 0, 1)", "event 49 (Bob, id2, u2, 1, 0)", "event 49 (Cy, id3, u3, 1, 1)",
        "event 210 (0)",
        "event 48 (Ann, id1, u1, 0, 1)", "event 48 (Bob, id2, u2, 1, 0)", "event 48 (Cy, id3, u3, 1, 1)",
        "event 215 (0)",
    };
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(XJavaEventQueue::RunPending(), 0u);
}

TEST_F(SdkTest, UnequalFriendListsStopAtTheShortest) {
    for (int shortList = 0; shortList < 5; ++shortList) {
        XSdkManager::FriendLists lists = ThreeFriends();
        std::vector<std::string>* all[] = {&lists.a, &lists.b, &lists.c, &lists.d, &lists.e};
        all[shortList]->pop_back();
        XSdkManager::OnGetFriendList(lists, false);
        XJavaEventQueue::RunPending();
        EXPECT_EQ(Events().size(), 2u) << "list " << shortList;
    }
}

TEST_F(SdkTest, ValueAndFlagNativesBecomeEventsOnTheStateMachinesTick) {
    OnJavaThread([] {
        XSdkManager::OnInviteSuc(7);
        XSdkManager::OnHongxiSuc(-3);
        XSdkManager::OnUnregisterSuc();
        XSdkManager::nativePayFailure();
        XSdkManager::nativePaySuccess(2);
    });
    XGameStateManger::OnFrame();
    // Negative codes reach the scripts as the 32-bit words they are.
    const std::vector<std::string> expected = {"event 53 (7)", "event 54 (4294967293)", "event 52 (0)",
                                               "event 45 (1)", "event 45 (4294967291)"};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(XGameStateManger::m_byChageID.load(), 255);
    XGameStateManger::OnFrame();
    EXPECT_TRUE(Events().empty());  // each flag is taken once
}

TEST_F(SdkTest, APaymentForAMissingRowStoresNothing) {
    OnJavaThread([] { XSdkManager::nativePaySuccess(9); });
    EXPECT_EQ(XGameStateManger::m_byChageID.load(), 255);
}

TEST_F(SdkTest, LoginTextsAreCutAtACharacterBelow512Bytes) {
    std::string account(508, 'a');
    account += "\xE4\xB8\xAD\xE4\xB8\xAD";  // two 3-byte characters: the second does not fit
    OnJavaThread([&] { XSdkManager::OnLoginSuc(account.c_str(), nullptr); });
    EXPECT_EQ(XGameStateManger::m_bySDKLogin.load(), 255);
    EXPECT_EQ(std::string(XGameStateManger::m_szACID), account.substr(0, 511));
    EXPECT_STREQ(XGameStateManger::m_szToken, "");
    EXPECT_TRUE(m_log.contains("cut at 511 bytes"));
}

TEST_F(SdkTest, PaymentReceiptsOf512BytesOrMoreRaiseNothing) {
    OnJavaThread([] {
        XSdkManager::OnPayVerify(1, "order-1", std::string(600, 'r').c_str());
        XSdkManager::OnPayVerify(7, "order-2", "receipt");
        XSdkManager::OnPayVerify(1, "order-3", "receipt");
    });
    XJavaEventQueue::RunPending();
    EXPECT_EQ(Events(), std::vector<std::string>{"event 50 (order-3, receipt, 100, 0, 0)"});
}

TEST_F(SdkTest, HeadImagesRaiseInQueueOrderAndGoBackToTheirPool) {
    OnJavaThread([] {
        XSdkManager::OnSetImageView("head/1.png", 11);
        XSdkManager::OnSetImageView("", 12);
        XSdkManager::OnSetImageView(std::string(400, 'p').c_str(), 13);
    });
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(XSdkManager::m_stHeadImageCB.m_dwCount, 3u);
    XSdkManager::OnHeadImageCallBack();
    const std::vector<std::string> expected = {"event 47 (head/1.png, 11)",
                                               "event 47 (" + std::string(359, 'p') + ", 13)"};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(XSdkManager::m_stHeadImageCB.m_dwCount, 0u);
    EXPECT_EQ(XSdkManager::m_stHeadImageCB.m_pHead, nullptr);
    XHeadImageCB* pImage = XMemPool<XHeadImageCB>::TakeFromPool();  // returned records come back cleared
    ASSERT_NE(pImage, nullptr);
    EXPECT_STREQ(pImage->m_szPath, "");
    EXPECT_EQ(pImage->m_nValue, 0);
    XMemPool<XHeadImageCB>::ReleaseToPool(pImage, __FILE__, __LINE__);
}

}  // namespace
