/*
 * Gathers a folder's files, checks them against the reader's limits and lays them out in memory as
 * a pack or a pack list. A pack is a header, an entry table and then the file bytes, so BuildPack
 * measures the table before writing the offsets that point past it. The builders check nothing:
 * their narrowing casts keep the full values only for input that CheckEntries or CheckList has
 * accepted. Those two return an empty string for acceptance and a reason otherwise.
 */
#include "xpack/XPackWriter.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "XHelper/XPackFile.h"
#include "XHelper/XPackage.h"
#include "XToolFile.h"

namespace xpack {
namespace {

constexpr size_t HEADER_BYTES = 18;  // magic, header version, version, size, count
// Name length, data offset, data length and tag; the name's own bytes come on top. Both sizes must
// match what BuildPack writes, or every data offset is wrong.
constexpr size_t ENTRY_FIXED_BYTES = 2 + 4 + 4 + 1;
constexpr uint32_t HEADER_VERSION = 1;
// 64-bit, so that version arithmetic runs wide enough for ParseVersion to notice a value past 32
// bits.
constexpr uint64_t VERSION_MAJOR = 100000000;
constexpr uint64_t VERSION_MINOR = 10000;

// Takes at most ten digits, which keeps the value below 10^10 and its product with VERSION_MAJOR
// within 64 bits. An eleventh digit stays at pos, where the caller's test for a dot or the end
// refuses it. Leading zeros are accepted.
bool ParsePart(const std::string& text, size_t& pos, uint64_t& value) {
    size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 10)
        value = value * 10 + uint64_t(text[pos++] - '0');
    return pos > start;
}

std::string CheckName(const std::string& name) {
    if (name.empty() || name.size() >= size_t(XPF_MAX_PATH))
        return "name '" + name + "' must have 1 to " + std::to_string(XPF_MAX_PATH - 1) + " bytes";
    if (!XPackFile::StaysInDataDir(name.data(), name.size())) return "name '" + name + "' would leave the data directory";
    return std::string();
}

}  // namespace

// Checks no ranges: b = 10000 gives the same number as a + 1 with b = 0, and a result past 32 bits
// wraps.
uint32_t PackVersion(uint32_t a, uint32_t b, uint32_t c) {
    return uint32_t(a * VERSION_MAJOR + b * VERSION_MINOR + c);
}

bool ParseVersion(const std::string& text, uint32_t& version) {
    uint64_t part[3];
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (pos >= text.size() || text[pos++] != '.')) return false;
        if (!ParsePart(text, pos, part[i])) return false;
    }
    uint64_t value = part[0] * VERSION_MAJOR + part[1] * VERSION_MINOR + part[2];
    // The position test refuses trailing text. The largest version accepted is 42.9496.7295, which
    // is 4294967295.
    if (pos != text.size() || part[1] >= VERSION_MINOR || part[2] >= VERSION_MINOR || value > UINT32_MAX)
        return false;
    version = uint32_t(value);
    return true;
}

// Undoes the packing by division and remainder: 100020003 gives 1, then 20003 / 10000 = 2, then 3.
std::string PatchFileName(const std::string& prefix, uint32_t version) {
    return prefix + std::to_string(version / VERSION_MAJOR) + "." +
           std::to_string(version % VERSION_MAJOR / VERSION_MINOR) + "." + std::to_string(version % VERSION_MINOR) +
           ".xpf";
}

std::string CheckEntries(const std::vector<PackEntry>& entries) {
    if (entries.size() >= size_t(XPackFile::XPF_NUM))
        return std::to_string(entries.size()) + " files, a pack holds at most " +
               std::to_string(XPackFile::XPF_NUM - 1);
    std::set<std::string> seen;
    uint64_t total = HEADER_BYTES;
    for (const PackEntry& entry : entries) {
        std::string refused = CheckName(entry.name);
        if (!refused.empty()) return refused;
        if (!seen.insert(entry.name).second) return "name '" + entry.name + "' appears twice";
        total += ENTRY_FIXED_BYTES + entry.name.size() + entry.data.size();
    }
    // Sizes and offsets are stored in 32 bits; the 64-bit total, summed just as BuildPack sums it,
    // shows when they would be cut.
    if (total > UINT32_MAX) return "the pack would pass 4 GiB";
    return std::string();
}

