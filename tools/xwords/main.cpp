// xwords: the forbidden-word list writer.
//
//   xwords WORDS OUT
//       WORDS (UTF-8, one word per line) -> OUT, the list file of their hashes.
//
// Exit code 0 on success, 1 when the words cannot be read or the list not
// written, 2 on bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "XToolFile.h"
#include "XWordsWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: xwords WORDS OUT\n");
        return 2;
    }
    std::string text, error;
    std::vector<std::u16string> words;
    if (!xtool::readFile(argv[1], text, error) || !xwords::splitWords(text, words, error) ||
        !xtool::writeFile(argv[2], xwords::buildList(words), error)) {
        std::fprintf(stderr, "xwords: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
