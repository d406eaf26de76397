package org.xclient;

// Stand-in for the push class: its natives.
public final class XPushService {
    private XPushService() {}

    public static native void subPush();
    public static native void unsubPush();
}
