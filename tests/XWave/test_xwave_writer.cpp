// The sound maker that the sample's music and effects come from: its
// description language and the WAVE file it writes, read back here by a
// reader of the test's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "XWaveWriter.h"

namespace {

uint32_t Le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return v;
}

// The samples of a 16-bit mono PCM WAVE file, its rate in rate; the first
// fault found in problem.
std::vector<int16_t> ReadWave(const std::string& bytes, unsigned& rate, std::string& problem) {
    std::vector<int16_t> samples;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        problem = "not a RIFF WAVE file with fmt and data chunks";
        return samples;
    }
    if (Le(bytes, 4, 4) != bytes.size() - 8) problem = "the RIFF size is not the file's less 8";
    if (Le(bytes, 16, 4) != 16 || Le(bytes, 20, 2) != 1) problem = "the format is not plain PCM";
    if (Le(bytes, 22, 2) != 1 || Le(bytes, 34, 2) != 16) problem = "not one channel of 16 bits";
    rate = Le(bytes, 24, 4);
    if (Le(bytes, 28, 4) != rate * 2 || Le(bytes, 32, 2) != 2) problem = "byte rate or block size wrong";
    const uint32_t size = Le(bytes, 40, 4);
    if (size != bytes.size() - 44) problem = "the data size is not the bytes after the header";
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) samples.push_back(int16_t(Le(bytes, at, 2)));
    return samples;
}

// The samples the description makes, through the written file.
std::vector<int16_t> Make(const char* description, unsigned& rate) {
    xwave::Sound sound;
    std::string error, problem;
    EXPECT_TRUE(xwave::parseDescription(description, sound, error)) << error;
    const std::vector<int16_t> samples = ReadWave(xwave::writeFile(sound), rate, problem);
    EXPECT_EQ(problem, "") << description;
    return samples;
}

