package org.xclient;

// Stand-in for the payment control class: its natives.
public final class XPayControl {
    private XPayControl() {}

    public static native void nativePaySuccess(int charge, String order, String receipt);
    public static native void nativePayFailure();
}
