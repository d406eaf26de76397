#pragma once
// Writes pack archives (".xpf") and the pack list ("XPF.lst") in the layout the
// game's pack manager reads. The packer program sits on top of it, and tests
// build their packs with it.
//
// BuildPack writes exactly what it is given: entry counts and name lengths
// beyond the reader's limits make packs the reader refuses, on purpose for
// tests. Tests that need a lying field patch the built bytes at the offsets
// the image reports. CheckEntries tells whether the reader will take a pack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xpack {

struct PackEntry {
    std::string name;  // the relative path the game asks for
    std::string data;  // the file's bytes
    uint8_t tag = 0;
};

// Byte positions of one entry's fields in a built pack.
struct EntryLayout {
    size_t nameLength;
    size_t name;
    size_t offset;
    size_t length;
    size_t tag;
};

struct PackImage {
    std::string bytes;
    size_t versionAt = 0;
    size_t sizeAt = 0;
    size_t countAt = 0;
    std::vector<EntryLayout> entries;
};

// One record of the list: the pack's version and the names taken from it.
struct ListRecord {
    uint32_t version = 0;
    std::vector<std::string> names;
};

// a.b.c as a pack version: a * 100000000 + b * 10000 + c.
uint32_t PackVersion(uint32_t a, uint32_t b, uint32_t c);
// "a.b.c" with b and c below 10000 and the whole within 32 bits; false otherwise.
bool ParseVersion(const std::string& text, uint32_t& version);
// The patch pack's file name: prefix followed by "a.b.c.xpf".
std::string PatchFileName(const std::string& prefix, uint32_t version);

// Empty when the reader takes a pack of these entries; else the first reason.
std::string CheckEntries(const std::vector<PackEntry>& entries);
// Empty when the pack manager takes a list of these records (names of 1 to
// 359 bytes inside the data directory, at most 10,240 in all); else the first
// reason.
std::string CheckList(const std::vector<ListRecord>& records);
// The pack; data follows the entry table in entry order, an empty file points
// at offset 0.
PackImage BuildPack(uint32_t version, const std::vector<PackEntry>& entries);
std::string BuildList(const std::vector<ListRecord>& records);

// Every file below folder, named by its path relative to it with '/'
// separators, sorted by name. False with a reason when the folder cannot be
// read or holds anything but folders and regular files (a FIFO, a device, a
// dangling link).
bool CollectFolder(const std::string& folder, std::vector<PackEntry>& entries, std::string& error);
// False with a reason when the file cannot be written whole.
bool WriteFile(const std::string& path, const std::string& bytes, std::string& error);

// Little-endian stores, also used by tests that patch a built pack or list.
void PutU16(std::string& bytes, uint16_t value);
void PutU32(std::string& bytes, uint32_t value);
void SetU32(std::string& bytes, size_t at, uint32_t value);
void SetU16(std::string& bytes, size_t at, uint16_t value);

}  // namespace xpack
