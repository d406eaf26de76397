/*
 * Carries calls between the game and the Android activity. Outgoing methods name a Java method and
 * its JNI signature. Incoming results take three main paths: a byte flag for the state machine,
 * work posted to XJavaEventQueue that raises an event, or a head image queued under m_stLockAdd
 * until OnHeadImageCallBack raises it. Where a flag announces data, the data is written first. The
 * catch blocks log and go no further, so to the caller a failed call looks like one that did
 * nothing.
 */
#include "SDK/XSdkManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Game/XGameStateManger.h"
#include "SDK/XJavaEventQueue.h"
#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XBase/XUtf8Cut.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "engine/base/Log.h"
#include "platform/JavaSide.h"

namespace {

constexpr uint8_t kSet = 255;
constexpr int kChargeRowSize = 26;
// Byte offset of the price in a charge row; the handle of the charge code lies at offset 0.
constexpr int kChargePriceAt = 8;
constexpr int kMaxChargeId = 254;  // 255 means "no charge" in the state machine
// With the terminator this makes 16 bytes, the size of m_stVersion; the two must change together.
constexpr size_t kVersionChars = 15;

bool IsEdition(uint16_t wEdition) { return g_wChannelNum == wEdition; }

void CallVoid(const char* szMethod) { plat::javaSide().callActivity(szMethod, "()V", {}); }

void CallWithText(const char* szMethod, const char* szText) {
    plat::javaSide().callActivity(szMethod, "(Ljava/lang/String;)V", {szText});
}

// Java's boolean text: anything but "false" counts as set.
int JavaFlag(const std::string& text) { return text != "false" ? 1 : 0; }

}  // namespace

// Guards m_stHeadImageCB, which is filled by OnSetImageView and emptied by OnHeadImageCallBack.
ZUNP::XThreadLock XSdkManager::m_stLockAdd;
XSinglyLink<XHeadImageCB> XSdkManager::m_stHeadImageCB;
char XSdkManager::m_stVersion[16] = {};
uint8_t XSdkManager::m_byplLgoinType = 0;

// ---- Outgoing calls ------------------------------------------------------------

