/*
 * Parses a pack's header and entry table from a stream into an array of entries and a hash table
 * from name to entry. Parse() measures the stream, reads the header, then reads the entries one
 * after another, as names of varying length mean each entry's position is known only once the
 * previous one is consumed. The header's pack size and the measured stream size both bound the
 * entries. The stream, array and table belong to the object, so a pointer from Find() is valid no
 * longer than the object.
 */
#include "XHelper/XPackFile.h"

#include <cstring>
#include <new>
#include <string_view>

#include "XBase/XLittleEndian.h"
#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XMemLog.h"
#include "engine/io/PathCheck.h"

namespace {

// The pack ends before a field of its header or of its entry number index:
// logged, and the parse fails.
bool HeadCutShort(const char* field, const char* path) {
    XDebugLog::Log("[XPackFile]Parse read %s failed in %s!", field, path);
    return false;
}

bool EntryCutShort(const char* field, int index, const char* path) {
    XDebugLog::Log("[XPackFile]Parse read %s failed at %d in %s!", field, index, path);
    return false;
}

}  // namespace

XPackFile::XPackFile(FILE* file)
    : m_pFile(file), m_dwVersion(0), m_wFileNum(0), m_pInfo(nullptr), m_qwFileSize(0) {
    XMemLog::m_dwNew += sizeof(*this);
}

XPackFile::~XPackFile() {
    XMemLog::m_dwNew -= sizeof(*this);
    if (m_pFile) std::fclose(m_pFile);
    // The table's values point into m_pInfo, so it is emptied before the array is freed.
    m_hshFile.Clear();
    delete[] m_pInfo;
}

