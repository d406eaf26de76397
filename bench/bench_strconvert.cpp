// GBK to UTF-8 of a 2,000-byte game text: the converter against iconv.
//
// What is compared: the converter cuts its result at its 2,048-byte buffer, so it
// does not get through all 2,000 source bytes of a mostly Chinese text (three
// UTF-8 bytes for every two GBK bytes). iconv is given exactly the source bytes
// the converter converted, and both report bytes per second of GBK source. The
// converter's figure includes the copy of its result into its buffer. The last
// line printed is the converter's time divided by iconv's (below 1: faster).
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "XBenchRatio.h"
#include "XHelper/XStrConvert.h"

namespace {

const size_t kTextBytes = 2000;

// Sentences of GB2312 characters with ASCII figures and full-width punctuation
// between them, cut to 2,000 bytes at a character boundary.
std::string MakeGbkText() {
    std::string text;
    for (int i = 0; text.size() + 2 <= kTextBytes; ++i) {
        if (i % 9 == 8) {
            const std::string figures = " HP+" + std::to_string(i * 37 % 1000) + " ";
            if (text.size() + figures.size() > kTextBytes) break;
            text += figures;
        } else if (i % 13 == 12) {
            text += "\xA3\xAC";  // full-width comma
        } else {
            text += char(0xB0 + i * 7 % 39);
            text += char(0xA1 + i * 13 % 94);
        }
    }
    text.resize(kTextBytes, 'x');
    return text;
}

// The source bytes the converter gets through before its buffer is full.
size_t ConvertedPrefix(const std::string& gbk) {
    XStrConvert toUtf8;
    XStrConvert back;
    back.XUTF8_TO_GB2312(toUtf8.XGB2312_TO_UTF8(gbk.c_str()));
    const size_t n = size_t(back.m_nLength - 2);
    if (gbk.compare(0, n, back.m_szBuffer, n) != 0) {
        std::fprintf(stderr, "the text does not convert back\n");
        std::exit(1);
    }
    return n;
}

const std::string g_text = MakeGbkText();
const size_t g_converted = ConvertedPrefix(g_text);

void BM_GbkToUtf8_XStrConvert(benchmark::State& state) {
    XStrConvert c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.XGB2312_TO_UTF8(g_text.c_str()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_converted));
    state.counters["src_bytes"] = double(g_converted);
    state.counters["utf8_bytes"] = double(c.m_nLength - 2);
}

void BM_GbkToUtf8_Iconv(benchmark::State& state) {
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == iconv_t(-1)) {
        state.SkipWithError("iconv has no CP936");
        return;
    }
    char out[4 * kTextBytes];
    std::string src = g_text.substr(0, g_converted);
    size_t written = 0;
    for (auto _ : state) {
        char* in = src.data();
        size_t inLeft = src.size();
        char* o = out;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &o, &outLeft);
        written = sizeof out - outLeft;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_converted));
    state.counters["src_bytes"] = double(g_converted);
    state.counters["utf8_bytes"] = double(written);
}

BENCHMARK(BM_GbkToUtf8_XStrConvert);
BENCHMARK(BM_GbkToUtf8_Iconv);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_GbkToUtf8_XStrConvert", "BM_GbkToUtf8_Iconv"}});
}
