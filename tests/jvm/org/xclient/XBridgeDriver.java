package org.xclient;

// Stands in for the GL thread and the scripts in the bridge test: the bridge's
// outgoing calls and one logic tick (returning the script events it raised).
public final class XBridgeDriver {
    private XBridgeDriver() {}

    public static native boolean loadChargeTable(String text);
    public static native void setEdition(int edition);
    public static native void sendCharge(int id);
    public static native void setZoneID(int id);
    public static native void playVideo();
    public static native void showGoogleShop(String id);
    public static native void showUIMail(byte[] a, byte[] b, byte[] c);
    public static native String getVersion();
    // A pack sound through the Java side's players: the effect's handle, or -1 for music.
    public static native int playPackSound(boolean music, String path, String pack, int offset, int length);
    public static native String glTick();
    // One drawn frame of state n (the login state's start script run): the
    // script events it raised, one a line.
    public static native String stateFrame(int n);
    // The screen's physical pixels per design pixel and its design height.
    public static native void setScreen(float scale, int height);
    // A chunk run as the scripts run it: what it returns as text ("" for
    // nothing), or "ERROR " and the error.
    public static native String runScript(String chunk);
    // A text-input field that takes the input method, and the GL thread's
    // next frame handing it what was typed: returns the field's text.
    public static native void attachTextField();
    public static native String typedFrame();
    // The game's text input on the same path: a tap takes the input method;
    // the next frame, then what the scripts read with GetText.
    public static native void tapInputText();
    public static native String inputTextFrame();
}
