// Decoding 200 PNG images of 256 x 256 through the resource loader (requests on
// the main thread, decoding on its worker, delivery in frames on the main
// thread) against libpng reading and decoding the same files in a plain loop
// into what the loader's images hold (RGBA, colours multiplied by alpha).
// The goal: the loader at least 0.8 of the plain loop's throughput, i.e. the
// printed time ratio 1.25 or less. The engine's decoder in a plain loop is
// shown too: the loader's own share of the time is the gap to it.
//
// A third benchmark lets the worker decode all 200 first and then delivers
// them with texture uploads on a headless GL context, frame by frame with a
// budget of 4 ms, and counts the frames whose main-thread loader work went
// over that budget (the goal: none).
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XBenchRatio.h"
#include "XImageWriter.h"
#include "XRender/XLoader/XEventObj.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "XToolFile.h"
#include "engine/gl/GLView.h"
#include "engine/io/Image.h"

namespace {

constexpr int IMAGE_COUNT = 200;
constexpr unsigned SIDE = 256;
constexpr float UPLOAD_BUDGET = 0.004f;

using Clock = std::chrono::steady_clock;

struct XImageSet {
    XImageSet();
    ~XImageSet() {
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }
    XImageSet(const XImageSet&) = delete;
    XImageSet& operator=(const XImageSet&) = delete;

    std::string m_strRoot;
    std::vector<std::string> m_astrPaths;
    bool m_bReady = false;
};

// Every picture differs: a ramp with an alpha band that moves with the index.
ximage::Image Picture(int index) {
    ximage::Image image;
    image.width = image.height = SIDE;
    image.pixels.resize(size_t(SIDE) * SIDE);
    for (unsigned y = 0; y < SIDE; ++y)
        for (unsigned x = 0; x < SIDE; ++x)
            image.pixels[y * SIDE + x] = ximage::Rgba{uint8_t(x + index), uint8_t(y * 3), uint8_t(x ^ y),
                                                      uint8_t((y + unsigned(index)) % SIDE < 64 ? 128 : 255)};
    return image;
}

XImageSet::XImageSet()
    : m_strRoot((std::filesystem::temp_directory_path() / ("xc_bench_loader_" + std::to_string(getpid()))).string()) {
    std::filesystem::create_directories(m_strRoot);
    std::string png, error;
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        const std::string path = m_strRoot + "/image" + std::to_string(i) + ".png";
        if (!ximage::encodePng(Picture(i), png, error) || !xtool::writeFile(path, png, error)) {
            std::fprintf(stderr, "bench_loader: %s\n", error.c_str());
            return;
        }
        m_astrPaths.push_back(path);
    }
    m_bReady = true;
}

const XImageSet& Images() {
    static const XImageSet s_oSet;
    return s_oSet;
}

// The loader's client: drops each decoded image, or uploads it as a sprite's
// first delivery does.
class XSink : public XEventObj {
public:
    void Drop(long slot) {
        if (XResPNG* res = Res(slot)) res->DropImage();
        ++m_nDone;
    }
    void Upload(long slot) {
        if (XResPNG* res = Res(slot)) m_nUploaded += res->UploadImage();
        ++m_nDone;
    }

    int m_nDone = 0;
    int m_nUploaded = 0;

private:
    static XResPNG* Res(long slot) {
        return XResPNG::Cast(XResLoader::Instance()->GetRes(static_cast<unsigned long>(slot)));
    }
};

struct XFrames {
    int m_nFrames = 0;
    int m_nOver = 0;
    double m_dMaxWork = 0.0;  // seconds
};

// Waits until the worker has handed every image over.
void WaitAllDecoded() {
    XResLoader& loader = *XResLoader::Instance();
    for (;;) {
        {
            std::lock_guard<ZUNP::XThreadLock> guard(loader.m_stDoneLock);
            if (loader.m_lstDone.m_dwCount >= uint32_t(IMAGE_COUNT)) return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Requests every image, then runs frames until all are delivered and the
// delivery list is empty; one more idle frame releases the textures, so the
// next pass decodes everything again. With `backlog` the frames start only
// once everything is decoded: the budget alone then spreads the delivery.
XFrames RunPass(XSink& sink, XEventFunc fn, float budget, bool backlog) {
    XResLoader& loader = *XResLoader::Instance();
    sink.m_nDone = 0;
    for (const std::string& path : Images().m_astrPaths) loader.AddResLoad(0, &sink, fn, path.c_str());
    if (backlog) WaitAllDecoded();
    XFrames frames;
    while (sink.m_nDone < IMAGE_COUNT || loader.m_lstDelivery.m_pHead) {
        const Clock::time_point start = Clock::now();
        const int before = sink.m_nDone;
        loader.UpdateCallback(budget);
        const double work = std::chrono::duration<double>(Clock::now() - start).count();
        if (sink.m_nDone == before && !loader.m_lstDelivery.m_pHead) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));  // a frame with nothing due
            continue;
        }
        ++frames.m_nFrames;
        if (work > frames.m_dMaxWork) frames.m_dMaxWork = work;
        if (work > budget) ++frames.m_nOver;
    }
    loader.UpdateCallback(budget);
    return frames;
}

