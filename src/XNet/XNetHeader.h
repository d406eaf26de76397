#pragma once
// The 8-byte header in front of every game-server message, both ways: the
// check word, the body length, 0 and the message id, each 16-bit
// little-endian. The check word's constant and mask are what the game server
// expects; the test peer shares this header and nothing else.
#include <cstdint>

class XNetHeader {
public:
    XNetHeader() = delete;

    static constexpr uint16_t kSize = 8;
    static constexpr uint16_t kCheckXor = 0x6B3D;
    static constexpr uint16_t kCheckMask = 0x7FFF;
    static constexpr uint16_t kMaxID = 4095;

    static uint16_t CheckWord(uint16_t bodyLen) { return uint16_t((bodyLen ^ kCheckXor) & kCheckMask); }
    static uint16_t ReadWord(const char* at) {
        return uint16_t(uint8_t(at[0]) | (uint16_t(uint8_t(at[1])) << 8));
    }
    static void WriteWord(char* at, uint16_t value) {
        at[0] = char(value & 0xFF);
        at[1] = char(value >> 8);
    }
    static uint16_t CheckOf(const char* header) { return ReadWord(header); }
    static uint16_t BodyLenOf(const char* header) { return ReadWord(header + 2); }
    static uint16_t IDOf(const char* header) { return ReadWord(header + 6); }
    // Writes the header of a body of `bodyLen` bytes for message `id` at `out`.
    static void Write(char* out, uint16_t bodyLen, uint16_t id) {
        WriteWord(out, CheckWord(bodyLen));
        WriteWord(out + 2, bodyLen);
        WriteWord(out + 4, 0);
        WriteWord(out + 6, id);
    }
};
