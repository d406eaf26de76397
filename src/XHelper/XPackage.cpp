#include "XHelper/XPackage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XDebugLog.h"

namespace {

// Smallest pack record of the list: its version and its name count.
constexpr long LIST_RECORD_MIN = 6;

struct XFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Length of text cut to at most limit bytes without splitting a GBK pair.
size_t CutLength(const char* text, size_t limit) {
    size_t len = 0;
    while (true) {
        size_t width = uint8_t(text[len]) >= 0x81 && text[len + 1] ? 2 : 1;
        if (len + width > limit) return len;
        len += width;
    }
}

void CopyInfo(char (&field)[XPF_MAX_PATH], const char* text) {
    if (!text) text = "";
    size_t len = std::strlen(text);
    if (len >= sizeof field) {
        len = CutLength(text, sizeof field - 1);
        XDebugLog::Log("【错误】设置信息过长，截断为%d字节：%s", int(len), text);
    }
    std::memmove(field, text, len);
    field[len] = 0;
}

// A path that does not fit is refused (and logged), never cut.
__attribute__((format(printf, 2, 3))) bool FormatPath(char (&path)[XPF_MAX_PATH], const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(path, sizeof path, format, args);
    va_end(args);
    if (n >= 0 && n < int(sizeof path)) return true;
    XDebugLog::Log("【错误】资源路径过长：%s", path);
    return false;
}

// Opens and parses a pack; NULL after the pack's own log lines.
std::unique_ptr<XPackFile> OpenPack(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        XDebugLog::Log("[XPackFile]open %s failed!", path);
        return nullptr;
    }
    std::unique_ptr<XPackFile> pack(new (std::nothrow) XPackFile(file));
    if (!pack) std::fclose(file);
    return pack && pack->Parse(path) ? std::move(pack) : nullptr;
}

