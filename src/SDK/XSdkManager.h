#pragma once
// The library's side of the border with the Java activity: outgoing calls on
// the activity object (each with its edition rule), the entries of the Java
// side's natives, the head-image queue and a keyless byte scrambler. Natives
// run on Java threads; everything they hand to scripts reaches the GL thread
// through XJavaEventQueue or the state machine's flags.
#include <cstdint>
#include <string>
#include <vector>

#include "SDK/XHeadImageCB.h"
#include "XBase/XSinglyLink.h"
#include "XBase/ZUNP/XThreadLock.h"

class XSdkManager {
public:
    XSdkManager() = delete;

    // ---- Outgoing calls (GL thread) ------------------------------------------
    static void StartSDKLogin();
    // Nothing for a charge id the charge table lacks.
    static void SendCharge(int id);
    static void SetZoneID(int id);
    static void OnReLoadGame();
    static void OnUnregisterGame();
    static void ShowMessageBlockDialog();
    static void PushInviteMessage(const char* text, int n);
    static void SetImageView(const char* path, int n);
    static void ShowUIWebView(const char* url, float x, float y, float w, float h);
    static void UpdateURL(const char* url);
    static void RemoveWebView();
    static void PlayVideo(const char* name);
    static void ShowUIMail(const char* a, const char* b, const char* c);
    // The version text, asked of Java once (at most 15 characters kept); null
    // while the activity has no such method.
    static const char* getVersion();
    static void ShowBrowser(const char* url);
    static void ShowGoogleShop(const char* id);
    static void ShowDownLoadDlg();
    static void RegisterGCM();
    static void UnRegisterGCM();

    // ---- Entries of the natives (Java threads) -------------------------------
    // Texts are the Java strings' modified UTF-8, null for a null string.
    static void OnInitSuc();
    static void OnLoginSuc(const char* account, const char* token);
    static void OnLogoutSuc();
    static void OnInviteSuc(int result);
    static void OnHongxiSuc(int result);
    static void OnUnregisterSuc();
    static void SetPalluLoginType(int type);
    static void SureExitGame();
    static void OnExitGame();
    static void nativePaySuccess(int charge);
    static void nativePayFailure();
    // One friend per index below the shortest of the five lists.
    struct FriendLists {
        std::vector<std::string> a, b, c, d, e;
    };
    static void OnGetFriendList(const FriendLists& lists, bool invite);
    static void OnWebViewLoadSucc();
    static void OnVideoViewPlayFinish();
    static void OnSetImageView(const char* path, int value);
    // The payment control class's success, with the order and the receipt.
    static void OnPayVerify(int charge, const char* order, const char* receipt);

    // ---- Head images ---------------------------------------------------------
    // Queues one head image (path cut at 359 bytes); the caller holds m_stLockAdd.
    static void AddHeadImageCallBack(const char* path, int value);
    // GL thread, once per town tick: raises event 47 for each queued image in
    // order and empties the queue.
    static void OnHeadImageCallBack();

    // Scrambles length bytes in place (no key); nothing for a length of 0 or less.
    static void XSimpleEncrypt(char* buffer, int length);

    static ZUNP::XThreadLock m_stLockAdd;
    static XSinglyLink<XHeadImageCB> m_stHeadImageCB;
    static char m_stVersion[16];
    static uint8_t m_byplLgoinType;

private:
    // The charge row of id, or null (ids outside 0 to 254 are logged).
    static const unsigned char* ChargeRow(int id);
    // Copies text (null as "") into a buffer of size bytes, cut at a character.
    static void CopyText(char* buffer, size_t size, const char* text);
    // Hands a five-value event to the GL thread.
    static void PostFriendEvent(int id, const std::string& a, const std::string& b, const std::string& c,
                                int flag, int value);
    // The script events the bridge raises on the GL thread.
    static void RaiseFive(int id, const std::string& a, const std::string& b, const std::string& c, int flag,
                          int value);
    static void RaiseText(int id, const char* text, int value);
    static void Raise(int id);
};
