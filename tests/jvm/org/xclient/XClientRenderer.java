package org.xclient;

// Stand-in for the GL renderer: the natives it calls on the GL thread.
public final class XClientRenderer {
    private XClientRenderer() {}

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    // A finger by its id, at a point in surface pixels.
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
    // The soft keyboard's typed UTF-8 bytes (Enter as "\n") and its back key.
    public static native void nativeInsertText(byte[] utf8);
    public static native void nativeDeleteBackward();
}