int XPackFile::Parse(const char* path) {
    if (!m_pFile) return 0;
    try {
        // The header's pack size may lie; the stream's own size (the parse
        // starts at its start) bounds every entry. A stream that cannot seek
        // leaves only the header's bound.
        if (!BytesLeft(m_pFile, m_qwFileSize)) m_qwFileSize = UINT64_MAX;
        uint32_t packSize = 0;
        if (!ParseHeader(path, packSize)) return 0;
        for (int i = 0; i < m_wFileNum; ++i)
            if (!ParseEntry(i, packSize, path)) return 0;
        // Leaves the stream back at the pack's start after a successful parse; the failure paths
        // leave it where reading stopped.
        std::fseek(m_pFile, 0, SEEK_SET);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

const XPFInfo* XPackFile::Find(const char* name) {
    auto* node = m_hshFile.Find(name);
    return node ? node->m_pValue : nullptr;
}

bool XPackFile::ReadBytes(FILE* file, void* out, size_t count) {
    // A count of zero succeeds, since fread then returns 0; this lets an entry with an empty name
    // pass.
    return std::fread(out, 1, count, file) == count;
}

// Measures by seeking to the end and back. `bytes` is written only on success, so the caller picks
// the fallback value.
bool XPackFile::BytesLeft(FILE* file, uint64_t& bytes) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
    long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return false;
    bytes = uint64_t(end - here);
    return true;
}

bool XPackFile::ReadU16(FILE* file, uint16_t& value) {
    unsigned char b[2];
    if (!ReadBytes(file, b, sizeof b)) return false;
    value = XLittleEndian::Word(b);
    return true;
}

bool XPackFile::ReadU32(FILE* file, uint32_t& value) {
    unsigned char b[4];
    if (!ReadBytes(file, b, sizeof b)) return false;
    value = XLittleEndian::Dword(b);
    return true;
}

bool XPackFile::StaysInDataDir(const char* name, size_t len) {
    // The length test comes first so that an empty name is never indexed.
    return (len == 0 || name[0] != '/') && eng::staysInRoot(std::string_view(name, len));
}

bool XPackFile::ParseHeader(const char* path, uint32_t& packSize) {
    static const char s_acDesc[4] = {'X', 'P', 'D', 'F'};
    char desc[4];
    if (!ReadBytes(m_pFile, desc, sizeof desc)) return HeadCutShort("desc", path);
    if (std::memcmp(desc, s_acDesc, sizeof desc) != 0) {
        XDebugLog::Log("[XPackFile]Parse check desc failed in %s!", path);
        return false;
    }
    uint32_t headVersion = 0;
    if (!ReadU32(m_pFile, headVersion)) return HeadCutShort("head version", path);
    if (!ReadU32(m_pFile, m_dwVersion)) return HeadCutShort("version", path);
    if (!ReadU32(m_pFile, packSize)) return HeadCutShort("size", path);
    uint16_t count = 0;
    if (!ReadU16(m_pFile, count)) return HeadCutShort("file num", path);
    // The largest count accepted is 8191, one below the table's XPF_NUM parameter.
    if (count >= XPF_NUM) {
        XDebugLog::Log("[XPackFile]Parse read file num %d must less than XPF_NUM[%d] in %s!", count,
                            XPF_NUM, path);
        return false;
    }
    delete[] m_pInfo;
    // The count stays zero until the new array exists, so it never describes entries that were not
    // allocated.
    m_wFileNum = 0;
    // The trailing parentheses zero every entry. A count of zero still gives a non-null pointer,
    // so an empty pack parses successfully.
    m_pInfo = new (std::nothrow) XPFInfo[count]();
    if (!m_pInfo) {
        XDebugLog::Log("[XPackFile]Parse new XPFInfo[%d] failed in %s!", count, path);
        return false;
    }
    m_wFileNum = count;
    return true;
}

bool XPackFile::ParseEntry(int index, uint32_t packSize, const char* path) {
    char name[XPF_MAX_PATH] = {};
    XPFInfo& entry = m_pInfo[index];
    // Name, offset, length and tag are consumed in file order. The tag is read even for an entry
    // refused below, which leaves the stream at the start of the next one.
    if (!ParseName(index, name, path) || !ParseRange(index, packSize, entry, path)) return false;
    if (!ReadBytes(m_pFile, &entry.m_byTag, 1)) return EntryCutShort("file tag", index, path);
    // ParseRange has only checked the header's size. With a header size of 1000, a real size of
    // 600, offset 500 and length 200, the end at 700 passes there and is refused here. An unknown
    // size of UINT64_MAX refuses nothing.
    if (uint64_t(entry.m_dwOffset) + entry.m_dwLength > m_qwFileSize) {
        // Each read of it would fail (after allocating up to 4 GiB): not entered.
        XDebugLog::Log("[XPackFile]Parse file %s is refused, seek %u + length %u passes the file's %llu "
                            "bytes at %d in %s!",
                            name, entry.m_dwOffset, entry.m_dwLength, static_cast<unsigned long long>(m_qwFileSize),
                            index, path);
        // Returning true skips just this entry; false would fail the whole pack.
        return true;
    }
    if (!m_hshFile.Push(name, &entry)) {
        XDebugLog::Log("[XPackFile]Parse push file %s failed at %d in %s!", name, index, path);
        return false;
    }
    return true;
}

bool XPackFile::ParseName(int index, char (&name)[XPF_MAX_PATH], const char* path) {
    uint16_t len = 0;
    if (!ReadU16(m_pFile, len)) return EntryCutShort("name num", index, path);
    // At most 359 bytes are read into the 360-byte buffer. ParseEntry zeroed it, so the name is
    // terminated without writing a terminator here.
    if (len >= XPF_MAX_PATH) {
        XDebugLog::Log("[XPackFile]Parse name num %d is invalid, must be less than MAX_PATH[%d] at %d in %s!",
                            len, XPF_MAX_PATH, index, path);
        return false;
    }
    if (!ReadBytes(m_pFile, name, len)) return EntryCutShort("name", index, path);
    // Names become paths below the data directory when a pack is unpacked or
    // a file falls back to disk: one that would leave it is refused.
    if (!StaysInDataDir(name, len)) {
        XDebugLog::Log("[XPackFile]Parse name %s is invalid, must stay inside the data directory at %d in %s!",
                            name, index, path);
        return false;
    }
    return true;
}

bool XPackFile::ParseRange(int index, uint32_t packSize, XPFInfo& entry, const char* path) {
    if (!ReadU32(m_pFile, entry.m_dwOffset)) return EntryCutShort("file seek", index, path);
    // An offset equal to the pack size is refused even for an empty file. This also keeps the
    // subtraction in the length check from wrapping.
    if (entry.m_dwOffset >= packSize) {
        XDebugLog::Log("[XPackFile]Parse file seek %d is invalid, must be less than XPF size[%d] at %d in %s!",
                            int(entry.m_dwOffset), int(packSize), index, path);
        return false;
    }
    if (!ReadU32(m_pFile, entry.m_dwLength)) return EntryCutShort("file length", index, path);
    // Subtracting avoids a 32-bit overflow. With pack size 1000 and offset 600, up to 400 bytes
    // are allowed; a length of 4294966796 would make the sum wrap to 100 and look valid.
    if (entry.m_dwLength > packSize - entry.m_dwOffset) {
        XDebugLog::Log("[XPackFile]Parse file length %u is invalid, seek %u + length must not pass XPF "
                            "size[%u] at %d in %s!",
                            entry.m_dwLength, entry.m_dwOffset, packSize, index, path);
        return false;
    }
    return true;
}