std::string CheckList(const std::vector<ListRecord>& records) {
    size_t total = 0;
    for (const ListRecord& record : records) {
        // The list stores each record's name count in 16 bits.
        if (record.names.size() > UINT16_MAX)
            return std::to_string(record.names.size()) + " names in one record, a record holds at most " +
                   std::to_string(UINT16_MAX);
        total += record.names.size();
        for (const std::string& name : record.names) {
            std::string refused = CheckName(name);
            if (!refused.empty()) return refused;
        }
    }
    // A name held by two records counts twice; repeats are not refused here.
    if (total > size_t(XPackage::XPF_FILE_NUM))
        return std::to_string(total) + " names, a list names at most " + std::to_string(XPackage::XPF_FILE_NUM);
    return std::string();
}

PackImage BuildPack(uint32_t version, const std::vector<PackEntry>& entries) {
    // Data starts where the table ends: a single entry named "a.txt" gives 18 + 11 + 5 = 34, its
    // data offset.
    size_t tableEnd = HEADER_BYTES;
    for (const PackEntry& entry : entries) tableEnd += ENTRY_FIXED_BYTES + entry.name.size();
    size_t total = tableEnd;
    for (const PackEntry& entry : entries) total += entry.data.size();

    PackImage image;
    std::string& out = image.bytes;
    out.reserve(total);
    out += "XPDF";
    PutU32(out, HEADER_VERSION);
    // Each position is taken just before its field is appended, so it is the index of the field's
    // first byte.
    image.versionAt = out.size();
    PutU32(out, version);
    image.sizeAt = out.size();
    PutU32(out, uint32_t(total));
    image.countAt = out.size();
    PutU16(out, uint16_t(entries.size()));
    // Runs ahead of the writing as the offset of the next file's bytes. It stays right only
    // because the last loop appends the data in the same order as the table.
    size_t data = tableEnd;
    for (const PackEntry& entry : entries) {
        EntryLayout at;
        at.nameLength = out.size();
        PutU16(out, uint16_t(entry.name.size()));
        at.name = out.size();
        out += entry.name;
        at.offset = out.size();
        PutU32(out, entry.data.empty() ? 0 : uint32_t(data));
        at.length = out.size();
        PutU32(out, uint32_t(entry.data.size()));
        at.tag = out.size();
        out += char(entry.tag);
        image.entries.push_back(at);
        data += entry.data.size();
    }
    for (const PackEntry& entry : entries) out += entry.data;
    return image;
}

// Writes the record count, then for each record its version, its name count and the names, each
// with its length in front. A record without names still takes six bytes.
std::string BuildList(const std::vector<ListRecord>& records) {
    std::string out;
    PutU32(out, uint32_t(records.size()));
    for (const ListRecord& record : records) {
        PutU32(out, record.version);
        PutU16(out, uint16_t(record.names.size()));
        for (const std::string& name : record.names) {
            PutU16(out, uint16_t(name.size()));
            out += name;
        }
    }
    return out;
}

bool CollectFolder(const std::string& folder, std::vector<PackEntry>& entries, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<PackEntry> found;
    // The error_code forms report a failed walk through ec instead of throwing; the loop ends at
    // the first failure and ec is examined below it.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        // Anything else must read as a regular file, as the game would take
        // it: a FIFO, a device or a dangling link is refused, not skipped.
        PackEntry entry;
        // Works on the path text alone; generic_string gives '/' on every platform.
        entry.name = it->path().lexically_relative(folder).generic_string();
        if (!xtool::readFile(it->path().string(), entry.data, error)) return false;
        found.push_back(std::move(entry));
    }
    if (ec) {
        error = "cannot read folder " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified, so without sorting the same folder could give different
    // packs.
    std::sort(found.begin(), found.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    // Set only after full success, so a failure leaves the caller's entries alone.
    entries = std::move(found);
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, std::string& error) {
    return xtool::writeFile(path, bytes, error);
}

void PutU16(std::string& bytes, uint16_t value) {
    // Shifts make the result independent of the host's byte order: 0x1234 is stored as 34 12.
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void PutU32(std::string& bytes, uint32_t value) {
    // The low half goes first, so 0x12345678 becomes 78 56 34 12.
    PutU16(bytes, uint16_t(value & 0xFFFF));
    PutU16(bytes, uint16_t(value >> 16));
}

// Overwrites in place, so the other positions in a PackImage stay valid. Both at and at + 1 must
// lie inside bytes, since the indexing does not check.
void SetU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

void SetU32(std::string& bytes, size_t at, uint32_t value) {
    SetU16(bytes, at, uint16_t(value & 0xFFFF));
    SetU16(bytes, at + 2, uint16_t(value >> 16));
}

}  // namespace xpack
