package org.xclient;

import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

import static org.xclient.XJvmCheck.check;
import static org.xclient.XJvmCheck.onOwnThread;

// Drives libxclient.so as the activity would: load, surface created, SDK ready
// (from a thread of its own), frames, two fingers, background and back, surface
// made again, and the exit, checking what the library asked of the Java side.
// Arguments: the library's path and the external-storage folder it logs to.
public final class XClientJvmTest {
    private XClientJvmTest() {}

    private static void frames(int count) {
        for (int i = 0; i < count; i++) XClientRenderer.nativeRender();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path log = Path.of(args[1], "xdebug.log");

        XClientRenderer.nativeInit(720, 1280);
        frames(2);
        onOwnThread(XClientActivity::OnInitSuc, "sdk");
        frames(3);
        // Two fingers through the renderer's touch natives, between frames.
        XClientRenderer.nativeTouchBegan(0, 100f, 100f);
        XClientRenderer.nativeTouchBegan(1, 1200f, 600f);
        XClientRenderer.nativeTouchMoved(0, 140f, 120f);
        frames(1);
        XClientRenderer.nativeTouchEnded(0, 150f, 120f);
        XClientRenderer.nativeTouchCancelled(1, 1200f, 600f);
        frames(1);
        XClientRenderer.nativeOnPause();
        frames(1);
        XClientRenderer.nativeOnResume();
        frames(1);
        XClientRenderer.nativeInit(720, 1280);
        frames(1);
        check(XClientActivity.calls().isEmpty(), "no Java call before the exit: " + XClientActivity.calls());

        onOwnThread(XClientActivity::OnExitGame, "exit");
        frames(1);
        List<String> calls = XClientActivity.calls();
        check(calls.equals(List.of("terminateProcess")), "the exit terminates the process once: " + calls);
        frames(2);
        check(XClientActivity.calls().size() == 1, "frames after the end ask nothing more");

        String text = Files.exists(log) ? new String(Files.readAllBytes(log), Charset.forName("GBK")) : "";
        check(!text.contains("the launch failed"), "the application started (see " + log + ")");
        check(text.contains("【 - 切换后台 - 】"), "background line in " + log);
        check(text.contains("【 - 切换前台 - 】"), "foreground line in " + log);
        check(text.contains("【 - 游戏结束 - 】"), "end line in " + log);

        XJvmCheck.finish("jvm start test");
    }
}
