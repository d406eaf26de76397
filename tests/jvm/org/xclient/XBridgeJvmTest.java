package org.xclient;

import java.nio.charset.StandardCharsets;
import java.util.List;

import static org.xclient.XJvmCheck.check;
import static org.xclient.XJvmCheck.onOwnThread;

// Drives the Java bridge inside a JVM: the activity handed over from a thread
// of its own, the outgoing calls with their edition rules, the version text, a
// method the activity lacks, texts that are not valid UTF-8, the natives of the
// four classes called from Java threads and their events on the next tick, the
// publisher's login from a Java thread raising its event on the login
// state's next drawn frame, the scrambler's exact bytes and a script's
// web-view window.
// Arguments: the test library's path and the external-storage folder.
public final class XBridgeJvmTest {
    private static final String CHARGE_TABLE =
        "DTD\tSTRING\tDWORD\tLONG\tWORD\tDWORD\tLONG\tDWORD\r\n"
        + "NAM\tszCode\ta\tnPrice\tb\tc\tnAmount\td\r\n"
        + "RAN\t[0,0]\t[0,9]\t[-100000,100000]\t[0,9]\t[0,9]\t[-1000,1000]\t[0,9]\r\n"
        + "1\tP1\t0\t600\t0\t0\t60\t0\r\n"
        + "2\tP2\t0\t3000\t0\t0\t-5\t0\r\n";

    private XBridgeJvmTest() {}

    // The activity's calls since the last look.
    private static List<String> takeCalls() {
        List<String> calls = XClientActivity.calls();
        XClientActivity.clearCalls();
        return calls;
    }

    private static void outgoingCalls() throws InterruptedException {
        check(XBridgeDriver.loadChargeTable(CHARGE_TABLE), "the charge table loads");
        XBridgeDriver.setEdition(2);
        XBridgeDriver.sendCharge(1);
        check(takeCalls().isEmpty(), "no call before the activity is handed over");

        XClientActivity activity = new XClientActivity();
        onOwnThread(activity::InitJNIBridge, "bridge");
        XBridgeDriver.sendCharge(1);
        XBridgeDriver.sendCharge(7);
        XBridgeDriver.setEdition(100);
        XBridgeDriver.sendCharge(2);
        XBridgeDriver.playVideo();
        List<String> calls = takeCalls();
        check(calls.equals(List.of("SendAndroidCharge(P1,1,600,2)", "SendAndroidCharge(P2,2,3000,100)",
                                   "PlayVideoView()")),
              "charges from the table in editions 2 and 100, the video in 100: " + calls);

        XBridgeDriver.setEdition(3);
        XBridgeDriver.sendCharge(1);
        XBridgeDriver.setZoneID(5);
        XBridgeDriver.playVideo();
        check(takeCalls().isEmpty(), "edition 3 makes no charge or zone call, no video outside 100");

        String first = XBridgeDriver.getVersion();
        String second = XBridgeDriver.getVersion();
        check("1.2.3-abcdefghi".equals(first) && "1.2.3-abcdefghi".equals(second), "version cut to 15: " + first);
        check(takeCalls().equals(List.of("getVersion()")), "the version is asked once");

        XBridgeDriver.showGoogleShop("gem.pack");
        check(takeCalls().isEmpty(), "a method the activity lacks is skipped");

        XBridgeDriver.setEdition(2);
        byte[] invalid = {(byte) 0xC3, '(', (byte) 0xFF};
        byte[] emoji = "\uD83D\uDE00".getBytes(StandardCharsets.UTF_8);
        XBridgeDriver.showUIMail("ok".getBytes(StandardCharsets.UTF_8), invalid, emoji);
        calls = takeCalls();
        check(calls.equals(List.of("ShowUIMail(ok,\uFFFD(\uFFFD,\uD83D\uDE00)")),
              "texts reach Java as their characters, bad bytes as U+FFFD: " + calls);
    }

