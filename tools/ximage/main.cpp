// ximage: the image maker.
//
//   ximage [--quality N] [--no-alpha] SOURCE OUT
//       SOURCE, a text description (see XImageWriter.h), -> OUT, whose extension
//       picks the form: ".png" an 8-bit RGBA PNG; ".jpg" / ".jpeg" a JPEG of the
//       colours multiplied by alpha, with its alpha JPEG beside it (the name with
//       "a" before the extension) unless --no-alpha; ".4444" raw RGBA4444 data,
//       two bytes a pixel in host order. --quality is the JPEG quality (default 100).
//
// Exit code 0 on success, 1 when the source does not parse or a file cannot be
// written, 2 on bad arguments.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XImageWriter.h"
#include "XToolFile.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: ximage [--quality N] [--no-alpha] SOURCE OUT(.png|.jpg|.jpeg|.4444)\n");
    return 2;
}

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool write(const ximage::Image& image, const std::string& out, int quality, bool withAlpha, std::string& error) {
    const std::string ext = lowerExtension(out);
    if (ext == ".png") {
        std::string png;
        return ximage::encodePng(image, png, error) && xtool::writeFile(out, png, error);
    }
    if (ext == ".4444") return xtool::writeFile(out, ximage::packRgba4444(image), error);
    if (ext != ".jpg" && ext != ".jpeg") return error = "OUT must end in .png, .jpg, .jpeg or .4444", false;
    std::string colour, alpha;
    return ximage::encodeJpeg(image, quality, colour, alpha, error) && xtool::writeFile(out, colour, error) &&
           (!withAlpha || xtool::writeFile(ximage::alphaName(out), alpha, error));
}

}  // namespace

int main(int argc, char** argv) {
    int quality = 100;
    bool withAlpha = true;
    int at = 1;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] == '-'; ++at) {
        const std::string option = argv[at];
        if (option == "--no-alpha") {
            withAlpha = false;
        } else if (option == "--quality" && at + 1 < argc) {
            char* end = nullptr;
            quality = int(std::strtol(argv[++at], &end, 10));
            if (!end || *end || quality < 1 || quality > 100) return usage();
        } else {
            return usage();
        }
    }
    if (argc - at != 2) return usage();
    const std::string source = argv[at], out = argv[at + 1];
    std::string text, error;
    ximage::Image image;
    if (!xtool::readFile(source, text, error) || !ximage::parseDescription(text, image, error) ||
        !write(image, out, quality, withAlpha, error)) {
        std::fprintf(stderr, "ximage: %s: %s\n", source.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
