// The word filter's masking of a 200-unit text against 10,000 forbidden words,
// against the plain way: the words kept as texts and each one searched with
// std::u16string::find, every find masked. Both sides see what the filter
// scans, the first 128 units with "A" to "Z" as small letters, and return the
// whole text with the words masked. The filter's words are hashes only, and it
// goes on after a match, where the plain way also masks words that overlap
// it. The words are 4 to 8 units, mostly small letters with some CJK ones,
// and the text holds a few of them among letters. The last line printed is
// the filter's time divided by the plain one's (below 1.0: the filter is
// faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Game/MaskWord.h"
#include "XBenchRatio.h"
#include "XWordsWriter.h"

namespace {

constexpr size_t kWords = 10000;
constexpr size_t kTextUnits = 200;
constexpr size_t kScanned = 128;

struct XFixture {
    std::vector<std::u16string> words;
    std::u16string text;

    XFixture() {
        std::mt19937 rng(2024);
        while (words.size() < kWords) {
            std::u16string word;
            const size_t length = 4 + rng() % 5;
            const bool cjk = rng() % 8 == 0;
            for (size_t i = 0; i < length; ++i)
                word += cjk ? char16_t(0x4E00 + rng() % 0x5000) : char16_t(u'a' + rng() % 26);
            words.push_back(word);
        }
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        while (text.size() < kTextUnits) {
            if (rng() % 10 == 0)
                text += words[rng() % words.size()];
            else
                text += char16_t((rng() % 2 ? u'a' : u'A') + rng() % 26);
        }
        text.resize(kTextUnits);
        const std::string list = xwords::buildList(words);
        MaskWord::LoadMaskWord(list.data(), list.size());
    }
};

const XFixture& Fixture() {
    static const XFixture fixture;
    return fixture;
}

std::u16string PlainMask(const std::u16string& text, const std::vector<std::u16string>& words) {
    std::u16string window = text.substr(0, kScanned);
    for (char16_t& unit : window)
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
    std::u16string result = text;
    for (const std::u16string& word : words)
        for (size_t at = window.find(word); at != std::u16string::npos; at = window.find(word, at + 1))
            std::fill_n(result.begin() + std::ptrdiff_t(at), word.size(), u'*');
    return result;
}

// Every unit the filter masks is masked the plain way too. The plain way masks
// more: a word that overlaps one already masked (the filter goes on after a
// match).
bool SameWords(const std::u16string& filtered, const std::u16string& plain) {
    for (size_t i = 0; i < filtered.size(); ++i)
        if (filtered[i] == u'*' && plain[i] != u'*') return false;
    return filtered.size() == plain.size() && filtered != std::u16string(filtered.size(), u'*');
}

void BM_MaskWordCheck(benchmark::State& state) {
    const XFixture& fixture = Fixture();
    const auto* text = reinterpret_cast<const signed char*>(fixture.text.data());
    if (!SameWords(MaskWord::CheckMaskWord(text, fixture.text.size()), PlainMask(fixture.text, fixture.words)))
        state.SkipWithError("the filter masked what the plain way did not");
    for (auto _ : state) benchmark::DoNotOptimize(MaskWord::CheckMaskWord(text, fixture.text.size()));
}

void BM_U16StringFindEachWord(benchmark::State& state) {
    const XFixture& fixture = Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(PlainMask(fixture.text, fixture.words));
}

BENCHMARK(BM_MaskWordCheck);
BENCHMARK(BM_U16StringFindEachWord);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_MaskWordCheck", "BM_U16StringFindEachWord"}});
}
