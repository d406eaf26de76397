/*
 * Holds the bytes the scripts fill and query; chapter words reach a position through a byte shift
 * and the shared mask table, and no function here checks a range.
 */
#include "Game/XScriptStores.h"

#include <cstring>

uint8_t g_abyGuild[16] = {};
uint8_t g_byGuildMax = 0;

const uint8_t XScriptStores::s_abyMask[8] = {128, 64, 32, 16, 8, 4, 2, 1};
uint8_t XScriptStores::m_abyShop[64] = {};
uint8_t XScriptStores::m_abyIZState[512] = {};
uint16_t XScriptStores::m_awIZChapterState[16] = {};

namespace {

// The shift of the byte of the word that holds position `pos`.
unsigned ByteShift(unsigned pos) { return 8 * (pos / 8); }

}  // namespace

// Position 10 shifts by 8 and masks with 32, so it reads bit 13 and returns 32, not 1, when set.
uint8_t XScriptStores::ChapterValue(unsigned ch, unsigned pos) {
    return uint8_t(m_awIZChapterState[ch] >> ByteShift(pos)) & s_abyMask[pos % 8];
}

void XScriptStores::MarkChapter(unsigned ch, unsigned pos) {
    m_awIZChapterState[ch] = uint16_t(m_awIZChapterState[ch] | (s_abyMask[pos % 8] << ByteShift(pos)));
}

void XScriptStores::Reset() {
    std::memset(g_abyGuild, 0, sizeof(g_abyGuild));
    g_byGuildMax = 0;
    std::memset(m_abyShop, 0, sizeof(m_abyShop));
    std::memset(m_abyIZState, 0, sizeof(m_abyIZState));
    std::memset(m_awIZChapterState, 0, sizeof(m_awIZChapterState));
}
