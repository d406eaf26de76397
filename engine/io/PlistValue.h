#pragma once
// The engine's dictionary reader: XML property lists ("<plist><dict>...") read
// into a tree of values. Reading keeps no shared state (a document of its own,
// the file utility's worker read for worker threads), so it may run on any
// thread; the tree it gives is plain data owned by the caller.
//
// A value is a string (also <date> and <data>, kept as their text), an integer,
// a real, a boolean, an array or a dictionary (keys in file order; of a
// repeated key find() gives the last). The geometry conversions read
// the common text forms of sheets: "{x,y}", "{w,h}" and "{{x,y},{w,h}}", with
// blanks allowed around the numbers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/io/XmlLoader.h"

namespace eng {

class PlistValue {
public:
    enum class Kind : uint8_t { None, String, Integer, Real, Boolean, Array, Dict };

    // Deeper nesting is refused as malformed (sheets are three levels deep).
    static constexpr unsigned kMaxDepth = 32;

    // Reads the property list in `path` through the XML loader (threadMode as
    // loadXmlFile takes it). False, with a log line naming the file, when the
    // file cannot be read, is not XML, or is not a plist whose root is a
    // dictionary; `out` is then None.
    static bool readFile(PlistValue& out, const char* path, unsigned char threadMode = kXmlGLThread);
    // The same from `size` bytes of file data (de-scrambled in place first).
    static bool readData(PlistValue& out, unsigned char* data, size_t size, const char* nameForLog);

    Kind kind() const { return m_eKind; }
    bool isDict() const { return m_eKind == Kind::Dict; }
    bool isArray() const { return m_eKind == Kind::Array; }
    // The text of a string, integer or real as written; empty for the others.
    const std::string& text() const { return m_szText; }

    // Entries of a dictionary or an array (0 for other kinds).
    size_t size() const { return m_aValues.size(); }
    const PlistValue& valueAt(size_t index) const { return m_aValues[index]; }
    // The key of a dictionary entry.
    const std::string& keyAt(size_t index) const { return m_aKeys[index]; }
    // The dictionary's value under the key (the last one when repeated); NULL
    // when absent or when this is no dictionary.
    const PlistValue* find(const char* key) const;
    // find() when that is a dictionary, else NULL.
    const PlistValue* findDict(const char* key) const;

    // Conversions; false (out untouched) when the kind or the text does not fit.
    // A finite number: an integer, a real, or a string holding one.
    bool toFloat(float& out) const;
    // A boolean, or an integer 0 or 1.
    bool toBool(bool& out) const;
    // Strings of the text forms above, finite numbers only.
    bool toPoint(Vec2& out) const;
    bool toSize(Size& out) const;
    bool toRect(Rect& out) const;

private:
    friend class PlistBuilder;

    Kind m_eKind = Kind::None;
    std::string m_szText;
    std::vector<std::string> m_aKeys;    // dictionaries
    std::vector<PlistValue> m_aValues;  // dictionaries and arrays
};

}  // namespace eng
