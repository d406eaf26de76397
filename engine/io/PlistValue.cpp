/*
 * Turns parsed XML into a tree of values and reads numbers and geometry back out of their texts.
 * Both readers parse into a local document and hand it to buildRoot, which checks the outer shape
 * and starts a recursion that passes its depth down and a reason for failure up. Scalars keep
 * their text unchecked, so a malformed number shows only when a conversion asks for it. The
 * conversions move a cursor through that text and set their result only once all of it has
 * matched.
 */
#include "engine/io/PlistValue.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

// Turns the elements of a plist document into values.
class PlistBuilder {
public:
    // False with the reason in `why` (a static text).
    static bool build(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth, const char*& why);

private:
    static bool buildDict(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth, const char*& why);
    static bool buildArray(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth,
                           const char*& why);
    static void takeText(const tinyxml2::XMLElement& element, PlistValue& out, PlistValue::Kind kind);
};

namespace {

void skipBlanks(const char*& p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
}

// The cursor moves past blanks even when the character does not match, so callers give up at the
// first false instead of trying something else from p.
bool expectChar(const char*& p, char wanted) {
    skipBlanks(p);
    if (*p != wanted) return false;
    ++p;
    return true;
}

// A finite decimal number (strtof alone would also take "inf", "nan" and hex).
bool readNumber(const char*& p, float& out) {
    skipBlanks(p);
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    // After the sign there must be a digit or a point, which stops "inf" and "nan" before strtof
    // sees them.
    if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '.') return false;
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    // A lone "." converts nothing and leaves end at start; "1e99" overflows to infinity. Both are
    // refused.
    if (end == start || !std::isfinite(value)) return false;
    // strtof reads "0x10" as 16, so an x inside the part it consumed refuses the number.
    for (const char* q = start; q < end; ++q)
        if (*q == 'x' || *q == 'X') return false;
    p = end;
    out = value;
    return true;
}

// "{a,b}" at p.
bool readPair(const char*& p, float& a, float& b) {
    // The chain stops at the first mismatch, when a may already be set; callers therefore pass
    // locals and copy them out on success.
    return expectChar(p, '{') && readNumber(p, a) && expectChar(p, ',') && readNumber(p, b) && expectChar(p, '}');
}

bool atEnd(const char* p) {
    skipBlanks(p);
    return *p == '\0';
}

}  // namespace

bool PlistBuilder::build(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth, const char*& why) {
    // The root dictionary has depth 0, so a value at depth 32 is still accepted and one at 33 is
    // refused. This bounds the recursion, and with it the stack a hostile document can use.
    if (depth > PlistValue::kMaxDepth) {
        why = "nested too deep";
        return false;
    }
    const char* name = element.Name();
    if (std::strcmp(name, "dict") == 0) return buildDict(element, out, depth, why);
    if (std::strcmp(name, "array") == 0) return buildArray(element, out, depth, why);
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        takeText(element, out, PlistValue::Kind::String);
    } else if (std::strcmp(name, "integer") == 0) {
        takeText(element, out, PlistValue::Kind::Integer);
    } else if (std::strcmp(name, "real") == 0) {
        takeText(element, out, PlistValue::Kind::Real);
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.m_eKind = PlistValue::Kind::Boolean;
        // The element name serves as the text, which toBool compares with "true".
        out.m_szText = name;
    } else {
        why = "unknown element";
        return false;
    }
    return true;
}

void PlistBuilder::takeText(const tinyxml2::XMLElement& element, PlistValue& out, PlistValue::Kind kind) {
    out.m_eKind = kind;
    // GetText gives NULL for an empty element such as <string/>, and a std::string must not be
    // assigned NULL.
    const char* text = element.GetText();
    out.m_szText = text ? text : "";
}

bool PlistBuilder::buildDict(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth,
                             const char*& why) {
    out.m_eKind = PlistValue::Kind::Dict;
    // Siblings are taken in pairs: the body ends by setting key to the value, and the loop's own
    // step then reaches the next key. A key left over at the end has no value and fails the
    // dictionary.
    for (const tinyxml2::XMLElement* key = element.FirstChildElement(); key; key = key->NextSiblingElement()) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (std::strcmp(key->Name(), "key") != 0 || !value) {
            why = "a dictionary entry is not a key and a value";
            return false;
        }
        const char* text = key->GetText();
        out.m_aKeys.emplace_back(text ? text : "");
        // Key and value are appended together, so one index fits both vectors. The recursion grows
        // only the new child's own vectors, which keeps the reference to back() valid.
        out.m_aValues.emplace_back();
        if (!build(*value, out.m_aValues.back(), depth + 1, why)) return false;
        key = value;
    }
    return true;
}

