/*
 * Parses a line-based sound description, rendering it straight into 16-bit samples, and lays
 * finished samples out as RIFF bytes. parseDescription strips comments and hands each command to
 * one Parser, which checks the values, builds a Segment and has render append its samples to the
 * caller's Sound. The parser carries the noise state, the running length and the rate flag from
 * line to line, so the order of lines matters. writeFile needs only the finished Sound.
 */
#include "XWaveWriter.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "XLittleEndian.h"

namespace xwave {
namespace {

using xtool::put16;
using xtool::put32;

constexpr unsigned kMinRate = 4000, kMaxRate = 48000;
constexpr double kMaxSegment = 60.0;
// Ten minutes bound the samples a description can ask for.
constexpr double kMaxTotal = 600.0;
// The largest int16_t value, used for both signs: samples span -32767..32767, so rounding a
// full-volume peak cannot overflow.
constexpr double kFullSwing = 32767.0;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Noise, Silence };

// The defaults describe silence, so a silence command fills in only the length. from and to are
// the volumes of the first and last sample.
struct Segment {
    Wave wave = Wave::Silence;
    double hz = 0, seconds = 0, from = 0, to = 0;
};

// The numbers after a line's command; false when one is not a finite number.
bool numbers(std::istringstream& in, std::vector<double>& values) {
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        // strtod leaves end at the start of a word it cannot read, so the one test on *end refuses
        // both "abc" and "12x"; "inf" and "nan" fall to isfinite.
        const double value = std::strtod(word.c_str(), &end);
        if (*end != '\0' || !std::isfinite(value)) return false;
        values.push_back(value);
    }
    return true;
}

bool isVolume(double v) { return v >= 0.0 && v <= 1.0; }

// A sounding segment from its values: [HZ] SECONDS VOLUME [END].
bool segmentOf(Wave wave, bool pitched, const std::vector<double>& v, unsigned rate, Segment& segment) {
    // Index of SECONDS, which moves by one when HZ comes first: a tone takes 3 or 4 values, noise
    // 2 or 3.
    const size_t first = pitched ? 1 : 0;
    if (v.size() < first + 2 || v.size() > first + 3) return false;
    segment.wave = wave;
    segment.hz = pitched ? v[0] : 0.0;
    segment.seconds = v[first];
    segment.from = v[first + 1];
    segment.to = v.size() == first + 3 ? v[first + 2] : segment.from;
    // A pitch above half the rate cannot be represented by the samples; at 22050 the limit is
    // 11025 Hz.
    if (pitched && (segment.hz < 1.0 || segment.hz > rate / 2.0)) return false;
    return segment.seconds > 0.0 && segment.seconds <= kMaxSegment && isVolume(segment.from) &&
           isVolume(segment.to);
}

// The same noise on every run: a 32-bit xorshift from a fixed seed.
class Noise {
public:
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The state starts nonzero and xorshift never takes it to zero, so the result lies
        // strictly between -1 and 1.
        return m_state / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_state = 0x2545F491u;
};

double waveAt(const Segment& segment, size_t i, unsigned rate, Noise& noise) {
    const double cycles = segment.hz * double(i) / rate;
    switch (segment.wave) {
        case Wave::Sine: return std::sin(2.0 * kPi * cycles);
        // The first half of each cycle is high: 1000 Hz at rate 8000 gives four samples of 1, then
        // four of -1.
        case Wave::Square: return cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0;
        case Wave::Noise: return noise.next();
        case Wave::Silence: break;
    }
    return 0.0;
}

void render(const Segment& segment, unsigned rate, Noise& noise, std::vector<int16_t>& out) {
    // A very short segment would round to no samples: 0.00001 s at 22050 is 0.22, raised here to
    // 1.
    const size_t count = std::max<size_t>(1, size_t(std::lround(segment.seconds * rate)));
    for (size_t i = 0; i < count; ++i) {
        // Dividing by count - 1 makes the last sample reach END exactly: five samples from 0 to 1
        // get 0, 0.25, 0.5, 0.75, 1. A single sample would divide by zero, so it takes the start
        // volume.
        const double volume = count > 1 ? segment.from + (segment.to - segment.from) * double(i) / double(count - 1)
                                        : segment.from;
        out.push_back(int16_t(std::lround(volume * waveAt(segment, i, rate, noise) * kFullSwing)));
    }
}

