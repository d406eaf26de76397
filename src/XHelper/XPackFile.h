#pragma once
// One pack archive being read: its header and entry table, parsed into a name
// table. It lives only while the pack list is read; the file data stays in the
// pack and is read later through the pack manager's own handle.
//
// Layout (little-endian, no padding): "XPDF", header version, pack version,
// pack size, entry count (16-bit), then per entry a 16-bit name length, the
// name, data offset, data length and a tag byte; the files' data follows.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "XBase/ZUNP/XStrHash.h"

// Every path and name of the pack layer fits this with its terminator.
constexpr int XPF_MAX_PATH = 360;

// One entry of a pack: where its data lies and the tag carried with it.
struct XPFInfo {
    uint32_t m_dwOffset;  // from the start of the pack file
    uint32_t m_dwLength;
    uint8_t m_byTag;      // carried into the index, read by nobody
};

class XPackFile {
public:
    enum { XPF_NUM = 8192 };  // entry counts stay below this

    // Takes over an open stream positioned at the pack's start (NULL: none);
    // the destructor closes it.
    explicit XPackFile(FILE* file);
    virtual ~XPackFile();
    XPackFile(const XPackFile&) = delete;
    XPackFile& operator=(const XPackFile&) = delete;

    // Reads the header and the entry table; 1 on success, 0 after a log line
    // naming path (or at once without a file). Entries read before a failure
    // stay in the table. An entry whose data passes the end of the file (the
    // header's pack size may lie) is logged and left out of the table.
    int Parse(const char* path);

    uint32_t GetVersion() const { return m_dwVersion; }
    // The entry of name, or NULL. A hit reorders the table.
    const XPFInfo* Find(const char* name);

    // Little-endian reads shared with the pack list: false when the stream
    // holds fewer bytes.
    static bool ReadBytes(FILE* file, void* out, size_t count);
    static bool ReadU16(FILE* file, uint16_t& value);
    static bool ReadU32(FILE* file, uint32_t& value);
    // Bytes from the stream's position to its end, the position kept; false
    // when it cannot seek.
    static bool BytesLeft(FILE* file, uint64_t& bytes);
    // Whether a name of len bytes stays below the data directory: not absolute,
    // no ".." component, no NUL byte.
    static bool StaysInDataDir(const char* name, size_t len);

private:
    bool ParseHeader(const char* path, uint32_t& packSize);
    bool ParseEntry(int index, uint32_t packSize, const char* path);
    bool ParseName(int index, char (&name)[XPF_MAX_PATH], const char* path);
    bool ParseRange(int index, uint32_t packSize, XPFInfo& entry, const char* path);

    FILE* m_pFile;
    uint32_t m_dwVersion;
    ZUNP::XStrHash<XPFInfo, XPF_NUM, XPF_MAX_PATH, 2048, true> m_hshFile;  // name -> entry
    uint16_t m_wFileNum;
    XPFInfo* m_pInfo;  // m_wFileNum entries in file order
    uint64_t m_qwFileSize;  // the pack file's real size when parsed (UINT64_MAX: unknown)
};
