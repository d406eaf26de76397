#pragma once
// The pack manager: reads the pack list "XPF.lst" of the data directory, opens
// the full pack and every listed patch pack, and keeps one index from file name
// to pack, offset and size. After Start the index stays as it is and any thread
// may read files by name.
//
// List layout (little-endian, no magic): pack count (32-bit), then per pack its
// version (32-bit) and name count (16-bit), each name as a 16-bit length and its
// bytes. A record at or below the full pack's version stands for the full pack;
// a higher one for the patch pack "<data dir>/<prefix>a.b.c.xpf" of that version.
// The first listing of a name wins.
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "XBase/XSingleton.h"
#include "XBase/ZUNP/XStrHash.h"
#include "XBase/ZUNP/XThreadLock.h"
#include "XHelper/XPackFile.h"

// One opened pack of the list. Its file stays open for reading while the
// packs are in use; the lock serialises every seek and read on it.
struct XPF_PackInfo {
    uint32_t m_dwVersion = 0;
    FILE* m_pFile = nullptr;
    char m_szPath[XPF_MAX_PATH] = {};
    ZUNP::XThreadLock m_oLock;
};

// One indexed file: its byte range inside its pack.
struct XPF_FileInfo {
    uint32_t m_dwOffset;
    uint32_t m_dwSize;
    uint8_t m_byTag;
    XPF_PackInfo* m_pPack;
};

class XPackage : public XSingleton<XPackage> {
public:
    enum { XPF_FILE_NUM = 10240 };  // files the index holds at most

    XPackage();
    ~XPackage() override;
    XPackage(const XPackage&) = delete;
    XPackage& operator=(const XPackage&) = delete;

    // Copies the data directory, the full pack's base name, the patch packs'
    // name prefix and the download base address (at most 359 bytes each; a
    // longer text is cut at a character boundary and logged).
    void SetInfo(const char* dataDir, const char* fullName, const char* patchPrefix, const char* baseUrl);
    // Reads the list, opens the packs and builds the index: 1, or 0 after a log
    // line, with nothing indexed. Drops whatever an earlier Start built, so it
    // must run before any reader exists.
    int Start();
    // A fresh buffer (array delete) with the whole file, and 1; else 0 with data
    // NULL and size 0.
    int Read(const char* name, unsigned char*& data, unsigned long& size);
    // The file's record (offset, size, tag, pack): 1, else 0.
    int FileInfo(const char* name, XPF_FileInfo& info);

    bool IsStarted() const { return m_byStart.load(std::memory_order_acquire) != 0; }
    const char* GetDataDir() const { return m_szDataDir; }
    const char* GetFullName() const { return m_szFullName; }
    const char* GetPatchPrefix() const { return m_szPatchPrefix; }
    const char* GetBaseUrl() const { return m_szBaseUrl; }

private:
    // Copies the record of name out under the index lock; a miss is logged as
    // the missing prefix or the no-pack prefix followed by the name.
    bool Lookup(const char* name, XPF_FileInfo& info, const char* missing, const char* noPack);
    static int ReadData(const char* name, const XPF_FileInfo& info, unsigned char*& data, unsigned long& size);
    // Closes the packs and empties the index and the records.
    void Release();
    int Build();
    int ReadList(FILE* list, const char* listPath, XPackFile& full, const char* fullPath);
    int ReadRecord(FILE* list, const char* listPath, XPF_PackInfo& pack, XPackFile& full, const char* fullPath);
    int ReadNames(FILE* list, const char* listPath, XPF_PackInfo& pack, XPackFile& table);
    void IndexName(const char* name, uint16_t len, XPF_PackInfo& pack, XPackFile& table);

    std::atomic<uint8_t> m_byStart;  // 255 once Start has succeeded
    char m_szDataDir[XPF_MAX_PATH];
    char m_szFullName[XPF_MAX_PATH];
    char m_szPatchPrefix[XPF_MAX_PATH];
    char m_szBaseUrl[XPF_MAX_PATH];
    XPF_FileInfo m_astFileInfo[XPF_FILE_NUM];  // used in list order
    XPF_PackInfo* m_pPackInfo;  // one per list record
    uint32_t m_dwPackNum;
    ZUNP::XStrHash<XPF_FileInfo, XPF_FILE_NUM, XPF_MAX_PATH, 2560, true> m_hshFile;  // name -> record
    uint32_t m_dwFileUsed;  // records taken so far, one per listed name
    ZUNP::XThreadLock m_oLock;  // serialises index lookups: a hit reorders its chain
};
