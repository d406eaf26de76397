// Text on the headless GL view.
//
// A 100-character CJK render string built from glyphs already in their pages
// (the labels' and buttons' case: their text changes, the glyphs seldom do)
// against the same text made as an engine TTF label from scratch, which
// rasterises the whole line into a texture of its own. Each iteration makes
// the drawable text and lets it go, with the outline (five sprites a glyph)
// and without. The last lines printed are the first time of each pair divided
// by the second (below 1.0: the render string is faster).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "XBenchRatio.h"
#include "XBase/XScreenGlobals.h"
#include "XBase/XSingleton.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/gl/GLView.h"
#include "engine/text/LabelTTF.h"

namespace {

constexpr int kChars = 100;

class TextStage {
public:
    static TextStage& Get() {
        static TextStage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_pView != nullptr; }

    // 100 distinct ideographs from U+4E00, as UTF-16 and as UTF-8.
    std::u16string m_szUtf16;
    std::string m_szUtf8;

private:
    TextStage() : m_pView(eng::GLView::create(64, 64)) {
        XSetScreenGlobals(800, 600);
        for (char16_t code = 0x4E00; code < 0x4E00 + kChars; ++code) {
            m_szUtf16 += code;
            m_szUtf8 += char(0xE0 | (code >> 12));
            m_szUtf8 += char(0x80 | ((code >> 6) & 0x3F));
            m_szUtf8 += char(0x80 | (code & 0x3F));
        }
    }

    std::unique_ptr<eng::GLView> m_pView;
};

// With the outline (the builder's default format) each glyph is five sprites.
void RenderString(benchmark::State& state, bool outline) {
    TextStage& stage = TextStage::Get();
    if (!stage.Ok()) return state.SkipWithError("no headless GL view");
    XFontManager* fonts = XSingleton<XFontManager>::InstancePtr();
    fonts->SetFormat(0, false, outline);
    const char* text = reinterpret_cast<const char*>(stage.m_szUtf16.c_str());
    // The glyphs into their pages first.
    if (XRenderString* warm = fonts->CreateRenderString(text, 24, 255, 255, 255, 0)) warm->Release();
    for (auto _ : state) {
        XRenderString* string = fonts->CreateRenderString(text, 24, 255, 255, 255, 0);
        if (!string) return state.SkipWithError("the render string was not built");
        string->Release();
    }
}

void BM_RenderStringCJK(benchmark::State& state) { RenderString(state, true); }
void BM_RenderStringCJKPlain(benchmark::State& state) { RenderString(state, false); }

void BM_LabelTTFCJK(benchmark::State& state) {
    TextStage& stage = TextStage::Get();
    if (!stage.Ok()) return state.SkipWithError("no headless GL view");
    for (auto _ : state) {
        eng::LabelTTF* label = new eng::LabelTTF;
        if (!label->initWithString(stage.m_szUtf8.c_str(), XEditionFont(), 24.0f)) {
            label->release();
            return state.SkipWithError("no label");
        }
        benchmark::DoNotOptimize(label->getTexture());
        label->release();
    }
}

BENCHMARK(BM_RenderStringCJK)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RenderStringCJKPlain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LabelTTFCJK)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_RenderStringCJK", "BM_LabelTTFCJK"}, {"BM_RenderStringCJKPlain", "BM_LabelTTFCJK"}});
}
