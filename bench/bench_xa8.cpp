// Decoding a 16-frame .xa8 file of 256 x 256 frames through XA8Reader (header,
// then every frame's index and alpha planes) against libpng decoding the same
// frames held as PNG files in memory, each side from bytes in memory to raw
// pixels in memory:
//   - the frames as the game shows them, RGBA PNG (palette colours with alpha),
//     decoded to RGBA: the form the file would take without a palette;
//   - the frames' index and alpha planes as 8-bit gray-alpha PNG, decoded to
//     the same two bytes a pixel that the reader gives.
// The goal: the reader not slower than libpng, i.e. the printed ratios 1.0 or less.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "XA8Writer.h"
#include "XBenchRatio.h"
#include "XImageWriter.h"
#include "XRender/XLoader/XA8Reader.h"

namespace {

constexpr unsigned FRAMES = 16;
constexpr unsigned SIDE = 256;

// A figure of soft-edged rings that turn with the frame, over a transparent
// ground: long runs with edges, as a role's frames have.
xa8::File Figure() {
    xa8::File file;
    file.width = file.height = SIDE;
    for (unsigned i = 0; i < 256; ++i) {
        file.palette[3 * i] = uint8_t(i);
        file.palette[3 * i + 1] = uint8_t(255 - i);
        file.palette[3 * i + 2] = uint8_t(i * 7);
    }
    for (unsigned f = 0; f < FRAMES; ++f) {
        xa8::Frame frame;
        frame.w = frame.h = SIDE;
        frame.index.resize(SIDE * SIDE);
        frame.alpha.resize(SIDE * SIDE);
        for (unsigned y = 0; y < SIDE; ++y) {
            for (unsigned x = 0; x < SIDE; ++x) {
                const double dx = double(x) - 128, dy = double(y) - 128;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double turn = std::atan2(dy, dx) + f * 0.39;
                const size_t at = size_t(y) * SIDE + x;
                frame.index[at] = uint8_t(unsigned(r / 12 + 4 * std::sin(turn * 3)) * 16 % 256);
                frame.alpha[at] = r < 100 ? 255 : r < 116 ? uint8_t(255 * (116 - r) / 16) : 0;
            }
        }
        file.frames.push_back(std::move(frame));
    }
    return file;
}

std::string WritePng(const void* pixels, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = SIDE;
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, pixels, 0, nullptr)) return "";
    out.resize(size);
    return out;
}

struct XInputs {
    XInputs() {
        const xa8::File file = Figure();
        m_abyXA8 = xa8::writeFile(file);
        for (unsigned f = 0; f < FRAMES; ++f) {
            const ximage::Image rgba = xa8::framePicture(file, f);
            m_aRgba.push_back(WritePng(rgba.pixels.data(), PNG_FORMAT_RGBA));
            std::vector<uint8_t> planes(SIDE * SIDE * 2);
            for (size_t p = 0; p < SIDE * SIDE; ++p) {
                planes[2 * p] = file.frames[f].index[p];
                planes[2 * p + 1] = file.frames[f].alpha[p];
            }
            m_aGrayAlpha.push_back(WritePng(planes.data(), PNG_FORMAT_GA));
        }
    }
    std::string m_abyXA8;
    std::vector<std::string> m_aRgba;
    std::vector<std::string> m_aGrayAlpha;
};

const XInputs& Inputs() {
    static const XInputs s_inputs;
    return s_inputs;
}

void BM_XA8Reader16Frames(benchmark::State& state) {
    std::string bytes = Inputs().m_abyXA8;
    unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
    for (auto _ : state) {
        XA8Reader reader;
        bool ok = reader.ReadHeader(data, int(bytes.size()));
        for (unsigned short f = 0; ok && f < reader.m_wFrameNum; ++f) ok = reader.ReadFrame(data, int(bytes.size()), f);
        if (!ok || reader.m_wFrameNum != FRAMES) {
            state.SkipWithError(reader.m_szError);
            return;
        }
        benchmark::DoNotOptimize(reader.m_pstFrame[FRAMES - 1].m_pbyAlpha);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * FRAMES);
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_XA8Reader16Frames)->Unit(benchmark::kMillisecond);

// Every PNG decoded from memory into its own pixel buffer, as the reader keeps
// every frame's planes.
void RunLibpng(benchmark::State& state, const std::vector<std::string>& files, png_uint_32 format) {
    std::vector<std::vector<unsigned char>> pixels(files.size());
    size_t bytes = 0;
    for (const std::string& file : files) bytes += file.size();
    for (auto _ : state) {
        for (size_t f = 0; f < files.size(); ++f) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, files[f].data(), files[f].size())) {
                state.SkipWithError("a PNG could not be read");
                return;
            }
            image.format = format;
            pixels[f].resize(PNG_IMAGE_SIZE(image));
            if (!png_image_finish_read(&image, nullptr, pixels[f].data(), 0, nullptr)) {
                state.SkipWithError("a PNG could not be decoded");
                return;
            }
        }
        benchmark::DoNotOptimize(pixels.back().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(files.size()));
    state.counters["file_bytes"] = double(bytes);
}

void BM_LibpngRgba16Frames(benchmark::State& state) { RunLibpng(state, Inputs().m_aRgba, PNG_FORMAT_RGBA); }
BENCHMARK(BM_LibpngRgba16Frames)->Unit(benchmark::kMillisecond);

void BM_LibpngGrayAlpha16Frames(benchmark::State& state) { RunLibpng(state, Inputs().m_aGrayAlpha, PNG_FORMAT_GA); }
BENCHMARK(BM_LibpngGrayAlpha16Frames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_XA8Reader16Frames", "BM_LibpngRgba16Frames"},
                                  {"BM_XA8Reader16Frames", "BM_LibpngGrayAlpha16Frames"}});
}
