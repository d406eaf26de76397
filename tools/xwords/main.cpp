// xwords: the forbidden-word list writer.
//
//   xwords WORDS OUT
//       WORDS (UTF-8, one word per line) -> OUT, the list file of their hashes.
//   xwords --seed WORDS TEXT OUT
//       A seed of the word filter's fuzz target: the list of WORDS, a zero
//       byte, then TEXT (UTF-8; its last LF dropped) as UTF-16LE units.
//
// Exit code 0 on success, 1 when the words cannot be read or the list not
// written, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "XToolFile.h"
#include "XWordsWriter.h"

namespace {

bool readList(const char* path, std::string& list, std::string& error) {
    std::string text;
    std::vector<std::u16string> words;
    if (!xtool::readFile(path, text, error) || !xwords::splitWords(text, words, error)) return false;
    list = xwords::buildList(words);
    return true;
}

// TEXT as UTF-16LE bytes.
bool readText(const char* path, std::string& bytes, std::string& error) {
    std::string text;
    if (!xtool::readFile(path, text, error)) return false;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::u16string units;
    if (!xwords::toUtf16(text, units)) {
        error = std::string(path) + " is not UTF-8";
        return false;
    }
    for (char16_t unit : units) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return true;
}

int fail(const std::string& error) {
    std::fprintf(stderr, "xwords: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool seed = argc == 5 && std::strcmp(argv[1], "--seed") == 0;
    if (argc != 3 && !seed) {
        std::fprintf(stderr, "usage: xwords WORDS OUT\n       xwords --seed WORDS TEXT OUT\n");
        return 2;
    }
    std::string list, text, error;
    if (!readList(argv[seed ? 2 : 1], list, error)) return fail(error);
    if (seed) {
        if (!readText(argv[3], text, error)) return fail(error);
        list += '\0' + text;
    }
    if (!xtool::writeFile(argv[seed ? 4 : 2], list, error)) return fail(error);
    return 0;
}
