/*
 * Loads a list of word hashes into tables indexed by a one-byte key, then scans UTF-16 text
 * against them. Loading runs from file bytes through ReadNumbers to ParseRecords, which fills the
 * shared static tables. CheckMaskWord and OnlyCheck copy the start of a text into a lower-case
 * window and ask MatchAt at successive positions. MatchAt uses the tables to pick candidate
 * lengths, hashes those units and searches the key's hashes. Without a loaded list nothing
 * matches, so a load has to come before the first useful check.
 */
#include "Game/MaskWord.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "XBase/XLittleEndian.h"
#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"

uint8_t MaskWord::pMaskWordBeginKey[256] = {};
int16_t MaskWord::pMaskWordBeginKeyMaxLen[256] = {};
int16_t MaskWord::pMaskWordBeginKeyMinLen[256] = {};
uint32_t MaskWord::pMaskWordBeginKeyNum[256] = {};
// Null until a list is loaded. It then owns 256 pointers, and an entry stays null while its key
// has no hashes.
uint32_t** MaskWord::pMaskWordHashValue = nullptr;

namespace {

constexpr size_t kWindowUnits = 128;
// Stands for "no unit count given": only the zero unit then ends the text, so such a text must
// have one.
constexpr size_t kWholeText = std::numeric_limits<size_t>::max();

// Every run of digits is one number; a number too large for 32 bits stays at
// the largest 32-bit value.
std::vector<uint32_t> ReadNumbers(const char* data, size_t size) {
    // "12,7" gives 12 and 7. A minus sign only separates, so "-5" gives 5.
    std::vector<uint32_t> numbers;
    bool inNumber = false;
    for (size_t i = 0; i < size && data[i] != '\0'; ++i) {
        const char c = data[i];
        if (c < '0' || c > '9') {
            inNumber = false;
            continue;
        }
        // The first digit of a run opens a new number at 0, which the digits then build up in
        // place.
        if (!inNumber) numbers.push_back(0);
        inNumber = true;
        // The product is taken in 64 bits so that a number already at the 32-bit limit can be
        // compared with it instead of wrapping.
        uint64_t value = uint64_t(numbers.back()) * 10 + uint64_t(c - '0');
        numbers.back() = uint32_t(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
    }
    return numbers;
}

// Keeps a length within int16_t: 40000 becomes 32767 rather than a negative number.
int16_t ToLength(uint32_t number) { return int16_t(std::min<uint32_t>(number, 32767)); }

// Only the 26 ASCII capitals change, 'A' (65) to 'a' (97). The listed hashes must therefore come
// from words in small letters.
char16_t Lower(char16_t unit) { return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 32) : unit; }

}  // namespace

