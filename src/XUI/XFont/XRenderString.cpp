#include "XUI/XFont/XRenderString.h"

#include <algorithm>
#include <cmath>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDesignClip.h"
#include "XRender/XDirector.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XTextLayout.h"

namespace {

// Every batch at (x, y + the vertical offset), scaled and faded.
void DrawBatches(XRenderString& string, float x, float y, float scale, uint8_t alpha) {
    for (uint16_t i = 0; i < string.m_wBatchNum; ++i) {
        XSpriteBatchNode* batch = string.m_ppBatch[i];
        if (!batch) continue;
        batch->setScale(scale);
        batch->setOpacity(alpha);
        batch->setPosition(x, y + string.m_fOffsetY);
        batch->visit();
    }
}

// The batches once more inside a box in design units, within the clip in
// force: the enclosing clip comes back afterwards.
void DrawClipped(XRenderString& string, float x, float y, float scale, uint8_t alpha, float bottom, float width,
                 float height) {
    XDesignClip::Push(x, bottom, width, height);
    DrawBatches(string, x, y, scale, alpha);
    XDesignClip::Pop();
}

// Lays out the first `count` characters as the build did.
void Measure(const XRenderString& string, uint16_t count, XTextLayout& layout) {
    layout.Begin(string.m_fScale, string.m_bySpacing, string.m_wWidth, string.m_byMultiLine != 0);
    const bool thai = string.m_pThai != nullptr;
    const uint16_t end = std::min(count, string.m_wLength);
    for (uint16_t i = 0; i < end; ++i) {
        const XThaiChar item = thai ? string.m_pThai[i] : XThaiChar{0, 0, 0, 0, string.m_pText[i]};
        const XFontData* record = XTextLayout::Record(item, thai);
        layout.Place(item.m_wCode, record);
        if (record) layout.Advance(*record);
    }
}

// The typewriter: the completed lines in one box, the revealed part of the
// current line in another. The drawn glyphs sit at the pen times the draw
// scale below y + the vertical offset, so the boxes are measured the same way.
void DrawRevealed(XRenderString& string, float x, float y, float scale, uint8_t alpha, uint16_t count) {
    XTextLayout layout;
    Measure(string, count, layout);
    const float drawScale = scale * string.m_fScale;
    const float top = y + string.m_fOffsetY;
    const float doneWidth = layout.m_fDoneWidest * scale;
    if (std::abs(doneWidth) > 0.00001f && std::abs(layout.m_fDoneAdvance) > 0.00001f) {
        // From the last completed line's bottom to the first line's top.
        const float bottom = top - (layout.m_fDoneAdvance - layout.m_fLastStep) * drawScale;
        DrawClipped(string, x, y, drawScale, alpha, bottom, doneWidth,
                    top + layout.m_fFirstLineH * drawScale - bottom);
    }
    const float lineBottom = top - layout.m_fDoneAdvance * drawScale;
    DrawClipped(string, x, y, drawScale, alpha, lineBottom, layout.m_fScaledX * scale,
                (string.m_bySpacing + layout.m_fLineH) * drawScale);
}

void Draw(XRenderString& string, float x, float y, float scale, uint8_t alpha) {
    const float drawScale = scale * string.m_fScale;
    if (string.m_wShowCount == XRenderString::SHOW_ALL || string.m_wShowCount >= string.m_wLength) {
        DrawBatches(string, x, y, drawScale, alpha);
        return;
    }
    ++string.m_dwDrawCount;
    // A step of 0 would divide by zero: it reveals as 1.
    const uint32_t step = std::max<uint32_t>(string.m_dwFramesPerChar, 1);
    string.m_wShowCount = static_cast<uint16_t>(std::min<uint32_t>(string.m_dwDrawCount / step, 0xFFFF));
    if (string.m_wShowCount == 0) return;
    DrawRevealed(string, x, y, scale, alpha, string.m_wShowCount);
}

}  // namespace

XRenderString::XRenderString() { XMemLog::m_dwUI += uint32_t(sizeof(*this)); }

XRenderString::~XRenderString() { XMemLog::m_dwUI -= uint32_t(sizeof(*this)); }

void XRenderString::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XFont::OnException]\n%s(%d) : %s", file, line, text);
}

bool XRenderString::OnCreate() {
    try {
        m_ppBatch = nullptr;
        m_wBatchNum = 0;
        m_wWidth = 0;
        m_wHeight = 0;
        m_fOffsetY = 0.0f;
        m_fScale = 1.0f;
        m_wShowCount = SHOW_ALL;
        m_bySpacing = 0;
        m_dwFramesPerChar = 0;
        m_dwDrawCount = 0;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XRenderString::OnRelease() {
    try {
        for (uint16_t i = 0; i < m_wBatchNum; ++i) {
            XSpriteBatchNode* batch = m_ppBatch[i];
            if (!batch) continue;
            // All sprites at once: one by one, each would be searched for and
            // erased from the front of the children.
            batch->removeAllChildrenWithCleanup(true);
            batch->cleanup();
        }
        const uint32_t textBytes = m_pThai ? sizeof(XThaiChar) : m_pText ? sizeof(uint16_t) : 0;
        XMemLog::m_dwNew -= uint32_t(m_wBatchNum * sizeof(XSpriteBatchNode*) + m_wLength * textBytes);
        delete[] m_ppBatch;
        delete[] m_pThai;
        delete[] m_pText;
        m_ppBatch = nullptr;
        m_pThai = nullptr;
        m_pText = nullptr;
        m_wBatchNum = 0;
        m_wLength = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (XEditionIsThai()) {
            OnDrawThai(x, y, scale, alpha);
            return;
        }
        Draw(*this, x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::OnDrawThai(float x, float y, float scale, uint8_t alpha) {
    try {
        // The reveal walks whichever records the build made: Thai ones take
        // a cluster at once.
        Draw(*this, x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::setColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        for (uint16_t i = 0; i < m_wBatchNum; ++i) {
            XSpriteBatchNode* batch = m_ppBatch[i];
            if (!batch) return;
            // The same colour again must still reach every glyph sprite.
            batch->m_byForceColor = 1;
            batch->setColor(eng::Color3B(r, g, b));
            batch->m_byForceColor = 0;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::Release() {
    try {
        XRenderString* self = this;
        ReleaseToPool(self, "XUI/XFont/XFont", __LINE__);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::SetSize(uint16_t w, uint16_t h) {
    try {
        m_wWidth = w;
        m_wHeight = h;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRenderString::GetSize(uint16_t& w, uint16_t& h) {
    try {
        w = m_wWidth;
        h = m_wHeight;
    } catch (...) {
        X_LOG_CATCH();
    }
}
