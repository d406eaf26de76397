// xscramble: writes the scrambled form of an asset file (the "XENC" marker and
// the payload with its even-indexed bytes negated), or with -d the plain form
// of a scrambled one.
//
//   xscramble IN OUT       scramble IN (refused when IN is already marked)
//   xscramble -d IN OUT    de-scramble IN (refused when IN is not marked)
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/io/FileRead.h"
#include "engine/io/XencScramble.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: xscramble [-d] IN OUT\n");
    return 2;
}

bool writeFile(const char* path, bool marked, const unsigned char* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = (!marked || std::fwrite(eng::kXencMarker, 1, eng::kXencMarkerSize, file) == eng::kXencMarkerSize) &&
              std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool descramble = argc == 4 && std::strcmp(argv[1], "-d") == 0;
    if (argc != (descramble ? 4 : 3)) return usage();
    const char* in = argv[argc - 2];
    const char* out = argv[argc - 1];

    unsigned long bytes = 0;
    std::unique_ptr<unsigned char[]> buffer(eng::readWholeFile(in, "rb", &bytes));
    if (!buffer) {
        std::fprintf(stderr, "xscramble: cannot read %s\n", in);
        return 1;
    }
    unsigned char* data = buffer.get();
    size_t size = bytes;
    if (eng::xencUnwrap(data, size) != descramble) {
        std::fprintf(stderr, "xscramble: %s is %s scrambled\n", in, descramble ? "not" : "already");
        return 1;
    }
    if (!descramble) eng::xencDescramble(data, size);  // the scheme is its own inverse
    if (!writeFile(out, !descramble, data, size)) {
        std::fprintf(stderr, "xscramble: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
