// xwave: the sound maker.
//
//   xwave DESCRIPTION OUT
//       DESCRIPTION (tones, noise and silence, see XWaveWriter.h) -> OUT, a
//       16-bit PCM WAVE file of one channel.
//
// Exit code 0 on success, 1 when the description cannot be read or made or
// the file not written, 2 on bad arguments.
#include <cstdio>
#include <string>

#include "XToolFile.h"
#include "XWaveWriter.h"

namespace {

int fail(const std::string& error) {
    std::fprintf(stderr, "xwave: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xwave DESCRIPTION OUT\n");
        return 2;
    }
    std::string text, error;
    xwave::Sound sound;
    if (!xtool::readFile(argv[1], text, error)) return fail(error);
    if (!xwave::parseDescription(text, sound, error)) return fail(std::string(argv[1]) + ": " + error);
    if (!xtool::writeFile(argv[2], xwave::writeFile(sound), error)) return fail(error);
    return 0;
}
