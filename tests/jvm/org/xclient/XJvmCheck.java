package org.xclient;

// The JVM tests' checks: failures are counted and reported, and the test ends
// with the exit code that says whether any failed.
final class XJvmCheck {
    private static int s_failures = 0;

    private XJvmCheck() {}

    static void check(boolean ok, String what) {
        if (!ok) {
            s_failures++;
            System.err.println("FAILED: " + what);
        }
    }

    // Runs call on a Java thread of its own, as the Java side's callbacks come.
    static void onOwnThread(Runnable call, String name) throws InterruptedException {
        Thread thread = new Thread(call, name);
        thread.start();
        thread.join();
    }

    static void finish(String test) {
        System.out.println(s_failures == 0 ? test + " passed" : test + " FAILED");
        System.exit(s_failures == 0 ? 0 : 1);
    }
}