bool PlistBuilder::buildArray(const tinyxml2::XMLElement& element, PlistValue& out, unsigned depth,
                              const char*& why) {
    out.m_eKind = PlistValue::Kind::Array;
    for (const tinyxml2::XMLElement* item = element.FirstChildElement(); item; item = item->NextSiblingElement()) {
        out.m_aValues.emplace_back();
        if (!build(*item, out.m_aValues.back(), depth + 1, why)) return false;
    }
    return true;
}

namespace {

// The root dictionary of a parsed document into `out`; logs and clears on failure.
bool buildRoot(const tinyxml2::XMLDocument& doc, tinyxml2::XMLError error, PlistValue& out, const char* name) {
    out = PlistValue();
    if (error != tinyxml2::XML_SUCCESS) {
        log("Plist(%s) is not readable XML: %s", name, tinyxml2::XMLDocument::ErrorIDToName(error));
        return false;
    }
    const tinyxml2::XMLElement* plist = doc.RootElement();
    const tinyxml2::XMLElement* root = plist ? plist->FirstChildElement() : nullptr;
    // This reason stands unless the shape is right and build, called last in the condition, fails
    // and puts its own in its place.
    const char* why = "its root is not <plist><dict>";
    if (plist && std::strcmp(plist->Name(), "plist") == 0 && root && std::strcmp(root->Name(), "dict") == 0 &&
        PlistBuilder::build(*root, out, 0, why))
        return true;
    log("Plist(%s) refused: %s", name, why);
    // A build that fails midway leaves the entries read so far, so the partial tree is dropped.
    out = PlistValue();
    return false;
}

}  // namespace

bool PlistValue::readFile(PlistValue& out, const char* path, unsigned char threadMode) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError error = loadXmlFile(doc, path, threadMode);
    return buildRoot(doc, error, out, path ? path : "(null)");
}

bool PlistValue::readData(PlistValue& out, unsigned char* data, size_t size, const char* nameForLog) {
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLError error =
        data && size ? parseXmlData(doc, data, size) : tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
    return buildRoot(doc, error, out, nameForLog ? nameForLog : "(data)");
}

const PlistValue* PlistValue::find(const char* key) const {
    if (m_eKind != Kind::Dict || !key) return nullptr;
    // Searching from the back makes the last of repeated keys win: with keys a, b, a, looking up
    // "a" gives index 2. The test runs before the decrement, so the unsigned index stops after 0
    // and an empty dictionary is never indexed.
    for (size_t i = m_aKeys.size(); i-- > 0;)
        if (m_aKeys[i] == key) return &m_aValues[i];
    return nullptr;
}

const PlistValue* PlistValue::findDict(const char* key) const {
    const PlistValue* value = find(key);
    return value && value->isDict() ? value : nullptr;
}

bool PlistValue::toFloat(float& out) const {
    if (m_eKind != Kind::Integer && m_eKind != Kind::Real && m_eKind != Kind::String) return false;
    const char* p = m_szText.c_str();
    float value = 0.0f;
    // The number must fill the text apart from blanks: " 12 " gives 12, while "12px" stops at the
    // p and fails.
    if (!readNumber(p, value) || !atEnd(p)) return false;
    out = value;
    return true;
}

bool PlistValue::toBool(bool& out) const {
    if (m_eKind == Kind::Boolean) {
        out = m_szText == "true";
        return true;
    }
    float value = 0.0f;
    if (m_eKind != Kind::Integer || !toFloat(value) || (value != 0.0f && value != 1.0f)) return false;
    out = value != 0.0f;
    return true;
}

bool PlistValue::toPoint(Vec2& out) const {
    // A point has the same "{a,b}" form as a size, so width becomes x and height becomes y.
    Size size;
    if (!toSize(size)) return false;
    out = Vec2(size.width, size.height);
    return true;
}

bool PlistValue::toSize(Size& out) const {
    if (m_eKind != Kind::String) return false;
    const char* p = m_szText.c_str();
    float a = 0.0f, b = 0.0f;
    if (!readPair(p, a, b) || !atEnd(p)) return false;
    out = Size(a, b);
    return true;
}

bool PlistValue::toRect(Rect& out) const {
    if (m_eKind != Kind::String) return false;
    const char* p = m_szText.c_str();
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    // For "{{1,2},{3,4}}" the outer brace is taken first, then 1,2 as the origin, the comma
    // between the pairs, 3,4 as the extent and the closing brace.
    if (!expectChar(p, '{') || !readPair(p, x, y) || !expectChar(p, ',') || !readPair(p, w, h) ||
        !expectChar(p, '}') || !atEnd(p))
        return false;
    out = Rect(x, y, w, h);
    return true;
}

}  // namespace eng
