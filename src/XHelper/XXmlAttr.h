#pragma once
// Integer attributes of the data files' XML (animations, effects): absent or
// non-integer values leave the field alone, and a value keeps the low bits
// that fit its field, as the files were always read.
#include <tinyxml2.h>

#include <cstdint>

class XXmlAttr {
public:
    XXmlAttr() = delete;

    // The attribute as an integer; false when absent or not an integer.
    static bool Int(const tinyxml2::XMLElement& element, const char* name, int64_t& value) {
        return element.QueryInt64Attribute(name, &value) == tinyxml2::XML_SUCCESS;
    }

    // The attribute cut to the width of `field`; false when not read.
    template <typename T>
    static bool ReadInto(const tinyxml2::XMLElement& element, const char* name, T& field) {
        int64_t value = 0;
        if (!Int(element, name, value)) return false;
        field = T(uint64_t(value));
        return true;
    }
};
