// xa8: the palettised image maker.
//
//   xa8 [--clear-every N] [--break FAULT] SOURCE OUT.xa8 [PNGSTEM]
//       SOURCE, a text description (see XA8Writer.h), -> OUT.xa8, each plane
//       LZW-compressed, with an extra clear code after every N codes when
//       --clear-every is given. --break writes the file broken on purpose:
//       magic, zero, many, short, past-offset or past-plane. With PNGSTEM each
//       frame i is also written as PNGSTEM_i.png, the pixels a correct decoder
//       shows.
//
// Exit code 0 on success, 1 when the source does not parse or a file cannot be
// written, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XA8Writer.h"
#include "XImageWriter.h"
#include "XToolFile.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: xa8 [--clear-every N] [--break FAULT] SOURCE OUT.xa8 [PNGSTEM]\n");
    return 2;
}

bool writePictures(const xa8::File& file, const std::string& stem, std::string& error) {
    for (size_t i = 0; i < file.frames.size(); ++i) {
        std::string png;
        if (!ximage::encodePng(xa8::framePicture(file, i), png, error) ||
            !xtool::writeFile(stem + "_" + std::to_string(i) + ".png", png, error))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned clearEvery = 0;
    xa8::Fault fault = xa8::Fault::None;
    int at = 1;
    for (; at + 1 < argc && argv[at][0] == '-' && argv[at][1] == '-'; at += 2) {
        const std::string option = argv[at], value = argv[at + 1];
        if (option == "--clear-every") {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 1000000) return usage();
            clearEvery = unsigned(n);
        } else if (option != "--break" || !xa8::parseFault(value, fault)) {
            return usage();
        }
    }
    if (argc - at != 2 && argc - at != 3) return usage();
    const std::string source = argv[at], out = argv[at + 1];
    std::string text, error;
    xa8::File file;
    if (!xtool::readFile(source, text, error) || !xa8::parseDescription(text, file, error) ||
        !xtool::writeFile(out, xa8::writeFile(file, clearEvery, fault), error) ||
        (argc - at == 3 && !writePictures(file, argv[at + 2], error))) {
        std::fprintf(stderr, "xa8: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