void MaskWord::InitMaskWord(char* path) {
    try {
        eng::FileUtils* utils = eng::FileUtils::getInstance();
        unsigned long size = 0;
        unsigned char* data = utils->getFileData(path, "rb", &size);
        if (!data) {
            XDirector::DebugLog("[MaskWord::InitMaskWord]警告：[FILE]打开文件“%s”失败", path ? path : "");
            return;
        }
        // An empty file still came with a buffer, so this branch also goes on to delFileData.
        if (size == 0) {
            std::printf("[MaskWord::InitMaskWord]警告：[FILE]获取文件“%s”大小失败\n", path ? path : "");
            std::fflush(stdout);
        } else {
            LoadMaskWord(reinterpret_cast<const char*>(data), size);
        }
        utils->delFileData(data);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void MaskWord::LoadMaskWord(const char* data, size_t size) {
    try {
        // Parsed before the old list is released: if the vector cannot be allocated, the exception
        // leaves the old list in use.
        const std::vector<uint32_t> numbers = ReadNumbers(data, size);
        ReleaseMaskWord();
        // The trailing () sets the 256 pointers to null, which lets ParseRecord and
        // ReleaseMaskWord call delete[] on keys that never got hashes.
        pMaskWordHashValue = new (std::nothrow) uint32_t*[256]();
        if (!pMaskWordHashValue) return;
        ParseRecords(numbers.data(), numbers.size());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void MaskWord::ReleaseMaskWord() {
    try {
        if (pMaskWordHashValue) {
            for (int key = 0; key < 256; ++key) delete[] pMaskWordHashValue[key];
            delete[] pMaskWordHashValue;
            pMaskWordHashValue = nullptr;
        }
        // The tables are cleared along with the hashes, so no key flag or count outlives the array
        // it describes.
        std::fill(std::begin(pMaskWordBeginKey), std::end(pMaskWordBeginKey), 0);
        std::fill(std::begin(pMaskWordBeginKeyMaxLen), std::end(pMaskWordBeginKeyMaxLen), 0);
        std::fill(std::begin(pMaskWordBeginKeyMinLen), std::end(pMaskWordBeginKeyMinLen), 0);
        std::fill(std::begin(pMaskWordBeginKeyNum), std::end(pMaskWordBeginKeyNum), 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void MaskWord::ParseRecords(const uint32_t* numbers, size_t count) {
    try {
        // ParseRecord consumes at least one number or returns count, so the loop ends even on a
        // truncated list.
        size_t at = 0;
        while (at < count) at = ParseRecord(numbers, count, at);
    } catch (...) {
        X_LOG_CATCH();
    }
}

size_t MaskWord::ParseRecord(const uint32_t* numbers, size_t count, size_t at) {
    try {
        // A record is key, longest length, shortest length, hash count, then the hashes. "225 2 1
        // 2 500 900" gives key 225 words of 1 to 2 units and two hashes. The caller guarantees at
        // < count for this first read.
        const uint8_t key = uint8_t(std::min<uint32_t>(numbers[at++], 255));
        pMaskWordBeginKey[key] = 1;
        if (at < count) pMaskWordBeginKeyMaxLen[key] = ToLength(numbers[at++]);
        if (at < count) pMaskWordBeginKeyMinLen[key] = ToLength(numbers[at++]);
        if (at >= count) return count;
        // A count beyond the numbers left is cut to them.
        const uint32_t listed = numbers[at++];
        const uint32_t hashes = uint32_t(std::min<size_t>(listed, count - at));
        // A second record for the same key replaces the first one's hashes instead of adding to
        // them.
        delete[] pMaskWordHashValue[key];
        pMaskWordHashValue[key] = nullptr;
        pMaskWordBeginKeyNum[key] = 0;
        // The key stays flagged with a null array and a count of 0. The search then finds nothing
        // and never reads the array.
        if (hashes < 1) return at;
        uint32_t* values = new (std::nothrow) uint32_t[hashes];
        if (!values) return count;
        for (uint32_t i = 0; i < hashes; ++i) {
            values[i] = numbers[at++];
            // A zero hash is only logged. It is still stored, so the count and the order of the
            // values stay as listed.
            if (values[i] == 0) XDirector::DebugLog("Key Value is Error ");
        }
        pMaskWordHashValue[key] = values;
        pMaskWordBeginKeyNum[key] = hashes;
        return at;
    } catch (...) {
        X_LOG_CATCH();
    }
    return count;
}

std::u16string MaskWord::CheckMaskWord(signed char* text) { return CheckMaskWord(text, kWholeText); }

std::u16string MaskWord::CheckMaskWord(const signed char* text, size_t units) {
    try {
        const size_t length = TextLength(text, units);
        std::u16string result(length, u'\0');
        // The result starts as the untouched text, so letters outside a match keep their capitals.
        // The window's small letters serve the comparison only.
        for (size_t i = 0; i < length; ++i) result[i] = UnitAt(text, i);
        Window window;
        FillWindow(text, length, window);
        // Only the window is scanned: in a text of 200 units, units 128 to 199 are returned as
        // they came.
        for (size_t p = 0; p < window.nLength;) {
            const int matched = MatchAt(window, p);
            if (matched == 0) {
                ++p;
                continue;
            }
            std::fill_n(result.begin() + std::ptrdiff_t(p), matched, u'*');
            // The scan goes on behind the masked word, so matches do not overlap.
            p += size_t(matched);
        }
        return result;
    } catch (...) {
        X_LOG_CATCH();
    }
    return std::u16string();
}

uint8_t MaskWord::OnlyCheck(signed char* text) { return OnlyCheck(text, kWholeText); }

uint8_t MaskWord::OnlyCheck(const signed char* text, size_t units) {
    try {
        Window window;
        FillWindow(text, TextLength(text, units), window);
        // One match decides the answer, so this scan stops there and builds no text.
        for (size_t p = 0; p < window.nLength; ++p)
            if (MatchAt(window, p) != 0) return 255;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int MaskWord::binary_searchF(unsigned* values, int count, unsigned key) {
    try {
        // The values must ascend; the loader keeps the file's order and does not sort. A count of
        // 0 makes high -1 and skips the loop.
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            // Written so that the sum cannot overflow for large counts.
            const int mid = low + (high - low) / 2;
            if (values[mid] == key) return mid;
            if (values[mid] < key)
                low = mid + 1;
            else
                high = mid - 1;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

unsigned MaskWord::GetHashKey(signed char* bytes, int length) {
    try {
        uint32_t hash = 0;
        // Bytes are sign-extended, so 0xFF subtracts 1 instead of adding 255. The unit 'a' is the
        // bytes 97 and 0, giving 97 * 131 + 0 = 12707.
        for (int i = 0; i < length; ++i) hash = hash * 131u + uint32_t(int32_t(bytes[i]));
        return hash & 0x7FFFFFFFu;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

size_t MaskWord::TextLength(const signed char* text, size_t units) {
    try {
        if (!text) return 0;
        size_t length = 0;
        while (length < units && UnitAt(text, length) != 0) ++length;
        return length;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

char16_t MaskWord::UnitAt(const signed char* text, size_t index) {
    return char16_t(XLittleEndian::Word(text, 2 * index));
}

void MaskWord::FillWindow(const signed char* text, size_t units, Window& window) {
    try {
        // At most 128 units are taken, which leaves the last of the 129 array places for the zero
        // unit.
        window.nLength = std::min(units, kWindowUnits);
        for (size_t i = 0; i < window.nLength; ++i) window.aUnits[i] = Lower(UnitAt(text, i));
        window.aUnits[window.nLength] = u'\0';
    } catch (...) {
        X_LOG_CATCH();
    }
}

int MaskWord::MatchAt(const Window& window, size_t p) {
    try {
        // For 'a' (97) the key is 97 + 128 = 225; a low byte of 0x80 gives 0.
        const uint8_t key = KeyOf(window.aUnits[p]);
        if (!pMaskWordBeginKey[key] || !pMaskWordHashValue) return 0;
        // A length below 1 would mask nothing and never move the scan on.
        const int shortest = std::max<int>(pMaskWordBeginKeyMinLen[key], 1);
        // Longer words are tried first, so where both "ab" and "abc" are listed, "abc" is masked
        // whole.
        for (int length = pMaskWordBeginKeyMaxLen[key]; length >= shortest; --length) {
            // Besides keeping the read inside the text, this holds length to 128 units, the most
            // that bytes has room for.
            if (!FitsAt(window, p, length)) continue;
            unsigned char bytes[2 * kWindowUnits];
            for (int i = 0; i < length; ++i) {
                // Low byte first, so the hash does not depend on the machine's byte order.
                bytes[2 * i] = uint8_t(window.aUnits[p + size_t(i)] & 0xFF);
                bytes[2 * i + 1] = uint8_t(window.aUnits[p + size_t(i)] >> 8);
            }
            const unsigned hash = GetHashKey(reinterpret_cast<signed char*>(bytes), 2 * length);
            if (binary_searchF(pMaskWordHashValue[key], int(pMaskWordBeginKeyNum[key]), hash) >= 0) return length;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

bool MaskWord::FitsAt(const Window& window, size_t p, int length) {
    // p must not exceed nLength, or the subtraction wraps. With 10 units and p at 8, a length of 2
    // fits and 3 does not.
    return size_t(length) <= window.nLength - p;
}