TEST(XWaveDescription, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : {Case{"tone 440 1 0.5\nrate 8000\n", "line 2: rate must come before any sound"},
                          Case{"rate 8000\nrate 8000\n", "line 2: rate given twice"},
                          Case{"rate 3999\n", "line 1: rate needs HZ"},
                          Case{"rate 8000.5\n", "line 1: rate needs HZ"},
                          Case{"rate 8000\ntone 4001 1 1\n", "line 2: tone needs HZ"},
                          Case{"tone 0.5 1 1\n", "line 1: tone needs HZ"},
                          Case{"tone 440 0 1\n", "line 1: tone needs"},
                          Case{"tone 440 60.01 1\n", "line 1: tone needs"},
                          Case{"square 440 1 1.01\n", "line 1: square needs"},
                          Case{"square 440 1 1 -0.1\n", "line 1: square needs"},
                          Case{"tone 440 1\n", "line 1: tone needs"},
                          Case{"noise 1 1 1 1\n", "line 1: noise needs"},
                          Case{"silence\n", "line 1: silence needs"},
                          Case{"silence 1 1\n", "line 1: silence needs"},
                          Case{"tone 440 x 1\n", "line 1: a value is not a number"},
                          Case{"tone 440 nan 1\n", "line 1: a value is not a number"},
                          Case{"# quiet\n\nhum 1\n", "line 3: unknown command 'hum'"},
                          Case{"rate 8000\n", "no sound given"},
                          Case{"", "no sound given"}}) {
        xwave::Sound sound;
        std::string error;
        EXPECT_FALSE(xwave::parseDescription(c.text, sound, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
    }
    // Ten minutes at most, however the segments add up.
    std::string long_text = "rate 4000\n";
    for (int i = 0; i < 10; ++i) long_text += "silence 60\n";
    xwave::Sound sound;
    std::string error;
    EXPECT_TRUE(xwave::parseDescription(long_text, sound, error)) << error;
    EXPECT_FALSE(xwave::parseDescription(long_text + "silence 0.01\n", sound, error));
    EXPECT_NE(error.find("line 12: the sound runs past 600 seconds"), std::string::npos) << error;
}

TEST(XWaveFile, SegmentsFollowEachOtherAtTheRateTheyAreGiven) {
    unsigned rate = 0;
    // 0.01 s at 8000 Hz is 80 samples; 0.00001 s rounds to none but is one;
    // 0.0019 s is 15.2, so 15; comments and blank lines are skipped.
    const std::vector<int16_t> samples =
        Make("rate 8000 # low\n\nsquare 100 0.01 0.5\nsilence 0.00001\nnoise 0.0019 0.25\n", rate);
    EXPECT_EQ(rate, 8000u);
    ASSERT_EQ(samples.size(), 80u + 1u + 15u);
    EXPECT_EQ(samples[80], 0);
    // Without a rate line, the default.
    EXPECT_EQ(Make("silence 0.1\n", rate).size(), 2205u);
    EXPECT_EQ(rate, xwave::kDefaultRate);
}

TEST(XWaveFile, TonesHaveTheirPitchAndVolume) {
    unsigned rate = 0;
    // A 1000 Hz sine at 8000 Hz: eight samples a period, the peak a quarter in.
    const std::vector<int16_t> sine = Make("rate 8000\ntone 1000 0.01 0.5\n", rate);
    ASSERT_EQ(sine.size(), 80u);
    EXPECT_EQ(sine[0], 0);
    EXPECT_EQ(sine[2], 16384);
    EXPECT_EQ(sine[4], 0);
    EXPECT_EQ(sine[6], -16384);
    EXPECT_EQ(sine[10], 16384);
    // A 500 Hz square: eight samples up, eight down, at the full swing.
    const std::vector<int16_t> square = Make("rate 8000\nsquare 500 0.004 1\n", rate);
    ASSERT_EQ(square.size(), 32u);
    for (size_t i = 0; i < square.size(); ++i) EXPECT_EQ(square[i], (i / 8) % 2 == 0 ? 32767 : -32767) << i;
}

TEST(XWaveFile, TheVolumeRunsStraightFromItsStartToItsEnd) {
    unsigned rate = 0;
    // A square wave makes the envelope plain: 81 samples from 1 down to 0.
    const std::vector<int16_t> fade = Make("rate 8000\nsquare 50 0.010125 1 0\n", rate);
    ASSERT_EQ(fade.size(), 81u);
    EXPECT_EQ(fade[0], 32767);
    EXPECT_EQ(fade[40], 16384);
    EXPECT_EQ(fade[80], 0);
    // Rising noise: quiet at first, loud at the end, never past the volume.
    const std::vector<int16_t> noise = Make("rate 8000\nnoise 0.1 0 0.5\n", rate);
    ASSERT_EQ(noise.size(), 800u);
    int first = 0, last = 0;
    bool below = false, above = false;
    for (size_t i = 0; i < noise.size(); ++i) {
        EXPECT_LE(std::abs(noise[i]), 16384) << i;
        if (i < 80) first = std::max(first, std::abs(int(noise[i])));
        if (i >= 720) last = std::max(last, std::abs(int(noise[i])));
        below = below || noise[i] < 0;
        above = above || noise[i] > 0;
    }
    EXPECT_LT(first, 2000);
    EXPECT_GT(last, 8000);
    EXPECT_TRUE(below && above) << "noise swings both ways";
}

TEST(XWaveFile, TheSameDescriptionMakesTheSameBytes) {
    const char* text = "noise 0.05 0.8\ntone 300 0.05 0.3\nnoise 0.05 0.8\n";
    xwave::Sound a, b;
    std::string error;
    ASSERT_TRUE(xwave::parseDescription(text, a, error)) << error;
    ASSERT_TRUE(xwave::parseDescription(text, b, error)) << error;
    EXPECT_EQ(xwave::writeFile(a), xwave::writeFile(b));
    // The noise goes on within a sound rather than starting over.
    const size_t segment = a.samples.size() / 3;
    EXPECT_NE(std::vector<int16_t>(a.samples.begin(), a.samples.begin() + 16),
              std::vector<int16_t>(a.samples.begin() + 2 * segment, a.samples.begin() + 2 * segment + 16));
}

}  // namespace
