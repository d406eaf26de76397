#pragma once
// The one way a control makes its pictures: a sprite from a frame or a file,
// anchored at its corner, logged in the control's words when it cannot be
// made; and the scale that stretches a picture over a window.
#include "engine/base/Types.h"

class XSprite;

class XControlPicture {
public:
    using Maker = XSprite* (*)(const char*);

    static XSprite* OfFrame(const char* frame);     // from the sprite-frame cache
    static XSprite* OfFile(const char* path);       // the file loaded at once
    static XSprite* OfFileThread(const char* path);  // the file loaded off the main thread

    // The picture `make` gives for `name`, anchored at (0, 0); null when none.
    static XSprite* Cornered(Maker make, const char* name);
    // The same, logging `format` with its arguments when there is none.
    static XSprite* Make(Maker make, const char* name, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static void Drop(XSprite*& sprite);

    // The scale taking `picture` to `window`; a picture without length (zero,
    // negative, not a number) gives `fallback` rather than an endless scale.
    static float Stretch(float window, float picture, float fallback = 1.0f);
    // Both axes of `picture` stretched over a w x h window.
    static void Fit(const eng::Size& picture, float w, float h, float& scaleX, float& scaleY);
};
