/*
 * Turns the command line into the fields of XHostOptions. Parse walks argv once: flags first, then
 * options with a text value, then a table of numeric options that share one range check. The first
 * error ends the walk with a reason, and fields set before it keep their new values. Defaults that
 * depend on other options are filled in after the loop, so the order of the arguments does not
 * matter to them.
 */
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
    // strtoull alone would skip leading blanks and accept a sign, turning "-1" into a huge number,
    // so the first character has to be a digit.
    if (!text || *text < '0' || *text > '9') return false;
    // strtoull reports overflow through errno and does not reset it on success; an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 10);
    // A character left at end means trailing text, as in "12x".
    if (errno || *end || value < lo || value > hi) return false;
    *out = value;
    return true;
}

// "WxH" with both sides in 1..kMaxSide.
bool ParseSize(const char* text, uint32_t* w, uint32_t* h) {
    // Splits at the first 'x': "1280x720" gives "1280" and "720". A second 'x' stays in the right
    // half, where ParseNumber refuses it.
    const char* cross = std::strchr(text, 'x');
    if (!cross) return false;
    std::string first(text, cross);
    uint64_t wide = 0, high = 0;
    // Both halves are checked before either result is stored, so a bad size leaves the caller's
    // width and height as they were.
    if (!ParseNumber(first.c_str(), 1, kMaxSide, &wide) || !ParseNumber(cross + 1, 1, kMaxSide, &high))
        return false;
    *w = uint32_t(wide);
    *h = uint32_t(high);
    return true;
}

}  // namespace

// The defaults are written out here by hand, so a change to kFrames, kPlayFrames or a member's
// initial value has to be repeated in this text.
const char* XHostOptions::Usage() {
    return "usage: xhost [--assets DIR] [--sdcard DIR] [--out DIR] [--size WxH] [--portrait]\n"
           "             [--frames N] [--save-every N] [--debug 0-3] [--fps N]\n"
           "             [--background-at N] [--foreground-at N] [--play FILE] [--report FILE]\n"
           "             [--wait-limit N] [--max-seconds N] [--help]\n"
           "  --assets DIR        the application package's assets (default: assets)\n"
           "  --sdcard DIR        external storage (debug log, data directory)\n"
           "  --out DIR           folder for the saved frames and the contact sheet (default: host-out)\n"
           "  --size WxH          surface size in pixels, landscape (default: 1280x720)\n"
           "  --portrait          hand the surface over as portrait (H x W)\n"
           "  --frames N          frames to render before the exit request (default: 120);\n"
           "                      with --play the most the play may take (default: 100000)\n"
           "  --save-every N      save every N-th frame as PNG (default: only the last and\n"
           "                      the first of each state)\n"
           "  --debug MODE        debug overlay: 0 off, 1 statistics, 2 log, 3 report\n"
           "  --fps N             draw at most N frames a second (default: 0, as fast as they come)\n"
           "  --background-at N   go to the background before frame N\n"
           "  --foreground-at N   come back to the foreground before frame N\n"
           "  --play FILE         play the steps of FILE, one a line, each before the next frame:\n"
           "                        wait frames N | wait state NAME [N] |\n"
           "                        touch began|moved|ended|cancelled ID X Y |\n"
           "                        key back|menu|delete|enter | text TEXT | pause | resume\n"
           "                      X and Y in pixels of the landscape surface from its top left;\n"
           "                      '#' starts a comment. The run ends with the script; a script\n"
           "                      that stops before its end makes the host exit with 3\n"
           "  --report FILE       the run's report (default: OUT/report.txt)\n"
           "  --wait-limit N      frames a state wait may take unless it names its own (default: 3600)\n"
           "  --max-seconds N     wall time a play may take (default: 600)\n";
}

bool XHostOptions::Parse(int argc, char** argv, std::string* error) {
    // The options with a number: name, range, and what takes the number.
    struct XNumberOption {
        const char* m_szName;
        uint64_t m_qwLow, m_qwHigh;
        std::function<void(uint64_t)> m_fnSet;
    };
    // Each row's upper limit fits the type its setter casts to, so no cast loses digits. --frames
    // starts at 1 because 0 in m_dwFrames means that it was not given.
    const XNumberOption aNumbers[] = {
        {"--frames", 1, kMaxFrames, [this](uint64_t n) { m_dwFrames = uint32_t(n); }},
        {"--save-every", 0, kMaxFrames, [this](uint64_t n) { m_dwSaveEvery = uint32_t(n); }},
        {"--debug", 0, 3, [this](uint64_t n) { m_nDebug = int(n); }},
        {"--background-at", 0, kMaxFrames, [this](uint64_t n) { m_nBackgroundAt = int64_t(n); }},
        {"--foreground-at", 0, kMaxFrames, [this](uint64_t n) { m_nForegroundAt = int64_t(n); }},
        {"--wait-limit", 1, kMaxFrames, [this](uint64_t n) { m_dwWaitLimit = uint32_t(n); }},
        {"--max-seconds", 1, 86400, [this](uint64_t n) { m_dwMaxSeconds = uint32_t(n); }},
        {"--fps", 0, 1000, [this](uint64_t n) { m_dwFps = uint32_t(n); }},
    };
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Flags are handled before the next argument is looked at, or one at the end of the line
        // would count as missing its value. --help does not end the walk: a bad argument after it
        // still makes Parse fail.
        if (name == "--portrait" || name == "--help") {
            (name == "--help" ? m_bHelp : m_bPortrait) = true;
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // An empty value counts as missing. Names are looked up only further down, so here the
        // leading dashes decide which message is given.
        if (!value || !*value) {
            *error = name.rfind("--", 0) == 0 ? "missing value for " + name : "unknown argument " + name;
            return false;
        }
        // Steps over the value, so that the next turn begins at the following option.
        ++i;
        bool ok = true, known = true;
        if (name == "--assets") {
            m_szAssets = value;
        } else if (name == "--sdcard") {
            m_szSdcard = value;
        } else if (name == "--out") {
            m_szOut = value;
        } else if (name == "--report") {
            m_szReport = value;
        } else if (name == "--play") {
            // Load has already put the file, line and reason into *error; going on to the check
            // below would replace them with the plain "bad value" message.
            if (!m_oPlay.Load(value, error)) return false;
            m_bPlay = true;
        } else if (name == "--size") {
            ok = ParseSize(value, &m_dwWidth, &m_dwHeight);
        } else {
            known = false;
            // The names in the table differ, so at most one row matches and the loop needs no
            // break.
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
    // Must wait until the loop is over, since --play may come after the other options: 100000
    // frames with a play, 120 without.
    if (!m_dwFrames) m_dwFrames = m_bPlay ? kPlayFrames : kFrames;
    // Likewise built last, from the final --out folder.
    if (m_szReport.empty()) m_szReport = m_szOut + "/report.txt";
    return true;
}
