/*
 * Cuts digit strips into sets, turns a value into pointers into such a set, and queues those
 * glyphs in a shared batch. Load has to fill a set before Fill can use it. Fill copies pointers,
 * not sprites, so the set must outlive the numbers made from it. Add only queues, and its caller
 * still has to call draw on Batch().
 */
#include "XNumEffect/XNumGlyphs.h"

#include <cinttypes>
#include <cstdio>

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "engine/2d/QuadBatch.h"

namespace {

constexpr const char* kSource = "XNumEffect/XNumEffect";

}  // namespace

char XNumGlyphs::m_szPrint[XNumGlyphs::kPrintBytes] = {};

XSprite* XNumGlyphs::Cut(const char* path, float x, float w, float h) {
    try {
        XSprite* sprite = XSprite::create(path, eng::Rect(x, 0, w, h));
        if (sprite) sprite->setAnchorPoint(eng::Vec2(0, 0));
        return sprite;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return nullptr;
}

bool XNumGlyphs::Load(XSprite* (&set)[kGlyphs], const char* path, float step, float w, float h,
                      const char* signature) {
    try {
        if (!path || !*path) return false;
        for (XSprite*& glyph : set) glyph = nullptr;
        XSprite* test = Cut(path, 0, w, h);
        if (!test) {
            XDirector::DebugLog("[%s][%d]create faild!", signature, 0);
            return false;
        }
        test->cleanup();
        for (int i = 0; i < kGlyphs; ++i) {
            // With a step of 25 the sign is cut at x = 50, and the digit 7, which is glyph 8, at x
            // = 250.
            set[i] = Cut(path, float(i + kFirstCell) * step, w, h);
            if (set[i]) continue;
            XDirector::DebugLog("[%s][%d]create faild!", signature, i);
            return false;
        }
        return true;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return false;
}

size_t XNumGlyphs::PrintMagnitude(int64_t value, char* text, size_t size) {
    try {
        if (!size) return 0;
        // In 64 bits, so that the magnitude of the smallest int is printed too.
        const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
        const int length = std::snprintf(text, size, "%" PRIu64, magnitude);
        if (length < 0) return 0;
        // snprintf returns the length before truncation, so it is capped to what text really
        // holds: a 14-digit value in 11 bytes gives 10.
        return size_t(length) < size ? size_t(length) : size - 1;
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return 0;
}

int XNumGlyphs::DigitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : 9; }

uint8_t XNumGlyphs::Fill(XSprite* const (&set)[kGlyphs], int value, XSprite* (&glyphs)[kGlyphs]) {
    try {
        if (!set[0]) return 0;
        glyphs[0] = set[0];
        const size_t length = PrintMagnitude(value, m_szPrint, sizeof(m_szPrint));
        // The sign takes index 0, so digit d is at d + 1. Both 250 and -250 give the sign, set[3],
        // set[6] and set[1], and a count of 4.
        for (size_t i = 0; i < length; ++i) glyphs[i + 1] = set[DigitOf(m_szPrint[i]) + 1];
        return uint8_t(length + 1);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
    return 0;
}

void XNumGlyphs::Add(XSprite* const* glyphs, int count, float x, float y, float step, float scale,
                     const eng::Color3B& tint, uint8_t opacity) {
    try {
        eng::QuadBatch& batch = Batch();
        // A null ends the loop instead of being skipped, so no glyph after a gap is queued.
        for (int i = 0; i < count && glyphs[i]; ++i)
            batch.add(*glyphs[i], eng::Vec2(x + float(i) * step, y), scale, scale, tint, opacity);
    } catch (...) {
        X_LOG_CATCH_IN(kSource);
    }
}

eng::QuadBatch& XNumGlyphs::Batch() {
    static eng::QuadBatch s_oBatch;
    return s_oBatch;
}
