/*
 * Makes sprites for controls and works out how far to stretch them. A Maker chooses the source,
 * Cornered calls it and sets the anchor, and Make adds a log line on failure. Fit applies Stretch
 * to each axis.
 */
#include "XUI/Control/XControlPicture.h"

#include <cstdarg>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XRender/XSprite.h"

XSprite* XControlPicture::OfFrame(const char* frame) { return XSprite::createWithSpriteFrameName(frame); }

XSprite* XControlPicture::OfFile(const char* path) { return XSprite::create(path, false); }

XSprite* XControlPicture::OfFileThread(const char* path) { return XSprite::create(path, true); }

XSprite* XControlPicture::Cornered(Maker make, const char* name) {
    try {
        XSprite* pSprite = make(name);
        // With this anchor a position set later is that of the picture's corner, not of its
        // middle.
        if (pSprite) pSprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        return pSprite;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XSprite* XControlPicture::Make(Maker make, const char* name, const char* format, ...) {
    try {
        XSprite* pSprite = Cornered(make, name);
        if (pSprite) return pSprite;
        // The arguments are read only on failure; a sprite that was made returns above.
        va_list args;
        va_start(args, format);
        XDebugLog::LogV(format, args);
        va_end(args);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XControlPicture::Drop(XSprite*& sprite) {
    try {
        if (sprite) sprite->cleanup();
        // Clears the caller's own pointer, so a second Drop does nothing.
        sprite = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

float XControlPicture::Stretch(float window, float picture, float fallback) {
    // A window of 200 over a picture of 50 gives 4.
    return picture > 0.0f ? window / picture : fallback;
}

void XControlPicture::Fit(const eng::Size& picture, float w, float h, float& scaleX, float& scaleY) {
    scaleX = Stretch(w, picture.width);
    scaleY = Stretch(h, picture.height);
}
