#pragma once
// Clips in design units on the engine's scissor stack: a box is turned into
// physical pixels (times SCR_SCALE, truncated and held to the pixel range)
// and intersected with the clip in force; the pop brings that clip back. Every clip of the game's drawing
// (windows, text reveals) goes through here. GL thread only.

class XDesignClip {
public:
    XDesignClip() = delete;

    // (x, y): the box's lower-left corner; w and h its size.
    static void Push(float x, float y, float w, float h);
    static void Pop();
};
