// Rich text of arbitrary code units through the builder, on a headless GL
// view so that glyphs are really rendered into pages. The input is a format
// (edition 0 or 4, wrap width, multi-line, outline, size, spacing) and then
// runs, each a length byte, a colour and that many UTF-16 units (a zero unit
// ends its run early, as the text's terminator would). The runs go through
// AddBegin / AddText / AddEnd and, joined, through CreateRenderString; each
// string is drawn with a typewriter reveal and given back, after which every
// pool holds what it held.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzFontconfigLeaks.h"
#include "FuzzInput.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XBase/XSingleton.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"

namespace {

using xfuzz::InUse;
using xfuzz::Require;
using Reader = xfuzz::XByteReader;

// The string's promises, then a reveal of a few draws, then back to the pool.
void CheckAndRelease(XRenderString* string, size_t units, uint8_t step) {
    if (!string) return;
    Require(string->m_wLength <= units);
    Require(string->m_wBatchNum <= 256);
    Require(string->m_wBatchNum == 0 || string->m_ppBatch != nullptr);
    for (uint16_t i = 0; i < string->m_wBatchNum; ++i) Require(string->m_ppBatch[i] != nullptr);
    Require(string->m_wLength == 0 || string->m_pText != nullptr || string->m_pThai != nullptr);
    string->m_wShowCount = 1;
    string->m_dwDrawCount = 0;
    string->m_dwFramesPerChar = step % 4;
    for (int i = 0; i < 6; ++i) {
        eng::MatrixStack::modelView().loadIdentity();
        string->OnDraw(2.0f, 2.0f, 1.0f, 255);
        Require(eng::GLStateCache::scissorDepth() == 0);
    }
    string->setColor(step, 0, 255);
    string->Release();
}

// The view for the whole run; the font library's first lookups of each font
// (its caches live to the end of the process) made before the first input.
void Stage(XFontManager& fonts) {
    static eng::GLView* const s_pView = eng::GLView::create(16, 16).release();
    static bool s_bWarm = false;
    if (!s_pView || s_bWarm) return;
    s_bWarm = true;
    const char16_t warm[] = u"A\u4E00\u0E01\u0E48";
    for (uint16_t edition : {0, 4}) {
        g_wChannelNum = edition;
        if (XRenderString* string = fonts.CreateRenderString(reinterpret_cast<const char*>(warm), 24, 1, 1, 1, 0))
            string->Release();
    }
}

}  // namespace


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    XFontManager& fonts = *XSingleton<XFontManager>::InstancePtr();
    Stage(fonts);
    Reader in{data, size};
    const uint8_t flags = in.Byte();
    g_wChannelNum = (flags & 1) ? 4 : 0;
    const uint16_t width = uint16_t(in.Byte() | (in.Byte() << 8));
    fonts.SetFormat(width, (flags & 2) != 0, (flags & 4) != 0);
    fonts.SetMBColor(in.Byte(), in.Byte(), in.Byte());
    const uint8_t fontSize = in.Byte();
    const uint8_t spacing = in.Byte();

    const uint32_t strings = InUse<XRenderString>(), batches = InUse<XSpriteBatchNode>(),
                   sprites = InUse<XSprite>();
    std::vector<uint16_t> joined;
    fonts.AddBegin();
    while (in.m_dwLeft) {
        const uint8_t length = in.Byte();
        const uint8_t r = in.Byte(), g = in.Byte(), b = in.Byte();
        std::vector<uint16_t> run;
        for (uint8_t i = 0; i < length && in.m_dwLeft; ++i) {
            const uint16_t unit = uint16_t(in.Byte() | (in.Byte() << 8));
            if (!unit) break;
            run.push_back(unit);
        }
        joined.insert(joined.end(), run.begin(), run.end());
        run.push_back(0);
        fonts.AddText(reinterpret_cast<const char*>(run.data()), r, g, b);
    }
    CheckAndRelease(fonts.AddEnd(fontSize, spacing), XFontManager::RICH_MAX, flags);
    const size_t units = joined.size();
    joined.push_back(0);
    // One byte on: a text need not be aligned.
    std::vector<char> bytes(1 + 2 * joined.size());
    std::memcpy(bytes.data() + 1, joined.data(), 2 * joined.size());
    CheckAndRelease(fonts.CreateRenderString(bytes.data() + 1, fontSize, 255, 255, 255, spacing), units, spacing);
    Require(InUse<XRenderString>() == strings);
    Require(InUse<XSpriteBatchNode>() == batches);
    Require(InUse<XSprite>() == sprites);
    g_wChannelNum = 0;
    return 0;
}