// Keeps a reference to the caller's Sound, which must outlive it. One Noise serves the whole
// description, so a second noise segment continues the sequence instead of repeating the first.
class Parser {
public:
    explicit Parser(Sound& sound) : m_sound(sound) {}

    // One line's command; false with the reason in error.
    bool line(std::istringstream& in, const std::string& command, std::string& error) {
        std::vector<double> v;
        if (!numbers(in, v)) return fail(error, "a value is not a number");
        if (command == "rate") return rate(v, error);
        Segment segment;
        if (command == "tone" || command == "square") {
            if (!segmentOf(command == "tone" ? Wave::Sine : Wave::Square, true, v, m_sound.rate, segment))
                return fail(error, command + " needs HZ (1..rate/2) SECONDS (0..60] VOLUME [END] (0..1)");
        } else if (command == "noise") {
            if (!segmentOf(Wave::Noise, false, v, m_sound.rate, segment))
                return fail(error, "noise needs SECONDS (0..60] VOLUME [END] (0..1)");
        } else if (command == "silence") {
            if (v.size() != 1 || v[0] <= 0.0 || v[0] > kMaxSegment) return fail(error, "silence needs SECONDS (0..60]");
            segment.seconds = v[0];
        } else {
            return fail(error, "unknown command '" + command + "'");
        }
        return add(segment, error);
    }

private:
    bool rate(const std::vector<double>& v, std::string& error) {
        if (m_rated) return fail(error, "rate given twice");
        // Samples already rendered, and the pitches checked for them, depend on the old rate.
        if (!m_sound.samples.empty()) return fail(error, "rate must come before any sound");
        if (v.size() != 1 || v[0] != std::floor(v[0]) || v[0] < kMinRate || v[0] > kMaxRate)
            return fail(error, "rate needs HZ, a whole number (4000..48000)");
        m_sound.rate = unsigned(v[0]);
        m_rated = true;
        return true;
    }

    bool add(const Segment& segment, std::string& error) {
        m_seconds += segment.seconds;
        // Tested before rendering, so a segment that exceeds the limit adds no samples.
        if (m_seconds > kMaxTotal) return fail(error, "the sound runs past 600 seconds");
        render(segment, m_sound.rate, m_noise, m_sound.samples);
        return true;
    }

    static bool fail(std::string& error, const std::string& reason) {
        error = reason;
        return false;
    }

    Sound& m_sound;
    Noise m_noise;
    double m_seconds = 0;
    bool m_rated = false;
};

}  // namespace

// On failure sound keeps whatever was rendered before the failing line. Blank and comment lines
// are skipped but still counted, so the reported number matches the text.
bool parseDescription(std::string_view text, Sound& sound, std::string& error) {
    sound = Sound{};
    Parser parser(sound);
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string command;
        if (!(in >> command)) continue;
        if (!parser.line(in, command, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    if (sound.samples.empty()) {
        error = "no sound given";
        return false;
    }
    return true;
}

std::string writeFile(const Sound& sound) {
    constexpr unsigned kChannels = 1, kBytesPerSample = 2;
    const uint32_t dataSize = uint32_t(sound.samples.size() * kBytesPerSample);
    std::string out = "RIFF";
    // The size that follows "RIFF" leaves out the first 8 bytes: 4 for "WAVE", 24 for the "fmt "
    // chunk, 8 for the "data" header, then the samples. Three samples give 42 here and a 50-byte
    // result.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, sound.rate);
    put32(out, sound.rate * kChannels * kBytesPerSample);
    put16(out, kChannels * kBytesPerSample);
    put16(out, 8 * kBytesPerSample);
    out += "data";
    put32(out, dataSize);
    for (int16_t sample : sound.samples) put16(out, uint16_t(sample));
    return out;
}

}  // namespace xwave
