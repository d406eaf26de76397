// Feeds arbitrary bytes to the word filter: everything up to the first zero
// byte is read as a word list (the parser stops there itself), the bytes
// after it, from a buffer of exactly their size, as a UTF-16 text without a
// zero unit. The masked text keeps the text's length, changes units only to
// "*" and changes any only when the plain check finds a word; the text with a
// zero unit added gives the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Game/MaskWord.h"

namespace {

using xfuzz::Require;

void CheckList(size_t numbers) {
    for (int key = 0; key < 256; ++key) {
        const uint32_t count = MaskWord::pMaskWordBeginKeyNum[key];
        Require(count <= numbers);
        Require((count > 0) == (MaskWord::pMaskWordHashValue[key] != nullptr));
        Require(count == 0 || MaskWord::pMaskWordBeginKey[key] == 1);
    }
}

void CheckText(const signed char* text, size_t units) {
    const std::u16string masked = MaskWord::CheckMaskWord(text, units);
    const uint8_t found = MaskWord::OnlyCheck(text, units);
    Require(found == 0 || found == 255);
    Require(masked.size() <= units);
    bool changed = false;
    for (size_t i = 0; i < masked.size(); ++i) {
        char16_t unit = 0;
        std::memcpy(&unit, text + 2 * i, 2);
        Require(unit != 0 && (masked[i] == unit || masked[i] == u'*'));
        changed = changed || masked[i] != unit;
    }
    Require(!changed || found == 255);
    Require(masked.size() == units || (text[2 * masked.size()] == 0 && text[2 * masked.size() + 1] == 0));

    std::unique_ptr<signed char[]> ended(new signed char[2 * units + 2]());
    if (units) std::memcpy(ended.get(), text, 2 * units);
    Require(MaskWord::CheckMaskWord(ended.get()) == masked && MaskWord::OnlyCheck(ended.get()) == found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > (1u << 20)) return 0;
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t listBytes = end ? size_t(end - data) : size;
    MaskWord::LoadMaskWord(reinterpret_cast<const char*>(data), size);
    CheckList(listBytes / 2 + 1);

    const size_t textBytes = end ? size - listBytes - 1 : 0;
    std::unique_ptr<signed char[]> text(new signed char[textBytes ? textBytes : 1]);
    if (textBytes) std::memcpy(text.get(), end + 1, textBytes);
    CheckText(text.get(), textBytes / 2);
    MaskWord::ReleaseMaskWord();
    return 0;
}
