#pragma once
// The sound maker: turns a small text description into a WAVE file (RIFF,
// PCM, 16-bit, one channel), the format the sample's sound table names and
// the audio path hands on to the players as it stands. The sample's music and
// effects and the tests' sounds are made with it.
//
// The description is text, one command a line, numbers separated by blanks
// (decimals allowed); '#' starts a comment:
//   rate HZ                      samples a second (4000..48000, default 22050);
//                                before any sound, once
//   tone HZ SECONDS VOLUME [END] a sine of HZ (1..rate/2)
//   square HZ SECONDS VOLUME [END]
//                                a square wave of HZ (1..rate/2)
//   noise SECONDS VOLUME [END]   white noise, the same on every run
//   silence SECONDS              zeros
// SECONDS lies in (0, 60]; the volume (0..1, 1 the full 16-bit swing) runs
// in a straight line from VOLUME to END across the segment (END defaults to
// VOLUME). Segments follow each other; each lasts SECONDS * rate samples
// rounded, at least one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xwave {

constexpr unsigned kDefaultRate = 22050;

struct Sound {
    unsigned rate = kDefaultRate;
    std::vector<int16_t> samples;
};

// The sound of a description, or false with the line and reason in error.
bool parseDescription(std::string_view text, Sound& sound, std::string& error);

// The WAVE bytes of the sound: the RIFF header, the "fmt " chunk and the
// "data" chunk, little-endian.
std::string writeFile(const Sound& sound);

}  // namespace xwave
