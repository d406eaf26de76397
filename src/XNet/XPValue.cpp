/*
 * Moves one named field between a Lua table and message bytes, in either direction. The public
 * calls expect the record's table on top of the stack and restore the top afterwards, so the inner
 * methods may return early with values still pushed. Numbers and text lengths are big-endian,
 * unlike the message header. Texts go by a byte count, while everything else goes through the
 * array path, where a fixed count of 1 is a plain value. Each number handled is kept in m_dwValue,
 * from which a later item can take its element count.
 */
#include "XNet/XPValue.h"

#include <cstdint>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XNet/XPParse.h"
#include "XNet/XProtoType.h"
#include "XRender/XDirector.h"

namespace {

constexpr uint16_t kStrCapacity = 1024;
// The encoder's text buffers: no allocation per message.
char s_szStrBuf[kStrCapacity];
// Shared by all items, which works because each text is copied to the output before the next item
// starts.
uint16_t s_awWideBuf[kStrCapacity / 2];

// The highest byte goes first: 0x1234 in width 2 becomes 0x12, 0x34.
void WriteBigEndian(char* out, uint32_t value, uint8_t width) {
    for (uint8_t i = 0; i < width; ++i) out[i] = char(value >> (8 * (width - 1 - i)));
}

uint32_t ReadBigEndian(const char* data, uint8_t width) {
    uint32_t value = 0;
    for (uint8_t i = 0; i < width; ++i) value = (value << 8) | uint8_t(data[i]);
    return value;
}

// Width 2 gives 0xFFFF. Width 4 is a case of its own because shifting a 32-bit value by 32 is
// undefined.
uint32_t WidthMask(uint8_t width) { return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

}  // namespace

XPValue::XPValue() : m_byType(PT_UNPARSED) { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XPValue::~XPValue() { XMemLog::m_dwNew -= uint32_t(sizeof(*this)); }

// Goes through a 64-bit integer so that signed and unsigned values both keep their low bits: -1
// and 4294967295 each give 0xFFFFFFFF. Fractions are cut towards zero, and a value that is no
// number gives 0. NaN and numbers outside the 64-bit range are caught first, because casting them
// is undefined; too large gives 0xFFFFFFFF and too small gives 0.
uint32_t XPValue::LowBits(lua_State* L, int index) {
    try {
        const lua_Number number = lua_tonumber(L, index);
        const lua_Number kLimit = 9223372036854775808.0;  // 2^63
        if (!(number == number)) return 0;
        if (number >= kLimit) return uint32_t(uint64_t(INT64_MAX));
        if (number < -kLimit) return uint32_t(uint64_t(INT64_MIN));
        return uint32_t(uint64_t(int64_t(number)));
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// 0 marks a type that is not a plain number; the element methods handle records before asking and
// report the rest as a type error.
uint8_t XPValue::Width() const {
    switch (m_byType) {
        case PT_CHAR:
        case PT_BYTE: return 1;
        case PT_SHORT:
        case PT_WORD: return 2;
        case PT_INT:
        case PT_LONG:
        case PT_DWORD: return 4;
        default: return 0;
    }
}

// A referred count is the referred item's last value read as its own type;
// a negative one (-1 among them) is none.
bool XPValue::ElementCount(uint32_t& count) const {
    try {
        if (!m_pRefer) {
            count = m_wCount;
            return true;
        }
        // When writing, this is the value just sent from the count's own field, not the length of
        // the array's table. 0xFFFF is -1 for a SHORT and is refused, but 65535 for a WORD, which
        // is then held against kMaxElements.
        const uint32_t last = m_pRefer->m_dwValue;
        int64_t value = -1;
        switch (m_pRefer->m_byType) {
            case PT_CHAR:
            case PT_BYTE: value = uint8_t(last); break;
            case PT_SHORT: value = int16_t(uint16_t(last)); break;
            case PT_WORD: value = uint16_t(last); break;
            case PT_INT:
            case PT_LONG:
            case PT_DWORD: value = int32_t(last); break;
            default: break;
        }
        if (value < 0 || value > int64_t(kMaxElements)) return false;
        count = uint32_t(value);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Returns 1 to go on, 0 for an empty array and -1 for a logged failure. An empty array takes no
// bytes, and on reading its field is not set at all, so the handler sees nil. A non-empty array
// with no bytes left fails here, since the callers' loops would not start.
int XPValue::StartArray(uint32_t& count, uint16_t size, bool bWrite) const {
    try {
        if (!ElementCount(count)) {
            XDirector::DebugLog("<-- ERROR -->[XPValue::%s] %s %s array num error!", bWrite ? "WriteToBuf" : "ReadFromBuf",
                                bWrite ? "Write" : "Read", m_szName);
            return -1;
        }
        if (count == 0) return 0;
        if (size > 0) return 1;
        LogOverrun(bWrite, 0, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

void XPValue::LogOverrun(bool bWrite, int done, uint16_t size) const {
    try {
        XDirector::DebugLog("<-- ERROR -->[XPValue::%s] %s %s data read %d is more than len %d!",
                            bWrite ? "WriteToBuf" : "ReadFromBuf", bWrite ? "Write" : "Read", m_szName, done, int(size));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XPValue::PushName(lua_State* L) const {
    try {
        lua_pushlstring(L, m_szName ? m_szName : "", m_wNameLen);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Raw: a metamethod's Lua error would cross the C++ frames.
void XPValue::PushField(lua_State* L) const {
    // The name is pushed above the record's table, which is why the table is at -2; the value then
    // replaces the name.
    try {
        PushName(L);
        lua_rawget(L, -2);
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XPValue::WriteToBuf(lua_State* L, char* out, uint16_t room) {
    try {
        const int top = lua_gettop(L);
        const int written = WriteItem(L, out, room);
        lua_settop(L, top);
        return written;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteItem(lua_State* L, char* out, uint16_t room) {
    try {
        if (m_byType == PT_STRING) return WriteString(L, out, room);
        if (m_byType == PT_WSTRING) return WriteWide(L, out, room);
        return WriteArray(L, out, room);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteString(lua_State* L, char* out, uint16_t room) {
    try {
        PushField(L);
        size_t size = 0;
        // lua_isstring also accepts numbers, which are converted on the stack and not in the
        // table. A missing field becomes an empty text, sent as a length of 0.
        const char* text = lua_isstring(L, -1) ? lua_tolstring(L, -1, &size) : "";
        // The text ends at its first zero byte or at 1024 bytes, whichever comes first, so it fits
        // the static buffer.
        const uint16_t n = uint16_t(strnlen(text, size < kStrCapacity ? size : kStrCapacity));
        std::memcpy(s_szStrBuf, text, n);
        return WriteCounted(s_szStrBuf, n, out, room);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteWide(lua_State* L, char* out, uint16_t room) {
    try {
        ReadTableFromKeyStrW(L, m_szName, s_awWideBuf, int(sizeof s_awWideBuf));
        uint16_t units = 0;
        // The loop relies on the closing zero that ReadTableFromKeyStrW writes. At most 511 units
        // come before it, so 1022 bytes are used. Each unit goes out low byte first, although the
        // length in front is big-endian.
        while (s_awWideBuf[units]) {
            s_szStrBuf[2 * units] = char(s_awWideBuf[units] & 0xFF);
            s_szStrBuf[2 * units + 1] = char(s_awWideBuf[units] >> 8);
            ++units;
        }
        return WriteCounted(s_szStrBuf, uint16_t(2 * units), out, room);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteCounted(const char* bytes, uint16_t n, char* out, uint16_t room) {
    try {
        // The length counts bytes, not wide units, and leaves out its own two: 5 bytes of text
        // need a room of 7.
        if (2u + n > room) {
            XDirector::DebugLog("<-- ERROR -->[XPValue::WriteToBuf] Write %s string len error!", m_szName);
            return -1;
        }
        WriteBigEndian(out, n, 2);
        std::memcpy(out + 2, bytes, n);
        return 2 + n;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteArray(lua_State* L, char* out, uint16_t room) {
    try {
        uint32_t count = 0;
        const int start = StartArray(count, room, true);
        if (start <= 0) return start;
        // A referred count gives a table even when it is 1, so the field's shape in Lua does not
        // change with the value.
        const bool bTable = m_pRefer || count > 1;
        PushField(L);
        if (bTable && !lua_istable(L, -1)) {
            XDirector::DebugLog("<-- ERROR -->[XPValue::WriteToBuf] Write %s is not a table!", m_szName);
            return -1;
        }
        int written = 0;
        // Elements are taken from index 0, not from Lua's usual 1. The count is tested before the
        // room, so an exact fit succeeds: three WORDs in 6 bytes return 6, while in 4 bytes the
        // loop ends after two and the overrun is logged.
        for (uint32_t i = 0; written < room;) {
            if (bTable) lua_rawgeti(L, -1, int(i));
            const int size = WriteElement(L, out + written, uint16_t(room - written));
            if (bTable) lua_pop(L, 1);
            if (size < 0) return size;
            written += size;
            if (++i == count) return written;
        }
        LogOverrun(true, written, room);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::WriteElement(lua_State* L, char* out, uint16_t room) {
    try {
        if (m_byType == PT_USERDEF) {
            if (!m_pUserDef) {
                XDirector::DebugLog("<-- ERROR -->[XPValue::WriteToBuf] Write %s user define is not exist!", m_szName);
                return -1;
            }
            const int written = m_pUserDef->WriteToBuf(L, out, room);
            if (written >= 0) return written;
        } else if (const uint8_t width = Width()) {
            // Kept for arrays that refer to this item, and cut to the width so that it equals what
            // is sent: -1 in a WORD is 0xFFFF. A nil element goes out as 0.
            m_dwValue = LowBits(L, -1) & WidthMask(width);
            if (width <= room) {
                WriteBigEndian(out, m_dwValue, width);
                return width;
            }
        }
        XDirector::DebugLog("<-- ERROR -->[XPValue::WriteToBuf] Write %s type %d error!", m_szName, int(m_byType));
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::ReadFromBuf(lua_State* L, char* data, uint16_t len) {
    try {
        // Also drops the name, table or partial record that a failed read leaves behind.
        const int top = lua_gettop(L);
        const int read = ReadItem(L, data, len);
        lua_settop(L, top);
        return read;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::ReadItem(lua_State* L, char* data, uint16_t len) {
    try {
        if (m_byType == PT_STRING) return ReadString(L, data, len, false);
        if (m_byType == PT_WSTRING) return ReadString(L, data, len, true);
        return ReadArray(L, data, len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// A text stops at its first zero byte; a wide text keeps its bytes and
// gains two zero bytes.
int XPValue::ReadString(lua_State* L, char* data, uint16_t len, bool bWide) {
    try {
        // The length is not read from fewer than 2 bytes. The sum below is wider than 16 bits, so
        // a length of 65535 gives 65537 and is refused instead of wrapping.
        const uint16_t n = len < 2 ? 0 : uint16_t(ReadBigEndian(data, 2));
        if (len < 2 || 2u + n > len) {
            XDirector::DebugLog(bWide ? "<-- ERROR -->[XPValue::ReadFromBuf] Read %s wstring len error!"
                                      : "<-- ERROR -->[XPValue::ReadFromBuf] Read %s string len error!",
                                m_szName);
            return -1;
        }
        PushName(L);
        if (bWide) {
            luaL_Buffer buffer;
            luaL_buffinit(L, &buffer);
            luaL_addlstring(&buffer, data + 2, n);
            // The size is passed because the literal consists of zero bytes, at which a plain
            // string call would stop.
            luaL_addlstring(&buffer, "\0\0", 2);
            luaL_pushresult(&buffer);
        } else {
            lua_pushlstring(L, data + 2, strnlen(data + 2, n));
        }
        lua_rawset(L, -3);
        // Counts the full announced length even when the text was cut at a zero byte, so the next
        // item starts at the right place.
        return 2 + n;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

int XPValue::ReadArray(lua_State* L, char* data, uint16_t len) {
    try {
        uint32_t count = 0;
        const int start = StartArray(count, len, false);
        if (start <= 0) return start;
        const bool bTable = m_pRefer || count > 1;
        PushName(L);
        // Only a size hint, capped at 64 so that a large count in a short message does not reserve
        // memory up front; the table grows as elements arrive.
        if (bTable) lua_createtable(L, int(count < 64 ? count : 64), 0);
        int read = 0;
        for (uint32_t i = 0; read < len;) {
            const int size = ReadElement(L, data + read, uint16_t(len - read));
            if (size < 0) return size;
            read += size;
            // Stored from index 0, matching WriteArray. This pops the element, so the array's
            // table is on top again for the next one.
            if (bTable) lua_rawseti(L, -2, int(i));
            if (++i == count) {
                // The stack holds the record's table, the name and the value or array, hence -3.
                // The field is set once the last element has been read, so a failed array leaves
                // none.
                lua_rawset(L, -3);
                return read;
            }
        }
        LogOverrun(false, read, len);
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// DWORD comes out signed like INT; CHAR unsigned like BYTE.
int XPValue::ReadElement(lua_State* L, char* data, uint16_t len) {
    try {
        if (m_byType == PT_USERDEF) {
            if (!m_pUserDef) {
                XDirector::DebugLog("<-- ERROR -->[XPValue::ReadFromBuf] Read %s user define is not exist!", m_szName);
                return -1;
            }
            const int read = m_pUserDef->ReadFromBuf(L, data, len);
            if (read >= 0) return read;
        } else if (const uint8_t width = Width()) {
            if (width <= len) {
                // The raw bits are kept for ElementCount, which applies the type's sign itself.
                m_dwValue = ReadBigEndian(data, width);
                const bool bSigned = m_byType != PT_CHAR && m_byType != PT_BYTE && m_byType != PT_WORD;
                lua_Number value = lua_Number(m_dwValue);
                // The bytes FF FE give -2 as a SHORT but 65534 as a WORD; four FF bytes give -1,
                // for a DWORD too.
                if (bSigned && width == 2) value = int16_t(uint16_t(m_dwValue));
                if (bSigned && width == 4) value = int32_t(m_dwValue);
                lua_pushnumber(L, value);
                return width;
            }
        }
        XDirector::DebugLog("<-- ERROR -->[XPValue::ReadFromBuf] Read %s type %d error!", m_szName, int(m_byType));
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

// `capacity` is in bytes, and the table has to be on top of the stack. When the arguments are
// refused, `out` is left untouched.
void ReadTableFromKeyStrW(lua_State* L, const char* key, uint16_t* out, int capacity) {
    try {
        if (!L || !out || capacity < 2) return;
        lua_pushstring(L, key ? key : "");
        lua_rawget(L, -2);
        size_t size = 0;
        // Unlike WriteString, this takes real strings only; a number or a missing field becomes an
        // empty text.
        const char* bytes = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &size) : "";
        // Two bytes are held back for the closing zero: a capacity of 1024 allows 1022 bytes, or
        // 511 units. An odd last byte is dropped, so 5 bytes give 2 units.
        if (size > size_t(capacity - 2)) size = size_t(capacity - 2);
        const size_t units = size / 2;
        bool bEnded = false;
        for (size_t i = 0; i < units; ++i) {
            const uint16_t unit = uint16_t(uint8_t(bytes[2 * i]) | (uint8_t(bytes[2 * i + 1]) << 8));
            // After the first zero unit the rest is cleared, so text behind an embedded zero does
            // not reach the output.
            out[i] = bEnded ? 0 : unit;
            bEnded = bEnded || unit == 0;
        }
        out[units] = 0;
        lua_pop(L, 1);
    } catch (...) {
        X_LOG_CATCH();
    }
}
