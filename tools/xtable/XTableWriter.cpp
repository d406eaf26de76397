#include "XTableWriter.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/io/XencScramble.h"

namespace xtable {

namespace {

// The source's lines ended by CR LF: an LF (with a CR before it) ends a line,
// and a last line without one gets its CR LF too.
std::string withCrLf(std::string_view source) {
    std::string text;
    text.reserve(source.size() + source.size() / 16 + 2);
    while (!source.empty()) {
        size_t lf = source.find('\n');
        std::string_view line = source.substr(0, lf);
        if (!line.empty() && line.back() == '\r' && lf != std::string_view::npos) line.remove_suffix(1);
        text.append(line).append("\r\n");
        source.remove_prefix(lf == std::string_view::npos ? source.size() : lf + 1);
    }
    return text;
}

// The 1-based number of the source line that holds byte `at`.
std::string lineAt(std::string_view text, size_t at) {
    return std::to_string(size_t(std::count(text.begin(), text.begin() + long(at), '\n')) + 1);
}

// Whether the table can hold the source as it is: a zero unit ends the loader's
// data rows there, and a plain table that starts with the marker is read as a
// scrambled one. False with the reason.
bool carried(std::string_view source, const WriteOptions& options, std::string& error) {
    const size_t zero = source.find('\0');
    if (zero != std::string_view::npos) {
        error = "line " + lineAt(source, zero) + ": a zero byte, where the table would end";
        return false;
    }
    const std::string_view marker(reinterpret_cast<const char*>(eng::kXencMarker), eng::kXencMarkerSize);
    if (!options.m_bWide && !options.m_bScramble && source.substr(0, marker.size()) == marker) {
        error = "line 1: starts with the marker XENC, so the table would read as scrambled";
        return false;
    }
    return true;
}

// The text converted from UTF-8 to `encoding`; false with the reason.
bool convert(const std::string& text, const char* encoding, std::string& out, std::string& error) {
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == iconv_t(-1)) {
        error = std::string("iconv cannot convert to ") + encoding;
        return false;
    }
    std::string input = text;
    char* in = input.data();
    size_t inLeft = input.size();
    out.assign(input.size() * 2 + 4, '\0');
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1)) {
        error = "line " + lineAt(input, size_t(in - input.data())) + ": not UTF-8, cut short, or no " + encoding +
                " character for it";
        return false;
    }
    out.resize(out.size() - outLeft);
    return true;
}

}  // namespace

bool writeTable(std::string_view source, const WriteOptions& options, std::string& table, std::string& error) {
    std::string body;
    if (!carried(source, options, error)) return false;
    if (!convert(withCrLf(source), options.m_bWide ? "UTF-16LE" : "CP936", body, error)) return false;
    if (options.m_bWide) body.insert(0, "\xFF\xFE", 2);
    table.clear();
    if (options.m_bScramble) {
        table.assign(reinterpret_cast<const char*>(eng::kXencMarker), eng::kXencMarkerSize);
        // The scheme is its own inverse.
        eng::xencDescramble(reinterpret_cast<unsigned char*>(body.data()), body.size());
    }
    table += body;
    return true;
}

}  // namespace xtable
