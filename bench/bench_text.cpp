// Text from the glyph cache on a headless view. Glyphs already in pages are
// found by direct indexing and never rasterised again (counter
// rasteriser_calls, 0 per iteration), against the plain alternative a cache
// keyed by code unit would use, a hash map of the same records; and, for
// scale, what the cache saves: each glyph rasterised into a label of its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "XBenchRatio.h"
#include "XBase/XTextCodec.h"
#include "XHelper/XTable/XEdition.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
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

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_GlyphsFromPages", "BM_GlyphsFromHashMap"},
                                  {"BM_GlyphsFromPages", "BM_GlyphsRasterisedEachTime"}});
}
