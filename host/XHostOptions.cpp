#include "XHostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr uint32_t kMaxSide = 8192;
constexpr uint32_t kMaxFrames = 10000000;

// A whole decimal number in [lo, hi], nothing else in the text.
bool ParseNumber(const char* text, uint64_t lo, uint64_t hi, uint64_t* out) {
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    if (errno || *end || value < lo || value > hi) return false;
    *out = value;
    return true;
}

// "WxH" with both sides in 1..kMaxSide.
bool ParseSize(const char* text, uint32_t* w, uint32_t* h) {
    const char* cross = std::strchr(text, 'x');
    if (!cross) return false;
    std::string first(text, cross);
    uint64_t wide = 0, high = 0;
    if (!ParseNumber(first.c_str(), 1, kMaxSide, &wide) || !ParseNumber(cross + 1, 1, kMaxSide, &high))
        return false;
    *w = uint32_t(wide);
    *h = uint32_t(high);
    return true;
}

}  // namespace

const char* XHostOptions::Usage() {
    return "usage: xhost [--assets DIR] [--sdcard DIR] [--out DIR] [--size WxH] [--portrait]\n"
           "             [--frames N] [--save-every N] [--debug 0-3]\n"
           "             [--background-at N] [--foreground-at N] [--touches FILE] [--help]\n"
           "  --assets DIR        the application package's assets (default: assets)\n"
           "  --sdcard DIR        external storage (debug log, data directory)\n"
           "  --out DIR           folder for the saved frames (default: host-out)\n"
           "  --size WxH          surface size in pixels, landscape (default: 1280x720)\n"
           "  --portrait          hand the surface over as portrait (H x W)\n"
           "  --frames N          frames to render before the exit request (default: 120)\n"
           "  --save-every N      save every N-th frame as PNG (default: only the last)\n"
           "  --debug MODE        debug overlay: 0 off, 1 statistics, 2 log, 3 report\n"
           "  --background-at N   go to the background before frame N\n"
           "  --foreground-at N   come back to the foreground before frame N\n"
           "  --touches FILE      replay fingers: lines \"FRAME began|moved|ended|cancelled ID X Y\",\n"
           "                      each before frame FRAME (from 0), X and Y in pixels of the\n"
           "                      landscape surface from its top left; '#' starts a comment\n";
}

bool XHostOptions::Parse(int argc, char** argv, std::string* error) {
    // The options with a number: name, range, and what takes the number.
    struct XNumberOption {
        const char* m_szName;
        uint64_t m_qwLow, m_qwHigh;
        std::function<void(uint64_t)> m_fnSet;
    };
    const XNumberOption aNumbers[] = {
        {"--frames", 1, kMaxFrames, [this](uint64_t n) { m_dwFrames = uint32_t(n); }},
        {"--save-every", 0, kMaxFrames, [this](uint64_t n) { m_dwSaveEvery = uint32_t(n); }},
        {"--debug", 0, 3, [this](uint64_t n) { m_nDebug = int(n); }},
        {"--background-at", 0, kMaxFrames, [this](uint64_t n) { m_nBackgroundAt = int64_t(n); }},
        {"--foreground-at", 0, kMaxFrames, [this](uint64_t n) { m_nForegroundAt = int64_t(n); }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--portrait" || name == "--help") {
            (name == "--help" ? m_bHelp : m_bPortrait) = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value || !*value) {
            *error = name.rfind("--", 0) == 0 ? "missing value for " + name : "unknown argument " + name;
            return false;
        }
        ++i;
        bool ok = true, known = true;
        if (name == "--assets") {
            m_szAssets = value;
        } else if (name == "--sdcard") {
            m_szSdcard = value;
        } else if (name == "--out") {
            m_szOut = value;
        } else if (name == "--touches") {
            if (!m_oTouches.Load(value, error)) return false;
        } else if (name == "--size") {
            ok = ParseSize(value, &m_dwWidth, &m_dwHeight);
        } else {
            known = false;
            for (const XNumberOption& option : aNumbers) {
                if (name != option.m_szName) continue;
                uint64_t number = 0;
                known = true;
                ok = ParseNumber(value, option.m_qwLow, option.m_qwHigh, &number);
                if (ok) option.m_fnSet(number);
            }
        }
        if (!known) {
            *error = "unknown argument " + name;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    return true;
}
