/*
 * Parses a text description into frames of index and alpha planes and serialises them, with each
 * present plane packed as variable-width LZW codes. parseDescription feeds one line at a time to
 * command, which fills the File; writeFile then lays out header, offset table and frame records,
 * patching the offsets in once they are known. compress picks the codes, Emitter decides their
 * width and CodeWriter packs the bits. A fault changes a few chosen fields or lengths on the way,
 * and the rest is written as usual.
 */
#include "XA8Writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "XLittleEndian.h"

namespace xa8 {
namespace {

using xtool::put16;
using xtool::put32;

// Codes 0 to 255 stand for single bytes, so strings get the codes from 258 up to 4095, the largest
// that 12 bits hold.
constexpr uint16_t kClear = 256, kEnd = 257, kFirst = 258, kCodes = 4096;

// Bits out, least significant first.
class CodeWriter {
public:
    // The code must fit its width: it is not masked, and extra bits would run into the next one.
    // At most 7 bits stay behind between calls. Codes 256 and 257 at 9 bits give the bytes 00 03,
    // with 2 bits left over that finish writes as 02.
    void put(uint16_t code, unsigned width) {
        m_acc |= uint64_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    std::string finish() {
        if (m_bits) m_out.push_back(char(m_acc & 0xFF));
        m_acc = 0;
        m_bits = 0;
        return std::move(m_out);
    }

private:
    std::string m_out;
    uint64_t m_acc = 0;
    unsigned m_bits = 0;
};

// The decoder's view of the stream: its next free code and so the width the
// next code is read with. The decoder defines each entry one code later than
// the encoder, so the width follows its count, not the encoder's.
class Emitter {
public:
    void emit(uint16_t code) {
        m_writer.put(code, m_width);
        if (code == kClear) {
            m_width = 9;
            m_next = kFirst;
            m_prev = false;
            return;
        }
        // The first code after a clear has nothing before it to extend, so it defines no entry.
        // After 255 codes m_next is 512, and the next code takes 10 bits.
        if (m_prev && m_next < kCodes) ++m_next;
        m_prev = true;
        // At 12 bits the width stays put, even when m_next reaches 4096.
        if (m_next >= (1u << m_width) && m_width < 12) ++m_width;
    }
    std::string finish() { return m_writer.finish(); }

private:
    CodeWriter m_writer;
    unsigned m_width = 9;
    unsigned m_next = kFirst;
    bool m_prev = false;
};

// Overwrites four bytes that are already in out, so the field must have been appended before.
void set32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The numbers of one line after its command; false when one is not a whole number.
bool numbers(std::istringstream& in, std::vector<long>& values) {
    std::string word;
    while (in >> word) {
        // strtol reports overflow through errno, so it is cleared first; a leftover such as the x
        // in 12x shows in end.
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, 10);
        if (!end || *end || errno) return false;
        values.push_back(v);
    }
    return true;
}

// lo and hi are inclusive, to is not; callers test the count of values first, since v is indexed
// unchecked.
bool within(const std::vector<long>& v, size_t from, size_t to, long lo, long hi) {
    for (size_t i = from; i < to; ++i)
        if (v[i] < lo || v[i] > hi) return false;
    return true;
}

// Clips the rectangle to the frame; one wholly outside leaves the loops empty. In a 10 x 10 frame,
// -3 2 5 4 covers columns 0 to 1 and rows 2 to 5, so 8 bytes are set.
void fill(Frame& frame, std::vector<uint8_t>& plane, const std::vector<long>& v) {
    const long x0 = std::max(0L, v[0]), y0 = std::max(0L, v[1]);
    const long x1 = std::min(long(frame.w), v[0] + v[2]), y1 = std::min(long(frame.h), v[1] + v[3]);
    for (long y = y0; y < y1; ++y)
        for (long x = x0; x < x1; ++x) plane[size_t(y) * frame.w + size_t(x)] = uint8_t(v[4]);
}

// One command of a description; an empty result on success.
std::string command(const std::string& name, const std::vector<long>& v, File& file, bool& sized) {
    if (name == "size") {
        if (sized) return "size given twice";
        if (v.size() != 2 || !within(v, 0, 2, 1, 65535)) return "size needs W H (1..65535)";
        file.width = uint16_t(v[0]);
        file.height = uint16_t(v[1]);
        sized = true;
        return "";
    }
    if (!sized) return "size must come first";
    if (name == "colour") {
        if (v.size() != 4 || !within(v, 0, 4, 0, 255)) return "colour needs I R G B (0..255)";
        for (int c = 0; c < 3; ++c) file.palette[3 * v[0] + c] = uint8_t(v[1 + c]);
        return "";
    }
    if (name == "frame") {
        if (v.size() != 4 || !within(v, 0, 2, 0, 65535) || !within(v, 2, 4, 0, kMaxFrameSide))
            return "frame needs X Y (0..65535) W H (0..4096)";
        Frame frame;
        frame.x = uint16_t(v[0]);
        frame.y = uint16_t(v[1]);
        frame.w = uint16_t(v[2]);
        frame.h = uint16_t(v[3]);
        frame.index.assign(size_t(frame.w) * frame.h, 0);
        frame.alpha = frame.index;
        file.frames.push_back(std::move(frame));
        return "";
    }
    // From here on a command changes the latest frame, so there must be one.
    if (file.frames.empty()) return "'" + name + "' needs a frame first";
    Frame& frame = file.frames.back();
    if (name == "index" || name == "alpha") {
        if (v.size() != 5 || !within(v, 0, 4, -long(kMaxFrameSide), long(kMaxFrameSide)) || v[2] < 0 || v[3] < 0 ||
            !within(v, 4, 5, 0, 255))
            return name + " needs X Y W H V";
        fill(frame, name == "index" ? frame.index : frame.alpha, v);
        return "";
    }
    // Only the flag changes; the plane keeps its bytes, and both writeFile and framePicture pass
    // over them.
    if (name == "noindex" || name == "noalpha") {
        if (!v.empty()) return name + " takes no values";
        (name == "noindex" ? frame.hasIndex : frame.hasAlpha) = false;
        return "";
    }
    return "unknown command '" + name + "'";
}

// A plane's size and bytes (none when absent).
void putPlane(std::string& out, bool present, const std::vector<uint8_t>& plane, size_t length, unsigned clearEvery) {
    if (!present) return put32(out, 0);
    // ShortPlane takes one from the length, which wraps to the largest size_t for a frame without
    // pixels; the smaller of the two is then 0. Such a plane still differs from an absent one, as
    // compress emits a clear and an end code for it.
    const std::string packed = compress(plane.data(), std::min(length, plane.size()), clearEvery);
    put32(out, uint32_t(packed.size()));
    out += packed;
}

}  // namespace

bool parseDescription(std::string_view text, File& file, std::string& error) {
    // Old content goes first; after a failure, file holds what the lines up to then gave.
    file = File();
    bool sized = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string name;
        if (!(in >> name)) continue;
        std::vector<long> values;
        std::string reason = numbers(in, values) ? command(name, values, file, sized) : "a value is not a whole number";
        if (!reason.empty()) return error = "line " + std::to_string(number) + ": " + reason, false;
    }
    if (!sized) return error = "no size given", false;
    if (file.frames.empty()) return error = "no frame given", false;
    return true;
}