// How many pack records the rest of the list could hold at most.
uint32_t RecordsLeft(FILE* list) {
    long here = std::ftell(list);
    if (here < 0 || std::fseek(list, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(list);
    if (std::fseek(list, here, SEEK_SET) != 0 || end <= here) return 0;
    return uint32_t(std::min<long>((end - here) / LIST_RECORD_MIN, UINT32_MAX));
}

// Seek and read in one positioned read: one system call, and the stream's
// buffer is neither filled nor needed.
bool ReadAt(FILE* file, uint32_t offset, unsigned char* out, uint32_t count) {
    const int fd = fileno(file);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = pread(fd, out + done, count - done, off_t(offset) + off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += uint32_t(n);
    }
    return true;
}

int ListCutShort(const char* listPath) {
    XDebugLog::Log("【错误】资源列表不完整：%s", listPath);
    return 0;
}

}  // namespace

XPackage::XPackage()
    : m_byStart(0),
      m_szDataDir(),
      m_szFullName(),
      m_szPatchPrefix(),
      m_szBaseUrl(),
      m_astFileInfo(),
      m_pPackInfo(nullptr),
      m_dwPackNum(0),
      m_dwFileUsed(0) {
    XMemLog::m_dwNew += sizeof(*this);
}

XPackage::~XPackage() {
    XMemLog::m_dwNew -= sizeof(*this);
    Release();
}

void XPackage::SetInfo(const char* dataDir, const char* fullName, const char* patchPrefix, const char* baseUrl) {
    CopyInfo(m_szDataDir, dataDir);
    CopyInfo(m_szFullName, fullName);
    CopyInfo(m_szPatchPrefix, patchPrefix);
    CopyInfo(m_szBaseUrl, baseUrl);
}

int XPackage::Start() {
    try {
        Release();
        if (Build()) {
            m_byStart.store(255, std::memory_order_release);
            return 1;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    // A half-built index would serve part of the packs: nothing stays.
    Release();
    return 0;
}

int XPackage::Read(const char* name, unsigned char*& data, unsigned long& size) {
    data = nullptr;
    size = 0;
    try {
        XPF_FileInfo info;
        if (!Lookup(name, info, "【错误】打开文件失败：", "【错误】获取文件版本信息失败：")) return 0;
        return ReadData(name, info, data, size);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XPackage::FileInfo(const char* name, XPF_FileInfo& info) {
    try {
        return Lookup(name, info, "【错误】获取文件失败：", "【错误】得到文件版本信息失败：") ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

bool XPackage::Lookup(const char* name, XPF_FileInfo& info, const char* missing, const char* noPack) {
    if (!name || !*name) return false;
    const char* reason = missing;
    {
        std::lock_guard<ZUNP::XThreadLock> hold(m_oLock);
        auto* node = m_hshFile.Find(name);
        if (node && node->m_pValue->m_pPack) {
            info = *node->m_pValue;
            return true;
        }
        if (node) reason = noPack;
    }
    XDebugLog::Log("%s%s", reason, name);
    return false;
}

int XPackage::ReadData(const char* name, const XPF_FileInfo& info, unsigned char*& data, unsigned long& size) {
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[info.m_dwSize]);
    bool whole = false;
    {
        std::lock_guard<ZUNP::XThreadLock> hold(info.m_pPack->m_oLock);
        whole = ReadAt(info.m_pPack->m_pFile, info.m_dwOffset, buffer.get(), info.m_dwSize);
    }
    // A pack cut short must not pass for a file with a zero tail.
    if (!whole) {
        XDebugLog::Log("【错误】读取文件数据不完整：%s", name);
        return 0;
    }
    data = buffer.release();
    size = info.m_dwSize;
    return 1;
}

void XPackage::Release() {
    m_byStart.store(0, std::memory_order_release);
    m_hshFile.Clear();
    for (uint32_t k = 0; k < m_dwPackNum; ++k)
        if (m_pPackInfo[k].m_pFile) std::fclose(m_pPackInfo[k].m_pFile);
    delete[] m_pPackInfo;
    m_pPackInfo = nullptr;
    m_dwPackNum = 0;
    std::fill_n(m_astFileInfo, m_dwFileUsed, XPF_FileInfo{});
    m_dwFileUsed = 0;
}

int XPackage::Build() {
    char fullPath[XPF_MAX_PATH];
    char listPath[XPF_MAX_PATH];
    if (!FormatPath(fullPath, "%s/%s.xpf", m_szDataDir, m_szFullName)) return 0;
    if (!FormatPath(listPath, "%s/%s", m_szDataDir, "XPF.lst")) return 0;
    std::unique_ptr<XPackFile> full = OpenPack(fullPath);
    if (!full) {
        XDebugLog::Log("【错误】打开完整资源包失败：%s", fullPath);
        return 0;
    }
    std::unique_ptr<FILE, XFileCloser> list(std::fopen(listPath, "rb"));
    if (!list) {
        XDebugLog::Log("【错误】打开资源列表失败：%s", listPath);
        return 0;
    }
    return ReadList(list.get(), listPath, *full, fullPath);
}

int XPackage::ReadList(FILE* list, const char* listPath, XPackFile& full, const char* fullPath) {
    uint32_t count = 0;
    if (!XPackFile::ReadU32(list, count)) return ListCutShort(listPath);
    // A lying count must not size the allocation beyond what the file can hold.
    if (count > RecordsLeft(list)) {
        XDebugLog::Log("【错误】资源列表包数量[%u]超出文件所能容纳：%s", count, listPath);
        return 0;
    }
    m_pPackInfo = new (std::nothrow) XPF_PackInfo[count];
    if (!m_pPackInfo) {
        XDebugLog::Log("【错误】版本号信息申请内存[%d]失败：%s", int(count), listPath);
        return 0;
    }
    m_dwPackNum = count;
    for (uint32_t k = 0; k < count; ++k)
        if (!ReadRecord(list, listPath, m_pPackInfo[k], full, fullPath)) return 0;
    return 1;
}

int XPackage::ReadRecord(FILE* list, const char* listPath, XPF_PackInfo& pack, XPackFile& full,
                         const char* fullPath) {
    uint32_t version = 0;
    if (!XPackFile::ReadU32(list, version)) return ListCutShort(listPath);
    const char* path = fullPath;
    XPackFile* table = &full;
    char patchPath[XPF_MAX_PATH];
    std::unique_ptr<XPackFile> patch;
    if (version > full.GetVersion()) {
        if (!FormatPath(patchPath, "%s/%s%d.%d.%d.xpf", m_szDataDir, m_szPatchPrefix, int(version / 100000000),
                        int(version % 100000000 / 10000), int(version % 10000)))
            return 0;
        patch = OpenPack(patchPath);
        if (!patch) {
            XDebugLog::Log("【错误】打开资源包失败：%s", patchPath);
            return 0;
        }
        path = patchPath;
        table = patch.get();
    }
    pack.m_dwVersion = version;
    pack.m_pFile = std::fopen(path, "rb");
    if (!pack.m_pFile) {
        XDebugLog::Log("【错误】打开资源文件失败：%s", path);
        return 0;
    }
    std::memcpy(pack.m_szPath, path, std::strlen(path) + 1);
    return ReadNames(list, listPath, pack, *table);
}

int XPackage::ReadNames(FILE* list, const char* listPath, XPF_PackInfo& pack, XPackFile& table) {
    uint16_t count = 0;
    if (!XPackFile::ReadU16(list, count)) return ListCutShort(listPath);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t len = 0;
        if (!XPackFile::ReadU16(list, len)) return ListCutShort(listPath);
        if (len >= XPF_MAX_PATH) {
            XDebugLog::Log("【错误】资源列表文件名长度[%d]超出上限[%d]：%s", len, XPF_MAX_PATH - 1, listPath);
            return 0;
        }
        char name[XPF_MAX_PATH] = {};
        if (!XPackFile::ReadBytes(list, name, len)) return ListCutShort(listPath);
        if (m_dwFileUsed >= XPF_FILE_NUM) {
            XDebugLog::Log("【错误】资源列表文件数超过上限[%d]：%s", XPF_FILE_NUM, listPath);
            return 0;
        }
        IndexName(name, len, pack, table);
    }
    return 1;
}

void XPackage::IndexName(const char* name, uint16_t len, XPF_PackInfo& pack, XPackFile& table) {
    // Every listed name takes a record, also one that is skipped or listed twice.
    XPF_FileInfo& file = m_astFileInfo[m_dwFileUsed++];
    if (!XPackFile::StaysInDataDir(name, len)) {
        XDebugLog::Log("【错误】资源列表文件名非法：%s", name);
        return;
    }
    const XPFInfo* entry = table.Find(name);
    if (!entry) {
        XDebugLog::Log("【错误】获取文件信息失败：%s", name);
        return;
    }
    file = XPF_FileInfo{entry->m_dwOffset, entry->m_dwLength, entry->m_byTag, &pack};
    m_hshFile.Push(name, &file);  // refused when listed before: the first listing wins
}
