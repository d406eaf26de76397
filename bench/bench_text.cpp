// Text from the glyph cache on a headless view. Glyphs already in pages are
// found by direct indexing and never rasterised again (counter
// rasteriser_calls, 0 per iteration), against the plain alternative a cache
// keyed by code unit would use, a hash map of the same records; and, for
// scale, what the cache saves: each glyph rasterised into a label of its own.
//
// A render string of the same 100 code units built from those pages (the
// labels' and buttons' case: their text changes, the glyphs seldom do) against
// the same text made as an engine TTF label from scratch, which rasterises the
// whole line into a texture of its own; each iteration makes the drawable text
// and lets it go, with the outline (the builder's default format, five sprites
// a glyph) and without. The last lines printed are the first time of each pair
// divided by the second (below 1.0: the first is faster).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "XBenchRatio.h"
#include "XBase/XTextCodec.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"
#include "engine/gl/GLView.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/TextRasterizer.h"

namespace {

constexpr unsigned short kFirstCjk = 0x4E00;
constexpr unsigned kTextLength = 100;

// The view the glyph pages are drawn on, and a text of 100 CJK code units
// whose glyphs are already in pages.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_bOk; }
    XFontManager& Fonts() { return *XFontManager::InstancePtr(); }
    const std::vector<unsigned short>& Text() const { return m_awText; }

private:
    Stage() : m_pView(eng::GLView::create(64, 64)) {
        for (unsigned i = 0; i < kTextLength; ++i) m_awText.push_back(uint16_t(kFirstCjk + i));
        m_bOk = m_pView != nullptr;
        for (unsigned short code : m_awText) m_bOk = m_bOk && Fonts().GetGlyph(code);
        Fonts().EndDrawing();
    }

    std::unique_ptr<eng::GLView> m_pView;
    std::vector<unsigned short> m_awText;
    bool m_bOk = false;
};

void CountRasteriserCalls(benchmark::State& state, unsigned long before) {
    state.counters["rasteriser_calls"] = benchmark::Counter(double(eng::TextRasterizer::renderCalls() - before),
                                                            benchmark::Counter::kAvgIterations);
}

void BM_GlyphsFromPages(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no GL view or no glyphs");
    XFontManager& fonts = stage.Fonts();
    const unsigned long before = eng::TextRasterizer::renderCalls();
    for (auto _ : state)
        for (unsigned short code : stage.Text()) benchmark::DoNotOptimize(fonts.GetGlyph(code));
    CountRasteriserCalls(state, before);
}
BENCHMARK(BM_GlyphsFromPages);

void BM_GlyphsFromHashMap(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no GL view or no glyphs");
    std::unordered_map<unsigned short, XFontData> glyphs;
    for (unsigned short code : stage.Text()) glyphs[code] = *stage.Fonts().GetGlyph(code);
    for (auto _ : state)
        for (unsigned short code : stage.Text()) {
            auto found = glyphs.find(code);
            benchmark::DoNotOptimize(found != glyphs.end() && found->second.m_pTex ? &found->second : nullptr);
        }
}
BENCHMARK(BM_GlyphsFromHashMap);

void BM_GlyphsRasterisedEachTime(benchmark::State& state) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no GL view or no glyphs");
    const unsigned long before = eng::TextRasterizer::renderCalls();
    for (auto _ : state)
        for (unsigned short code : Stage::Get().Text()) {
            char szUtf8[4] = {};
            UniCharToUTF8(code, szUtf8);
            eng::LabelTTF* label = new eng::LabelTTF();
            benchmark::DoNotOptimize(label->initWithString(szUtf8, XEditionFont(), XFontData::obyFontSize));
            label->release();
        }
    CountRasteriserCalls(state, before);
}
BENCHMARK(BM_GlyphsRasterisedEachTime)->Unit(benchmark::kMillisecond);

// The stage's text as the builder takes it (NUL-terminated UTF-16) and as
// the label takes it (UTF-8).
std::u16string Utf16Text() { return std::u16string(Stage::Get().Text().begin(), Stage::Get().Text().end()); }

std::string Utf8Text() {
    std::string text;
    for (unsigned short code : Stage::Get().Text()) {
        char szUtf8[4] = {};
        UniCharToUTF8(code, szUtf8);
        text += szUtf8;
    }
    return text;
}

void RenderString(benchmark::State& state, bool outline) {
    Stage& stage = Stage::Get();
    if (!stage.Ok()) return state.SkipWithError("no GL view or no glyphs");
    XFontManager& fonts = stage.Fonts();
    fonts.SetFormat(0, false, outline);
    const std::u16string text = Utf16Text();
    const char* bytes = reinterpret_cast<const char*>(text.c_str());
    for (auto _ : state) {
        XRenderString* string = fonts.CreateRenderString(bytes, 24, 255, 255, 255, 0);
        if (!string) return state.SkipWithError("the render string was not built");
        string->Release();
    }
}

void BM_RenderStringCJK(benchmark::State& state) { RenderString(state, true); }
BENCHMARK(BM_RenderStringCJK)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_RenderStringCJKPlain(benchmark::State& state) { RenderString(state, false); }
BENCHMARK(BM_RenderStringCJKPlain)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LabelTTFCJK(benchmark::State& state) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no GL view or no glyphs");
    const std::string text = Utf8Text();
    for (auto _ : state) {
        eng::LabelTTF* label = new eng::LabelTTF();
        if (!label->initWithString(text.c_str(), XEditionFont(), XFontData::obyFontSize)) {
            label->release();
            return state.SkipWithError("no label");
        }
        benchmark::DoNotOptimize(label->getTexture());
        label->release();
    }
}
BENCHMARK(BM_LabelTTFCJK)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_GlyphsFromPages", "BM_GlyphsFromHashMap"},
                                  {"BM_GlyphsFromPages", "BM_GlyphsRasterisedEachTime"},
                                  {"BM_RenderStringCJK", "BM_LabelTTFCJK"},
                                  {"BM_RenderStringCJKPlain", "BM_LabelTTFCJK"}});
}
