/*
 * Turns UTF-8 text into words of UTF-16 units, and such words into the lines of a hash list.
 * splitWords cuts the text at line feeds and passes each line that is not empty through toUtf16,
 * whose strict decoder makes a malformed line fail the call. buildList groups words by the key of
 * their first unit and prints each group with its hashes. Key and hash must fold letters alike, or
 * "Bad" and "bad" would land in different groups.
 */
#include "XWordsWriter.h"

#include <algorithm>
#include <map>

namespace xwords {
namespace {

struct KeyWords {
    int longest = 0;
    int shortest = 0;
    std::vector<uint32_t> hashes;
};

// Takes the low byte as signed and shifts it to 0..255: 'a' (97) gives 225, 0x80 gives 0. Units
// that differ only in the high byte share a key.
uint8_t keyOf(char16_t unit) { return uint8_t(int8_t(unit & 0xFF) + 128); }

// The length of the sequence a lead byte starts, or 0.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}

// One code point from text[at]; false when it is not well-formed.
bool decode(std::string_view text, size_t& at, uint32_t& point) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = sequenceLength(lead);
    if (length == 0 || at + size_t(length) > text.size()) return false;
    static const uint32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The least point each length may encode, indexed by length; smaller ones are overlong forms,
    // such as E0 80 80 for zero.
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    point = lead & kLeadMask[length];
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + size_t(i)]);
        if ((next & 0xC0) != 0x80) return false;
        point = (point << 6) | (next & 0x3F);
    }
    at += size_t(length);
    return point >= kLeast[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
}

}  // namespace

bool toUtf16(std::string_view utf8, std::u16string& units) {
    units.clear();
    for (size_t at = 0; at < utf8.size();) {
        uint32_t point = 0;
        if (!decode(utf8, at, point)) return false;
        if (point < 0x10000) {
            units.push_back(char16_t(point));
        } else {
            // U+1F600 leaves 0xF600 here and becomes D83D DE00.
            point -= 0x10000;
            units.push_back(char16_t(0xD800 + (point >> 10)));
            units.push_back(char16_t(0xDC00 + (point & 0x3FF)));
        }
    }
    return true;
}

uint32_t wordHash(const std::u16string& word) {
    uint32_t hash = 0;
    for (char16_t unit : word) {
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + 32);
        // Bytes are sign-extended, so 0xFF subtracts 1 modulo 2^32. "A" folds to 97, then the zero
        // high byte makes it 97 * 131 = 12707.
        hash = hash * 131u + uint32_t(int32_t(int8_t(unit & 0xFF)));
        hash = hash * 131u + uint32_t(int32_t(int8_t(unit >> 8)));
    }
    return hash & 0x7FFFFFFFu;
}

std::string buildList(const std::vector<std::u16string>& words) {
    std::map<int, KeyWords> keys;
    for (const std::u16string& word : words) {
        if (word.empty()) continue;
        char16_t first = word[0];
        if (first >= u'A' && first <= u'Z') first = char16_t(first + 32);
        KeyWords& entry = keys[keyOf(first)];
        const int length = int(word.size());
        entry.longest = std::max(entry.longest, length);
        // An entry without hashes is new; its initial 0 would otherwise win every min. This must
        // run before the push_back below.
        entry.shortest = entry.hashes.empty() ? length : std::min(entry.shortest, length);
        entry.hashes.push_back(wordHash(word));
    }
    std::string text;
    for (auto& [key, entry] : keys) {
        std::sort(entry.hashes.begin(), entry.hashes.end());
        // unique drops only neighbours, hence the sort first. Different words with equal hashes
        // merge too, so the count is of hashes, not words.
        entry.hashes.erase(std::unique(entry.hashes.begin(), entry.hashes.end()), entry.hashes.end());
        text += std::to_string(key) + " " + std::to_string(entry.longest) + " " + std::to_string(entry.shortest) +
                " " + std::to_string(entry.hashes.size());
        for (uint32_t hash : entry.hashes) text += " " + std::to_string(hash);
        text += "\n";
    }
    return text;
}

// Appends to words without clearing it; on failure the words of earlier lines remain there.
bool splitWords(std::string_view text, std::vector<std::u16string>& words, std::string& error) {
    size_t line = 0;
    while (!text.empty()) {
        ++line;
        // Without a final LF, find returns npos; the clamps here and below keep the last line
        // inside the text.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!word.empty() && word.back() == '\r') word.remove_suffix(1);
        if (word.empty()) continue;
        std::u16string units;
        if (!toUtf16(word, units)) {
            error = "line " + std::to_string(line) + " is not UTF-8";
            return false;
        }
        words.push_back(std::move(units));
    }
    return true;
}

}  // namespace xwords
