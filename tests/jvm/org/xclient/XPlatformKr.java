package org.xclient;

// Stand-in for the Korean edition's platform class: its native.
public final class XPlatformKr {
    private XPlatformKr() {}

    public static native String XSimpleEncrypt(String text);
}
