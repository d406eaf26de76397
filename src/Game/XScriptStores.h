#pragma once
// The four stores the scripts fill from server messages and query later: guild
// flags, shop flags, dungeon state bytes and dungeon chapter words. Zero at
// load; GL thread only. Flag or bit p of a byte run is the mask 128 >> (p mod 8)
// in byte p / 8, so the first flag is the highest bit of the first byte.
#include <cstdint>

extern uint8_t g_abyGuild[16];  // 128 guild flags
extern uint8_t g_byGuildMax;    // guild flags in use

class XScriptStores {
public:
    XScriptStores() = delete;

    static const uint8_t s_abyMask[8];  // 128, 64, ... 1

    static uint8_t m_abyShop[64];           // the flag functions reach the first 8 bytes
    static uint8_t m_abyIZState[512];       // one byte per dungeon index
    static uint16_t m_awIZChapterState[16]; // chapter words, position b in byte b / 8

    // Flag `pos` of a byte run: the masked byte (0 when clear), set, clear.
    static uint8_t FlagValue(const uint8_t* bytes, unsigned pos) { return bytes[pos / 8] & s_abyMask[pos % 8]; }
    static void MarkFlag(uint8_t* bytes, unsigned pos) { bytes[pos / 8] |= s_abyMask[pos % 8]; }
    static void ClearFlag(uint8_t* bytes, unsigned pos) { bytes[pos / 8] &= uint8_t(~s_abyMask[pos % 8]); }

    // Position `pos` (0 to 15) of chapter word `ch` (0 to 15), which is stored
    // little-endian: bit 7 - pos of the word below 8, bit 23 - pos from 8 on.
    static uint8_t ChapterValue(unsigned ch, unsigned pos);
    static void MarkChapter(unsigned ch, unsigned pos);

    // Zeroes every store and g_byGuildMax, as at load.
    static void Reset();
};