// An unknown name leaves fault as it was.
bool parseFault(const std::string& name, Fault& fault) {
    static const std::pair<const char*, Fault> kNames[] = {
        {"magic", Fault::Magic},         {"zero", Fault::NoFrames},          {"many", Fault::TooMany},
        {"short", Fault::ShortPlane},    {"past-offset", Fault::PastOffset}, {"past-plane", Fault::PastPlane}};
    for (const auto& entry : kNames)
        if (name == entry.first) return fault = entry.second, true;
    return false;
}

// Greedy LZW: current is the code of the longest known string that ends just before byte i. When
// that byte cannot extend it, the code goes out and the longer string becomes a new entry. Four
// bytes of 97 give 256, 97, 258, 97, 257: 258 is the pair, and entry 259 is added but not used.
std::string compress(const uint8_t* data, size_t size, unsigned clearEvery, bool clearWhenFull) {
    Emitter out;
    out.emit(kClear);
    if (size == 0) {
        out.emit(kEnd);
        return out.finish();
    }
    std::unordered_map<uint32_t, uint16_t> table;
    uint32_t next = kFirst;
    unsigned sinceClear = 0;
    uint16_t current = data[0];
    for (size_t i = 1; i < size; ++i) {
        // current stays below 4096, so the key holds both parts in 20 bits without overlap.
        const uint32_t key = uint32_t(current) << 8 | data[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        out.emit(current);
        ++sinceClear;
        if (next < kCodes) table.emplace(key, uint16_t(next++));
        // The clear falls after a code has gone out and before current restarts as a single byte,
        // so no code of the old table can follow it.
        if ((clearWhenFull && next == kCodes) || (clearEvery && sinceClear >= clearEvery)) {
            out.emit(kClear);
            table.clear();
            next = kFirst;
            sinceClear = 0;
        }
        current = data[i];
    }
    // The last string is still pending here, also when the input is a single byte.
    out.emit(current);
    out.emit(kEnd);
    return out.finish();
}

std::string packCodes(const std::vector<std::pair<uint16_t, unsigned>>& codes) {
    CodeWriter writer;
    for (const auto& code : codes) writer.put(code.first, code.second);
    return writer.finish();
}

std::string writeFile(const File& file, unsigned clearEvery, Fault fault) {
    const size_t count = fault == Fault::TooMany ? 33 : file.frames.size();
    std::string out = fault == Fault::Magic ? "XA8B" : "XA8b";
    put32(out, 0);
    put16(out, file.width);
    put16(out, file.height);
    out.append(reinterpret_cast<const char*>(file.palette), sizeof file.palette);
    // NoFrames zeroes just this field; the table and the records still follow.
    put16(out, fault == Fault::NoFrames ? 0 : unsigned(count));
    // The fields before it put the table at byte 782, so with two frames the first record starts
    // at 790.
    const size_t table = out.size();
    out.append(4 * count, '\0');
    size_t alphaSizeAt = 0;
    for (size_t i = 0; i < file.frames.size(); ++i) {
        const Frame& frame = file.frames[i];
        set32(out, table + 4 * i, uint32_t(out.size()));
        put16(out, frame.x);
        put16(out, frame.y);
        put16(out, frame.w);
        put16(out, frame.h);
        const size_t length = size_t(frame.w) * frame.h - (fault == Fault::ShortPlane && i == 0 ? 1 : 0);
        putPlane(out, frame.hasIndex, frame.index, length, clearEvery);
        // Ends up at the last frame's alpha size, which PastPlane overwrites; without an alpha
        // plane that turns 0 into 1.
        alphaSizeAt = out.size();
        putPlane(out, frame.hasAlpha, frame.alpha, frame.alpha.size(), clearEvery);
    }
    // The frames past the file's own repeat its first.
    for (size_t i = file.frames.size(); i < count; ++i) set32(out, table + 4 * i, uint32_t(table + 4 * count));
    // This fault and the next need at least one frame, which parseDescription makes sure of.
    if (fault == Fault::PastOffset) set32(out, table + 4 * (file.frames.size() - 1), uint32_t(out.size() - 11));
    // The last alpha plane runs to the end: its size one more than the bytes left.
    if (fault == Fault::PastPlane) set32(out, alphaSizeAt, uint32_t(out.size() - alphaSizeAt - 4 + 1));
    return out;
}

ximage::Image framePicture(const File& file, size_t i) {
    const Frame& frame = file.frames[i];
    ximage::Image image;
    image.width = frame.w;
    image.height = frame.h;
    image.pixels.resize(size_t(frame.w) * frame.h);
    for (size_t p = 0; p < image.pixels.size(); ++p) {
        // An index is at most 255, so the three bytes read end at 767, the palette's last.
        const uint8_t* colour = file.palette + 3 * (frame.hasIndex ? frame.index[p] : 0);
        image.pixels[p] = {colour[0], colour[1], colour[2], frame.hasAlpha ? frame.alpha[p] : uint8_t(255)};
    }
    return image;
}

}  // namespace xa8
