#pragma once
// The packs as one XPackage::Start found them: every pack of the list mapped,
// and a flat index from file name to the file's record. Built once, then only
// read: readers share it without a lock, each holding a reference for its read,
// so that a later Start swaps in a new index while reads in flight finish on
// this one; it goes when its last reader ends.
//
// The index is open addressing over slots that hold the name's hash and the
// file's record, with the names in one block: a lookup touches a slot and its
// name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XHelper/XPackFile.h"
#include "engine/io/MappedFile.h"

// One opened pack of the list: its version and path. Records outlive the index
// that made them (see XPackage), so an XPF_FileInfo copied out stays valid.
struct XPF_PackInfo {
    uint32_t m_dwVersion = 0;
    char m_szPath[XPF_MAX_PATH] = {};
};

// One indexed file: its byte range inside its pack.
struct XPF_FileInfo {
    uint32_t m_dwOffset;
    uint32_t m_dwSize;
    uint8_t m_byTag;
    XPF_PackInfo* m_pPack;
};

class XPackIndex {
public:
    // An indexed file and the mapping of its pack.
    struct XFile {
        XPF_FileInfo m_stInfo;
        const eng::MappedFile* m_pMap;
    };

    XPackIndex();
    ~XPackIndex();
    XPackIndex(const XPackIndex&) = delete;
    XPackIndex& operator=(const XPackIndex&) = delete;

    // Building, in list order. Maps the pack whose regular file is open as fd
    // (taken over) for the names that follow; false when it cannot be mapped.
    bool AddPack(XPF_PackInfo* pack, int fd, uint64_t size);
    // Indexes name (len bytes) with the entry of the last added pack; false
    // when the index already holds it (the first listing wins).
    bool Add(const char* name, size_t len, const XPFInfo& entry);
    // Counts one listed name: false once more than XPF_FILE_NUM were listed.
    bool CountListed();
    // Ends the building: the index is counted in XMemLog::m_dwHash from now on.
    void Finish();

    // The file of name, or NULL.
    const XFile* Find(const char* name) const;
    // Copies the file's bytes out of its pack into out (m_dwSize bytes): false
    // when the pack no longer holds them.
    static bool Copy(const XFile& file, unsigned char* out);

    enum { XPF_FILE_NUM = 10240 };  // names a list may name at most

private:
    struct XSlot {
        uint64_t m_qwHash;
        uint32_t m_dwName;  // offset in m_strNames
        uint32_t m_dwUsed;  // 0 for a free slot
        XFile m_stFile;
    };

    static uint64_t Hash(const char* name, size_t len);
    // The slot of a terminated name: its own, or the free one where it would go.
    size_t Probe(const char* name, uint64_t hash) const;
    void Grow();

    std::vector<std::unique_ptr<eng::MappedFile>> m_vecMaps;  // one per added pack
    std::vector<XPF_PackInfo*> m_vecPacks;                    // parallel to the maps
    std::vector<XSlot> m_vecSlots;                            // a power of two, at most half full
    uint32_t m_dwFiles;                                       // slots in use
    std::string m_strNames;                                   // every name with its terminator
    uint32_t m_dwListed;
    uint32_t m_dwCounted;  // bytes counted in XMemLog::m_dwHash
};
