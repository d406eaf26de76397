#pragma once
// The pack manager: reads the pack list "XPF.lst" of the data directory, opens
// the full pack and every listed patch pack, and keeps one index from file name
// to pack, offset and size. Any thread may read files by name.
//
// List layout (little-endian, no magic): pack count (32-bit), then per pack its
// version (32-bit) and name count (16-bit), each name as a 16-bit length and its
// bytes. A record at or below the full pack's version stands for the full pack;
// a higher one for the patch pack "<data dir>/<prefix>a.b.c.xpf" of that version;
// a patch pack that is missing or does not parse is skipped (logged), so its
// names come from the older packs. The first listing of a name wins.
//
// Start may run again while other threads read (the update does so after
// patching): it builds the new index aside and swaps it in; a read in flight
// finishes on the index it began with (see XPackIndex).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "XBase/XSingleton.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XPackIndex.h"

class XPackage : public XSingleton<XPackage> {
public:
    enum { XPF_FILE_NUM = XPackIndex::XPF_FILE_NUM };  // files the index holds at most

    XPackage();
    ~XPackage() override;
    XPackage(const XPackage&) = delete;
    XPackage& operator=(const XPackage&) = delete;

    // Copies the data directory, the full pack's base name, the patch packs'
    // name prefix and the download base address (at most 359 bytes each; a
    // longer text is cut at a character boundary and logged). Not while Start
    // runs.
    void SetInfo(const char* dataDir, const char* fullName, const char* patchPrefix, const char* baseUrl);
    // Reads the list, opens the packs and builds a new index: 1, or 0 after a
    // log line, with nothing indexed from then on.
    int Start();
    // A fresh buffer (array delete) with the whole file, and 1; else 0 with data
    // NULL and size 0.
    int Read(const char* name, unsigned char*& data, unsigned long& size);
    // The file's record (offset, size, tag, pack): 1, else 0. The pack record
    // stays valid while the manager lives.
    int FileInfo(const char* name, XPF_FileInfo& info);

    bool IsStarted() const { return m_byStart.load(std::memory_order_acquire) != 0; }
    const char* GetDataDir() const { return m_szDataDir; }
    const char* GetFullName() const { return m_szFullName; }
    const char* GetPatchPrefix() const { return m_szPatchPrefix; }
    const char* GetBaseUrl() const { return m_szBaseUrl; }

private:
    std::shared_ptr<const XPackIndex> CurrentIndex() const;
    std::unique_ptr<XPackIndex> Build();
    int ReadList(FILE* list, const char* listPath, XPackFile& full, const char* fullPath, XPackIndex& index);
    int ReadRecord(FILE* list, const char* listPath, XPackFile& full, const char* fullPath, XPackIndex& index);
    // The record's names into the index from table; read and left out without one.
    int ReadNames(FILE* list, const char* listPath, XPackFile* table, XPackIndex& index);
    void IndexName(const char* name, uint16_t len, XPackFile& table, XPackIndex& index);
    // The record of this version and path, made on first use and kept.
    XPF_PackInfo* PackRecord(uint32_t version, const char* path);

    std::atomic<uint8_t> m_byStart;  // 255 once Start has succeeded
    char m_szDataDir[XPF_MAX_PATH];
    char m_szFullName[XPF_MAX_PATH];
    char m_szPatchPrefix[XPF_MAX_PATH];
    char m_szBaseUrl[XPF_MAX_PATH];
    std::shared_ptr<const XPackIndex> m_pIndex;  // NULL until started; atomic loads and stores only
    // Every pack record made so far: FileInfo hands out pointers to them, which
    // must outlive the index they came from. One per pack and version.
    std::vector<std::unique_ptr<XPF_PackInfo>> m_vecPacks;
    std::mutex m_oStartLock;  // one Start at a time
};
