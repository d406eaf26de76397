#pragma once
// The forbidden-word filter. Words are known only by their hashes, loaded from
// a text of decimal numbers, and grouped by a key taken from a word's first
// code unit. Texts are UTF-16 (little-endian units); a text ends at its zero
// unit or, when the caller gives a unit count, there at the latest, so that a
// script's string is never read beyond its end. GL thread only.
#include <cstddef>
#include <cstdint>
#include <string>

class MaskWord {
public:
    MaskWord() = delete;

    // Whether some word has the key, its longest and shortest word in units,
    // how many hashes it has and the ascending hashes themselves.
    static uint8_t pMaskWordBeginKey[256];
    static int16_t pMaskWordBeginKeyMaxLen[256];
    static int16_t pMaskWordBeginKeyMinLen[256];
    static uint32_t pMaskWordBeginKeyNum[256];
    static uint32_t** pMaskWordHashValue;

    // Loads the list, replacing the one loaded before; an unreadable or empty
    // file leaves that one in place.
    static void InitMaskWord(char* path);
    // The list from the bytes of a list file (up to size or a zero byte).
    static void LoadMaskWord(const char* data, size_t size);
    // Frees the list: every key unused again.
    static void ReleaseMaskWord();

    // The text with its forbidden words turned into '*' (without the zero unit).
    // The bytes need no alignment; units bounds the text (a Lua string's
    // length in whole units).
    static std::u16string CheckMaskWord(signed char* text);
    static std::u16string CheckMaskWord(const signed char* text, size_t units);
    // 255 when the text holds a forbidden word, else 0.
    static uint8_t OnlyCheck(signed char* text);
    static uint8_t OnlyCheck(const signed char* text, size_t units);

    // Index of key among count ascending values, or -1.
    static int binary_searchF(unsigned* values, int count, unsigned key);
    // h = h * 131 + byte (signed), wrapping, bit 31 cleared; 0 for length <= 0.
    static unsigned GetHashKey(signed char* bytes, int length);
    // The key of a unit: its low byte as a signed value, plus 128.
    static uint8_t KeyOf(char16_t unit) { return static_cast<uint8_t>(static_cast<int8_t>(unit & 0xFF) + 128); }

private:
    // The units a scan looks at: at most 128, "A" to "Z" as small letters,
    // ended by a zero unit.
    struct Window {
        char16_t aUnits[129];
        size_t nLength;
    };
    static void FillWindow(const signed char* text, size_t units, Window& window);
    // The length of the forbidden word at p, or 0.
    static int MatchAt(const Window& window, size_t p);
    static bool FitsAt(const Window& window, size_t p, int length);
    // Units of a text up to its zero unit or units, whichever comes first.
    static size_t TextLength(const signed char* text, size_t units);
    static char16_t UnitAt(const signed char* text, size_t index);
    // Reads the list's numbers into records.
    static void ParseRecords(const uint32_t* numbers, size_t count);
    // One record from numbers[at]; returns where the next one starts, or count
    // when an allocation failed.
    static size_t ParseRecord(const uint32_t* numbers, size_t count, size_t at);
};
