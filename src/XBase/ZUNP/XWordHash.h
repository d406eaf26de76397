#pragma once
// A fast 64-bit hash of a short byte string, read 8 bytes a step, and the
// equality test that reads the bytes the same way. The string hash's side
// index (case-folded) and the pack index (case-sensitive) find names by it.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZUNP {

class XWordHash {
public:
    XWordHash() = delete;

    // Of n bytes, 16 a step. With Fold, bit 5 is set in every byte: 'A' to 'Z'
    // meet 'a' to 'z' at one instruction a word; a few other pairs meet as
    // well ('@' and '`', '[' and '{', ...), which costs a compare, never a
    // wrong answer. Equal strings hash alike either way.
    template <bool Fold>
    static uint64_t Hash(const char* p, size_t n, uint64_t seed) {
        constexpr uint64_t k0 = 0xA0761D6478BD642Full, k1 = 0xE7037ED1A0B428DBull;
        seed ^= k0;
        const char* end = p + n;
        for (; end - p > 16; p += 16)
            seed = Mix(Folded<Fold>(Load64(p)) ^ k1, Folded<Fold>(Load64(p + 8)) ^ seed);
        uint64_t first, last;
        Ends(n > 16 ? end - 16 : p, n > 16 ? 16 : n, first, last);
        return Mix(k1 ^ n, Mix(Folded<Fold>(first) ^ k1, Folded<Fold>(last) ^ seed));
    }

    // The first n bytes alike: strings are short, and a call to memcmp would
    // cost more than the compare.
    static bool SameBytes(const char* x, const char* y, size_t n) {
        const char* end = x + n;
        for (; end - x > 16; x += 16, y += 16)
            if ((Load64(x) ^ Load64(y)) | (Load64(x + 8) ^ Load64(y + 8))) return false;
        const size_t rest = size_t(end - x);
        uint64_t x0, x1, y0, y1;
        Ends(x, rest, x0, x1);
        Ends(y, rest, y0, y1);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }

private:
    static uint64_t Load64(const char* p) {
        uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static uint64_t Load32(const char* p) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    template <bool Fold>
    static uint64_t Folded(uint64_t x) {
        return Fold ? x | 0x2020202020202020ull : x;
    }
    static uint64_t Mix(uint64_t x, uint64_t y) {
        const unsigned __int128 product = static_cast<unsigned __int128>(x) * y;
        return uint64_t(product) ^ uint64_t(product >> 64);
    }
    // The string's first and last (up to) 8 bytes, overlapping when it is
    // short; the three bytes 0, n / 2 and n - 1 cover one of 1 to 3 bytes.
    static void Ends(const char* p, size_t n, uint64_t& first, uint64_t& last) {
        if (n >= 8) {
            first = Load64(p);
            last = Load64(p + n - 8);
        } else if (n >= 4) {
            first = Load32(p);
            last = Load32(p + n - 4);
        } else if (n) {
            first = uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n / 2])) << 8 | uint8_t(p[n - 1]);
            last = 0;
        } else {
            first = last = 0;
        }
    }
};

}  // namespace ZUNP
