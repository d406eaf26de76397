package org.xclient;

import java.util.ArrayList;
import java.util.List;

// Stand-in for the activity: its natives, and the Java methods the library
// calls, which only record that they were called. It has no ShowGoogleShop.
public final class XClientActivity {
    private static final List<String> s_calls = new ArrayList<>();

    public XClientActivity() {}

    public static native void OnInitSuc();
    public static native void OnExitGame();

    // The Java bridge's natives.
    public native void InitJNIBridge();
    public static native void OnLoginSuc(String account, String token);
    public static native void OnLogoutSuc();
    public static native void OnInviteSuc(int result);
    public static native void OnHongxiSuc(int result);
    public static native void OnUnregisterSuc();
    public static native void SetPalluLoginType(int type);
    public static native void SureExitGame();
    public static native void nativePaySuccess(int charge);
    public static native void nativePayFailure();
    public static native void OnGetFriendList(String[] a, String[] b, String[] c, String[] d, String[] e,
                                              boolean invite);
    public static native void OnWebViewLoadSucc();
    public static native void OnVideoViewPlayFinish();
    public static native void OnSetImageView(String path, int value);

    // Called by the library when the GL view ends.
    public static void terminateProcess() {
        record("terminateProcess");
    }

    // The players of a sound that lies in a pack: its byte range of the pack file.
    public static void playBackgroundMusic(String path, boolean loop, String pack, int offset, int length) {
        record("playBackgroundMusic(" + path + "," + loop + "," + pack + "," + offset + "," + length + ")");
    }

    public static int playEffect(String path, boolean loop, String pack, int offset, int length) {
        record("playEffect(" + path + "," + loop + "," + pack + "," + offset + "," + length + ")");
        return 7;
    }

    // The bridge's calls on the activity object.
    public void startSDK() {
        record("startSDK()");
    }

    public void SendAndroidCharge(String code, int id, int price, int edition) {
        record("SendAndroidCharge(" + code + "," + id + "," + price + "," + edition + ")");
    }

    public void SetAndroidZoneID(int id) {
        record("SetAndroidZoneID(" + id + ")");
    }

    public void PlayVideoView() {
        record("PlayVideoView()");
    }

    public void ShowUIMail(String a, String b, String c) {
        record("ShowUIMail(" + a + "," + b + "," + c + ")");
    }

    public void ShowUIWebView(String url, int x, int y, int w, int h) {
        record("ShowUIWebView(" + url + "," + x + "," + y + "," + w + "," + h + ")");
    }

    public void UpdateURL(String url) {
        record("UpdateURL(" + url + ")");
    }

    public void RemoveWebView() {
        record("RemoveWebView()");
    }

    public void openKeyboard() {
        record("openKeyboard()");
    }

    public void closeKeyboard() {
        record("closeKeyboard()");
    }

    public String getVersion() {
        record("getVersion()");
        return "1.2.3-abcdefghijklmn";
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(s_calls);
    }

    public static synchronized void clearCalls() {
        s_calls.clear();
    }

    private static synchronized void record(String call) {
        s_calls.add(call);
    }
}