    private static void nativesFromJavaThreads() throws InterruptedException {
        XBridgeDriver.glTick();
        onOwnThread(() -> {
            XClientActivity.OnWebViewLoadSucc();
            XClientActivity.OnGetFriendList(new String[] {"id1", "id2", "id3"}, new String[] {"Ann", "Bob", null},
                                            new String[] {"u1", "u2"}, new String[] {"true", "false", "true"},
                                            new String[] {"false", "x", "x"}, false);
            XPayControl.nativePaySuccess(1, "order-1", "receipt");
            XPayControl.nativePaySuccess(1, "order-2", "r".repeat(600));
            XClientActivity.OnVideoViewPlayFinish();
        }, "sdk-events");
        onOwnThread(() -> {
            XClientActivity.OnInviteSuc(7);
            XClientActivity.nativePaySuccess(2);
            XClientActivity.nativePaySuccess(257);
            XClientActivity.OnSetImageView("head/1.png", 3);
            XPushService.subPush();
            XPushService.unsubPush();
        }, "sdk-flags");
        String events = XBridgeDriver.glTick();
        String expected = "event 210 (0)\n"
            + "event 49 (Ann, id1, u1, 0, 1)\n"
            + "event 49 (Bob, id2, u2, 1, 0)\n"
            + "event 50 (order-1, receipt, 100, 0, 0)\n"
            + "event 215 (0)\n"
            + "event 53 (7)\n"
            + "event 45 (4294967291)\n"
            + "event 47 (head/1.png, 3)\n";
        check(events.equals(expected), "the next tick's events in arrival order:\n" + events);
        check(XBridgeDriver.glTick().isEmpty(), "each event is raised once");
    }

    // The publisher's login reported by a Java thread: event 36 on the login
    // state's next drawn frame, with the account id and the token's first 128
    // bytes as its texts; not on a tick nor while another state is drawn, and
    // once only.
    private static void sdkLogin() throws InterruptedException {
        final int login = 0, town = 2;
        XBridgeDriver.setEdition(0);
        takeCalls();
        check(XBridgeDriver.stateFrame(login).isEmpty(), "no login event before the login");
        check(takeCalls().equals(List.of("startSDK()")), "the login state starts the publisher's login once");
        String token = "t".repeat(128) + "u".repeat(172);
        onOwnThread(() -> XClientActivity.OnLoginSuc("acc-7", token), "sdk-login");
        check(XBridgeDriver.glTick().isEmpty(), "a tick raises no login event");
        check(XBridgeDriver.stateFrame(town).isEmpty(), "the town's frame raises no login event");
        String events = XBridgeDriver.stateFrame(login);
        String expected = "event 36 (acc-7, " + "t".repeat(128) + ", , 0, 0)\n";
        check(events.equals(expected), "the next drawn frame raises the login once, its token cut to 128: " + events);
        check(XBridgeDriver.stateFrame(login).isEmpty(), "a second frame raises nothing more");
        check(takeCalls().isEmpty(), "the publisher's login is not started again");
    }

    private static String chars(int... values) {
        StringBuilder text = new StringBuilder();
        for (int value : values) text.append((char) value);
        return text.toString();
    }

    private static void scrambler() {
        String six = XPlatformKr.XSimpleEncrypt(chars(1, 2, 3, 4, 5, 6));
        check(six.equals(chars(252, 253, 254, 255, 251, 250)), "six bytes scrambled exactly");
        String eight = XPlatformKr.XSimpleEncrypt(chars(1, 2, 3, 4, 5, 6, 7, 8));
        check(eight.equals(chars(252, 251, 1, 2, 3, 6, 7, 8)), "eight bytes scrambled exactly");
        String pair = XPlatformKr.XSimpleEncrypt("=W");
        check(pair.equals(chars(0xC3, 0xA9)), "bytes that read as one UTF-8 character stay two chars");
        check(XPlatformKr.XSimpleEncrypt(null).isEmpty(), "a null text gives an empty one");
        check(XPlatformKr.XSimpleEncrypt("x".repeat(600)).length() == 511, "at most 511 bytes");
    }

    private static void packSounds() throws InterruptedException {
        takeCalls();
        XBridgeDriver.playPackSound(true, "/pkg/music/town.ogg", "/sd/full.xpf", 1024, 4096);
        int handle = XBridgeDriver.playPackSound(false, "/pkg/sfx/hit.ogg", "/sd/full.xpf", 7, 9);
        List<String> calls = takeCalls();
        check(handle == 7 && calls.equals(List.of("playBackgroundMusic(/pkg/music/town.ogg,true,/sd/full.xpf,1024,4096)",
                                                  "playEffect(/pkg/sfx/hit.ogg,false,/sd/full.xpf,7,9)")),
              "pack sounds reach the activity's players with their byte range: " + calls + " " + handle);
    }