void XSdkManager::StartSDKLogin() {
    try {
        if (!IsEdition(EDITION_TW)) CallVoid("startSDK");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::SendCharge(int id) {
    try {
        // This edition makes no charge call to Java. An id without a row ends the method just as
        // quietly.
        if (IsEdition(EDITION_TW)) return;
        const unsigned char* pRow = ChargeRow(id);
        if (!pRow) return;
        uint32_t dwCode = 0;
        int32_t nPrice = 0;
        // Copied with memcpy because the row is raw bytes with no promise of alignment.
        std::memcpy(&dwCode, pRow, sizeof dwCode);
        std::memcpy(&nPrice, pRow + kChargePriceAt, sizeof nPrice);
        plat::javaSide().callActivity("SendAndroidCharge", "(Ljava/lang/String;III)V",
                                      {XTableFile::stCharge.GetStringByHandle(dwCode), id, nPrice,
                                       int(g_wChannelNum)});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::SetZoneID(int id) {
    try {
        // The server id is set in every edition, cut to 16 bits; Java is told the full number,
        // except in the TW edition.
        XGameStateManger::m_wServerID = static_cast<uint16_t>(id);
        if (!IsEdition(EDITION_TW)) plat::javaSide().callActivity("SetAndroidZoneID", "(I)V", {id});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnReLoadGame() {
    try {
        // These editions ask for the reload directly. The others log out of the SDK first, and
        // OnLogoutSuc sets the same flag once Java reports the logout.
        if (IsEdition(EDITION_TW) || XEditionIsThai())
            XGameStateManger::m_byNextFrameReLoadGame.store(kSet, std::memory_order_release);
        else
            CallVoid("logoutSDK");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnUnregisterGame() {
    try {
        CallVoid("unregisterSDK");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::ShowMessageBlockDialog() {
    try {
        CallVoid("showMessageBlockDialog");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::PushInviteMessage(const char* text, int n) {
    try {
        plat::javaSide().callActivity("PushInviteMessage", "(Ljava/lang/String;I)V", {text, n});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::SetImageView(const char* path, int n) {
    try {
        plat::javaSide().callActivity("SetImageView", "(Ljava/lang/String;I)V", {path, n});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::ShowUIWebView(const char* url, float x, float y, float w, float h) {
    try {
        // The Java method takes whole numbers, as IIII in the signature says, so the four floats
        // are converted first.
        plat::javaSide().callActivity("ShowUIWebView", "(Ljava/lang/String;IIII)V",
                                      {url, XNumCast<int>(x), XNumCast<int>(y), XNumCast<int>(w), XNumCast<int>(h)});
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::UpdateURL(const char* url) {
    try {
        CallWithText("UpdateURL", url);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::RemoveWebView() {
    try {
        CallVoid("RemoveWebView");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::PlayVideo(const char* /*name*/) {
    try {
        // Does nothing outside this edition. The name is not used: Java gets no argument.
        if (!XEditionIs100()) return;
        eng::log("XSdkManager::PlayVideo()");
        CallVoid("PlayVideoView");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::ShowUIMail(const char* a, const char* b, const char* c) {
    try {
        if (IsEdition(EDITION_TW)) return;
        plat::javaSide().callActivity("ShowUIMail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                      {a, b, c});
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* XSdkManager::getVersion() {
    try {
        // Java is asked only until it gives a text that isn't empty; from then on the stored copy
        // is returned. The pointer leads to a static buffer that callers must not free, and it is
        // null when the Java call fails.
        if (m_stVersion[0]) return m_stVersion;
        std::string szAnswer;
        if (!plat::javaSide().callActivityText("getVersion", &szAnswer)) return nullptr;
        CopyText(m_stVersion, kVersionChars + 1, szAnswer.c_str());
        eng::log("XSdkManager::getVersion() == %s", m_stVersion);
        return m_stVersion;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XSdkManager::ShowBrowser(const char* url) {
    try {
        CallWithText("ShowBrowser", url);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::ShowGoogleShop(const char* id) {
    try {
        CallWithText("ShowGoogleShop", id);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::ShowDownLoadDlg() {
    try {
        CallVoid("showNoticeDialog");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::RegisterGCM() {
    try {
        CallVoid("registerGCM");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::UnRegisterGCM() {
    try {
        CallVoid("unregisterGCM");
    } catch (...) {
        X_LOG_CATCH();
    }
}

// ---- Natives -------------------------------------------------------------------

void XSdkManager::OnInitSuc() { XDirector::m_bySDKInit.store(kSet, std::memory_order_release); }

void XSdkManager::OnLoginSuc(const char* account, const char* token) {
    try {
        // The account and token are written before the flag. The release store makes both visible
        // to a thread that reads the flag with acquire, so they must not move below it.
        CopyText(XGameStateManger::m_szACID, sizeof XGameStateManger::m_szACID, account);
        CopyText(XGameStateManger::m_szToken, sizeof XGameStateManger::m_szToken, token);
        XGameStateManger::m_bySDKLogin.store(kSet, std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnLogoutSuc() { XGameStateManger::m_byNextFrameReLoadGame.store(kSet, std::memory_order_release); }

void XSdkManager::OnInviteSuc(int result) {
    // The result goes in before the flag, in the same order as in OnLoginSuc; OnHongxiSuc does
    // likewise.
    XGameStateManger::m_nInviteState = result;
    XGameStateManger::m_byInvite.store(kSet, std::memory_order_release);
}

void XSdkManager::OnHongxiSuc(int result) {
    XGameStateManger::m_nHongxinState = result;
    XGameStateManger::m_byHongxin.store(kSet, std::memory_order_release);
}

void XSdkManager::OnUnregisterSuc() { XGameStateManger::m_byONUNREGISTERSUC.store(kSet, std::memory_order_release); }

void XSdkManager::SetPalluLoginType(int type) { m_byplLgoinType = static_cast<uint8_t>(type); }

void XSdkManager::SureExitGame() { XGameStateManger::m_byNextFrameExitGame.store(kSet, std::memory_order_release); }

// Posts the exit itself to the queue, where SureExitGame only sets a flag for the next frame.
void XSdkManager::OnExitGame() {
    XJavaEventQueue::Post([] { XGameStateManger::ExitGame(); });
}

void XSdkManager::nativePaySuccess(int charge) {
    try {
        // ChargeRow lets through only ids from 0 to 254, so the cast to a byte loses nothing and
        // can't give 255, the "no charge" value.
        if (ChargeRow(charge)) XGameStateManger::m_byChageID.store(uint8_t(charge), std::memory_order_release);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::nativePayFailure() { XGameStateManger::m_byChageFaild.store(kSet, std::memory_order_release); }

void XSdkManager::OnGetFriendList(const FriendLists& lists, bool invite) {
    try {
        // Unequal lists from Java: the friends all five describe.
        size_t nCount = std::min({lists.a.size(), lists.b.size(), lists.c.size(), lists.d.size(), lists.e.size()});
        // Logged only when friends of the first list are left out; with lengths 5, 5, 4, 5, 5 four
        // friends are posted and the log says 4 of 5.
        if (nCount < lists.a.size())
            XDirector::DebugLog("[XSdkManager::OnGetFriendList] %u of %u friends: the lists differ in length",
                                unsigned(nCount), unsigned(lists.a.size()));
        const int nId = invite ? RECV_FRIENDINFO_INVITE : RECV_FRIENDINFO;
        // One event per friend, in list order. The second list supplies the first text and the
        // first list the second; the last list becomes the flag and the fourth the value.
        for (size_t i = 0; i < nCount; ++i)
            PostFriendEvent(nId, lists.b[i], lists.a[i], lists.c[i], JavaFlag(lists.e[i]), JavaFlag(lists.d[i]));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnWebViewLoadSucc() {
    try {
        eng::log("XSdkManager::OnWebViewLoadSucc");
        XJavaEventQueue::Post([] { Raise(XWEBVIEW_LOAD_SUCC); });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnVideoViewPlayFinish() {
    try {
        eng::log("XSdkManager::PlayVideoFinish:: video play finished!");
        XJavaEventQueue::Post([] { Raise(XVIDEOVIEW_PLAYFINISHED); });
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnSetImageView(const char* path, int value) {
    try {
        // AddHeadImageCallBack takes no lock of its own, so it has to be held here, before the
        // call.
        std::lock_guard<ZUNP::XThreadLock> guard(m_stLockAdd);
        AddHeadImageCallBack(path, value);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnPayVerify(int charge, const char* order, const char* receipt) {
    try {
        if (!ChargeRow(charge)) return;
        // A null text from Java becomes an empty one, as a std::string can't be built from null.
        std::string szOrder = order ? order : "", szReceipt = receipt ? receipt : "";
        // Texts of this length are refused whole, not cut: 511 bytes pass, 512 do not.
        if (szOrder.size() >= 512 || szReceipt.size() >= 512) {
            XDirector::DebugLog("[XSdkManager::nativePaySuccess] order or receipt of 512 bytes or more: ignored");
            return;
        }
        // Uses the friend event's layout, with order, receipt and a fixed third text in the three
        // text places.
        PostFriendEvent(CHARGE_VERIFY, szOrder, szReceipt, "100", 0, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// ---- Head images ---------------------------------------------------------------

void XSdkManager::AddHeadImageCallBack(const char* path, int value) {
    try {
        XHeadImageCB* pImage = XMemPool<XHeadImageCB>::TakeFromPool();
        if (!pImage) return;
        CopyText(pImage->m_szPath, sizeof pImage->m_szPath, path);
        pImage->m_nValue = value;
        m_stHeadImageCB.AddObj(pImage);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XSdkManager::OnHeadImageCallBack() {
    try {
        std::lock_guard<ZUNP::XThreadLock> guard(m_stLockAdd);
        // The chain is taken off the list before the walk, under the same lock that OnSetImageView
        // needs to add to it.
        XHeadImageCB* pImage = m_stHeadImageCB.m_pHead;
        m_stHeadImageCB.Reset();
        while (pImage) {
            // The link is read before the release, because XHeadImageCB's OnRelease sets next to
            // null and the object is no longer ours afterwards.
            XHeadImageCB* pNext = pImage->next;
            RaiseText(FRIENDHEAD_CALLBACK, pImage->m_szPath, pImage->m_nValue);
            XMemPool<XHeadImageCB>::ReleaseToPool(pImage, __FILE__, __LINE__);
            pImage = pNext;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// ---- Scrambler -----------------------------------------------------------------

void XSdkManager::XSimpleEncrypt(char* buffer, int length) {
    try {
        // A null buffer or a length of 0 or less leaves everything untouched.
        if (!buffer || length <= 0) return;
        auto* pBytes = reinterpret_cast<unsigned char*>(buffer);
        const int nWindows = length / 4;
        for (int i = 0; i < nWindows; ++i) {
            unsigned char* w = pBytes + i;
            std::swap(w[0], w[3]);
            std::swap(w[1], w[2]);
            for (int k = 0; k < 4; ++k) w[k] = static_cast<unsigned char>(-w[k]);
        }
        // The 1 to 3 bytes past the last multiple of four are negated but not swapped: with length
        // 6 these are bytes 4 and 5. Negation is modulo 256, so 1 becomes 255 and 0 stays 0.
        for (int i = nWindows * 4; i < length; ++i) pBytes[i] = static_cast<unsigned char>(-pBytes[i]);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// ---- Helpers -------------------------------------------------------------------

const unsigned char* XSdkManager::ChargeRow(int id) {
    // Tested while the id is still signed, so a negative one is refused before the cast to
    // unsigned could make it a huge row number. Callers must test the result for null.
    if (id < 0 || id > kMaxChargeId) {
        XDirector::DebugLog("[XSdkManager] charge id %d outside 0 to %d: ignored", id, kMaxChargeId);
        return nullptr;
    }
    return static_cast<const unsigned char*>(XTableFile::stCharge.GetRowData(unsigned(id), kChargeRowSize));
}

void XSdkManager::CopyText(char* buffer, size_t size, const char* text) {
    if (!text) text = "";
    // size counts the terminator, so it must be at least 1: with 0 the subtraction would wrap to a
    // huge length. A 16-byte buffer takes 15 bytes of text.
    size_t nLen = XUtf8CutLength(text, size - 1);
    // A nonzero byte at the cut means that text was left over.
    if (text[nLen]) XDirector::DebugLog("[XSdkManager] a text from Java cut at %u bytes", unsigned(nLen));
    std::memcpy(buffer, text, nLen);
    buffer[nLen] = 0;
}

void XSdkManager::PostFriendEvent(int id, const std::string& a, const std::string& b, const std::string& c,
                                  int flag, int value) {
    // The capture by value copies the strings, although they come in as references: the work runs
    // later, when the caller's strings may be gone.
    XJavaEventQueue::Post([=] { RaiseFive(id, a, b, c, flag, value); });
}

void XSdkManager::RaiseFive(int id, const std::string& a, const std::string& b, const std::string& c, int flag,
                            int value) {
    // The text pointers come from the strings held by the queued work, so they are good only for
    // the length of this call.
    XEventManger::ExecuteEvent(id, a.c_str(), b.c_str(), c.c_str(), flag != 0, value, 0);
}

void XSdkManager::RaiseText(int id, const char* text, int value) { XEventManger::ExecuteEvent(id, text, value, 0); }

void XSdkManager::Raise(int id) { XEventManger::ExecuteEvent(id, 0, "", 0); }
