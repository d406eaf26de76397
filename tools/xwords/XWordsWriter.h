#pragma once
// The forbidden-word list writer: turns words (UTF-8) into the list file the
// game's word filter reads, a text of decimal numbers in which each word is
// present only as its hash. Per key of a word's first UTF-16 unit, one line:
//   key longest shortest count hash...
// with the hashes ascending and each once. Tests, fuzz seeds and benchmarks
// build their lists with it; the xwords program sits on top.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xwords {

// The UTF-16 units of a UTF-8 word (supplementary characters as surrogate
// pairs); false for bytes that are not UTF-8.
bool toUtf16(std::string_view utf8, std::u16string& units);
// The filter's hash of a word: its units with "A" to "Z" as small letters,
// hashed over their bytes, low byte first.
uint32_t wordHash(const std::u16string& word);
// The list text of the words (empty words are left out).
std::string buildList(const std::vector<std::u16string>& words);
// The words of a UTF-8 text, one per line (a CR before an LF is dropped;
// empty lines are skipped); false with the line's number in error when a line
// is not UTF-8.
bool splitWords(std::string_view text, std::vector<std::u16string>& words, std::string& error);

}  // namespace xwords
