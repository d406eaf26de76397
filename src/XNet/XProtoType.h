#pragma once
// The built-in item types of the protocol description: their names, whose
// index is the type code, and the matching of an item's type text to a code.
#include <cstdint>

enum : uint8_t {
    PT_USERDEF = 0,
    PT_STRING,
    PT_CHAR,
    PT_BYTE,
    PT_SHORT,
    PT_WORD,
    PT_INT,
    PT_LONG,
    PT_DWORD,
    PT_WSTRING,
    PT_COUNT,
    PT_UNPARSED = 255
};

extern const char* const szProtoType[PT_COUNT];

// The first type whose name starts with `name`, ASCII case folded ("w" is
// WORD, "Str" STRING); 0 for no match, an empty or a null text.
uint8_t XPGetType(const char* name);

// Copies src into dst (which holds strlen(src) + 1 bytes) with ASCII letters
// in lower case, and sets len to its length; null when either is null.
char* XStrToLower(const char* src, char* dst, uint16_t& len);