    // The keyboard opens for the field; Java threads type "ab", a 3-byte
    // character, back and Enter; the next frame hands them over in order.
    // Then the same into the game's text input, read back by the scripts.
    private static void typing() throws InterruptedException {
        takeCalls();
        XBridgeDriver.attachTextField();
        check(takeCalls().equals(List.of("openKeyboard()")), "the keyboard opens");
        onOwnThread(() -> {
            XClientRenderer.nativeInsertText("a".getBytes(StandardCharsets.UTF_8));
            XClientRenderer.nativeInsertText("b".getBytes(StandardCharsets.UTF_8));
            XClientRenderer.nativeInsertText("\u4E2D".getBytes(StandardCharsets.UTF_8));
        }, "typist");
        onOwnThread(() -> {
            XClientRenderer.nativeDeleteBackward();
            XClientRenderer.nativeInsertText("\n".getBytes(StandardCharsets.UTF_8));
        }, "typist2");
        check(takeCalls().isEmpty(), "the keyboard stays open until the frame");
        String text = XBridgeDriver.typedFrame();
        check("ab".equals(text), "typed ab, a character and back: " + text);
        check(takeCalls().equals(List.of("closeKeyboard()")), "Enter closes the keyboard");
        XClientRenderer.nativeInsertText("c".getBytes(StandardCharsets.UTF_8));
        check("ab".equals(XBridgeDriver.typedFrame()), "nothing reaches a field that gave the input method up");

        XBridgeDriver.tapInputText();
        check(takeCalls().equals(List.of("openKeyboard()")), "the keyboard opens for the game's input");
        onOwnThread(() -> {
            XClientRenderer.nativeInsertText("a".getBytes(StandardCharsets.UTF_8));
            XClientRenderer.nativeInsertText("b".getBytes(StandardCharsets.UTF_8));
            XClientRenderer.nativeInsertText("\u4E2D".getBytes(StandardCharsets.UTF_8));
        }, "typist3");
        onOwnThread(() -> {
            XClientRenderer.nativeDeleteBackward();
            XClientRenderer.nativeInsertText("\n".getBytes(StandardCharsets.UTF_8));
        }, "typist4");
        String typed = XBridgeDriver.inputTextFrame();
        check("ab".equals(typed), "the scripts read what was typed into the game's input: " + typed);
        check(takeCalls().equals(List.of("closeKeyboard()")), "Enter closes the keyboard of the game's input");
    }

    // A web-view window at (100, 50) of the design screen, 400 x 300, on a
    // 600-high screen of scale 2: the activity places the page in physical
    // pixels from the top-left, once; the page-loaded callback from a Java
    // thread reaches a script's handler of filter 0 on the next tick.
    private static void webView() throws InterruptedException {
        takeCalls();
        XBridgeDriver.setScreen(2.0f, 600);
        String answer = XBridgeDriver.runScript(
            "p = XBaseWindow:Create() p:SetPosition(30, 20) w = XWebView:ToWebView(XWebView:Create()) "
            + "w:SetPosition(70, 30) w:SetSize(400, 300) p:AddChild(w) "
            + "loaded = '' RegEvent(XWEBVIEW_LOAD_SUCC, function(p) loaded = loaded .. tostring(p) end, 0) "
            + "w:ShowUIWebView('http://x/a') w:ShowUIWebView('http://x/b')");
        check(answer.isEmpty(), "the web-view script runs: " + answer);
        List<String> calls = takeCalls();
        check(calls.equals(List.of("ShowUIWebView(http://x/a,200,500,800,600)", "UpdateURL(http://x/b)")),
              "shown once over the window, then only a new address: " + calls);
        XBridgeDriver.runScript("w:RemoveWebView() w:RemoveWebView() w:UpdateURL('http://x/c')");
        calls = takeCalls();
        check(calls.equals(List.of("RemoveWebView()")), "removed once, no update while down: " + calls);
        XBridgeDriver.runScript("w:ShowUIWebView('http://x/d')");
        takeCalls();
        onOwnThread(XClientActivity::OnWebViewLoadSucc, "web-view");
        check(XBridgeDriver.runScript("return loaded").isEmpty(), "nothing before the next tick");
        String events = XBridgeDriver.glTick();
        check(events.equals("event 210 (0)\n"), "210 with parameter 0 on the tick: " + events);
        answer = XBridgeDriver.runScript("return loaded");
        check(answer.equals("0"), "the handler of filter 0 heard it once: " + answer);
        answer = XBridgeDriver.runScript("p:Cleanup() return XWebView:GetIsShow()");
        check(answer.equals("255") && takeCalls().isEmpty(), "the view stays up after the clean-up: " + answer);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        outgoingCalls();
        nativesFromJavaThreads();
        sdkLogin();
        scrambler();
        packSounds();
        typing();
        webView();
        XJvmCheck.finish("jvm bridge test");
    }
}