bool Ready(benchmark::State& state) {
    if (!Images().m_bReady) state.SkipWithError("the images could not be written");
    if (!XResLoader::Instance()->StartLoadThread()) state.SkipWithError("the loader's worker did not start");
    return Images().m_bReady;
}

void BM_LoaderDecode200(benchmark::State& state) {
    if (!Ready(state)) return;
    XSink sink;
    for (auto _ : state) RunPass(sink, xevent_selector(XSink::Drop), 1.0f / 60.0f, false);
    state.SetItemsProcessed(int64_t(state.iterations()) * IMAGE_COUNT);
}
BENCHMARK(BM_LoaderDecode200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The colours multiplied by alpha, as the loader's images hold them.
void Premultiply(std::vector<unsigned char>& pixels) {
    unsigned char* rgba = pixels.data();
    for (size_t i = 0; i < pixels.size() / 4; ++i, rgba += 4) {
        const unsigned alpha = rgba[3];
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<unsigned char>((rgba[c] * alpha + 127) / 255);
    }
}

// The file's bytes decoded to premultiplied RGBA by libpng's simplified reader;
// false on any failure.
bool DecodePlain(const std::string& path, std::vector<unsigned char>& file, std::vector<unsigned char>& pixels) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    std::fseek(in, 0, SEEK_END);
    file.resize(size_t(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    const bool read = std::fread(file.data(), 1, file.size(), in) == file.size();
    std::fclose(in);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!read || !png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    Premultiply(pixels);
    return true;
}

// Decodes every image in turn on this thread with `decode(path)`; a failure ends the run.
template <typename Decode>
void RunPlainLoop(benchmark::State& state, Decode decode) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        for (const std::string& path : Images().m_astrPaths) {
            if (!decode(path)) {
                state.SkipWithError("an image could not be decoded");
                return;
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * IMAGE_COUNT);
}

void BM_PlainLibpng200(benchmark::State& state) {
    std::vector<unsigned char> file, pixels;
    RunPlainLoop(state, [&](const std::string& path) {
        const bool decoded = DecodePlain(path, file, pixels);
        benchmark::DoNotOptimize(pixels.data());
        return decoded;
    });
}
BENCHMARK(BM_PlainLibpng200)->Unit(benchmark::kMillisecond)->UseRealTime();

// For reference: the decoder the loader runs, in a plain loop on this thread.
void BM_EngineImage200(benchmark::State& state) {
    RunPlainLoop(state, [](const std::string& path) {
        eng::Image image;
        const bool decoded =
            image.initWithImageFileThread(path.c_str(), eng::Image::Format::Png, XResLoader::THREAD_INDEX);
        benchmark::DoNotOptimize(image.getData());
        return decoded;
    });
}
BENCHMARK(BM_EngineImage200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoaderUploadFrames200(benchmark::State& state) {
    if (!Ready(state)) return;
    std::unique_ptr<eng::GLView> view = eng::GLView::create(64, 64);
    if (!view) {
        state.SkipWithError("no headless GL context");
        return;
    }
    XSink sink;
    XFrames worst;
    int over = 0;
    for (auto _ : state) {
        sink.m_nUploaded = 0;
        const XFrames frames = RunPass(sink, xevent_selector(XSink::Upload), UPLOAD_BUDGET, true);
        over += frames.m_nOver;
        if (frames.m_dMaxWork > worst.m_dMaxWork) worst.m_dMaxWork = frames.m_dMaxWork;
        worst.m_nFrames = frames.m_nFrames;
        if (sink.m_nUploaded != IMAGE_COUNT) state.SkipWithError("an upload failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * IMAGE_COUNT);
    state.counters["frames_per_pass"] = worst.m_nFrames;
    state.counters["max_frame_work_ms"] = worst.m_dMaxWork * 1000.0;
    state.counters["budget_ms"] = UPLOAD_BUDGET * 1000.0;
    state.counters["frames_over_budget"] = over;
}
BENCHMARK(BM_LoaderUploadFrames200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_LoaderDecode200", "BM_PlainLibpng200"}, {"BM_LoaderDecode200", "BM_EngineImage200"}});
}
