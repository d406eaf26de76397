package org.xclient;

import java.util.ArrayList;
import java.util.List;

// Stand-in for the activity: its natives, and the Java methods the library
// calls, which only record that they were called.
public final class XClientActivity {
    private static final List<String> s_calls = new ArrayList<>();

    private XClientActivity() {}

    public static native void OnInitSuc();
    public static native void OnExitGame();

    // Called by the library when the GL view ends.
    public static void terminateProcess() {
        record("terminateProcess");
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(s_calls);
    }

    private static synchronized void record(String call) {
        s_calls.add(call);
    }
}
