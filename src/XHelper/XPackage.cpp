#include "XHelper/XPackage.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XGbkCut.h"
#include "XBase/XMemLog.h"
#include "engine/io/RegularFile.h"

namespace {

// Smallest pack record of the list: its version and its name count.
constexpr long LIST_RECORD_MIN = 6;

struct XFileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

void CopyInfo(char (&field)[XPF_MAX_PATH], const char* text) {
    if (!text) text = "";
    size_t len = std::strlen(text);
    if (len >= sizeof field) {
        len = XGbkCutLength(text, sizeof field - 1);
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
    eng::RegularFile opened;
    FILE* file = eng::openRegularStream(path, "rb", opened);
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
    uint64_t bytes = 0;
    if (!XPackFile::BytesLeft(list, bytes)) return 0;
    return uint32_t(std::min<uint64_t>(bytes / LIST_RECORD_MIN, UINT32_MAX));
}

int ListCutShort(const char* listPath) {
    XDebugLog::Log("【错误】资源列表不完整：%s", listPath);
    return 0;
}

// The file of name in index, or NULL after the missing prefix and the name in
// the log (nothing for a NULL or empty name).
const XPackIndex::XFile* Lookup(const XPackIndex* index, const char* name, const char* missing) {
    if (!name || !*name) return nullptr;
    const XPackIndex::XFile* file = index ? index->Find(name) : nullptr;
    if (!file) XDebugLog::Log("%s%s", missing, name);
    return file;
}

}  // namespace

XPackage::XPackage() : m_byStart(0), m_szDataDir(), m_szFullName(), m_szPatchPrefix(), m_szBaseUrl() {
    XMemLog::m_dwNew += sizeof(*this);
}

XPackage::~XPackage() { XMemLog::m_dwNew -= sizeof(*this); }

void XPackage::SetInfo(const char* dataDir, const char* fullName, const char* patchPrefix, const char* baseUrl) {
    CopyInfo(m_szDataDir, dataDir);
    CopyInfo(m_szFullName, fullName);
    CopyInfo(m_szPatchPrefix, patchPrefix);
    CopyInfo(m_szBaseUrl, baseUrl);
}

int XPackage::Start() {
    try {
        std::lock_guard<std::mutex> hold(m_oStartLock);
        // Built aside: readers keep the index they hold until their read ends.
        std::shared_ptr<const XPackIndex> index = Build();
        std::atomic_store(&m_pIndex, index);
        m_byStart.store(index ? 255 : 0, std::memory_order_release);
        return index ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    // A half-built index would serve part of the packs: nothing stays.
    std::atomic_store(&m_pIndex, std::shared_ptr<const XPackIndex>());
    m_byStart.store(0, std::memory_order_release);
    return 0;
}

int XPackage::Read(const char* name, unsigned char*& data, unsigned long& size) {
    data = nullptr;
    size = 0;
    try {
        std::shared_ptr<const XPackIndex> index = CurrentIndex();
        const XPackIndex::XFile* file = Lookup(index.get(), name, "【错误】打开文件失败：");
        if (!file) return 0;
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[file->m_stInfo.m_dwSize]);
        // A pack cut short must not pass for a file with a zero tail.
        if (!XPackIndex::Copy(*file, buffer.get())) {
            XDebugLog::Log("【错误】读取文件数据不完整：%s", name);
            return 0;
        }
        data = buffer.release();
        size = file->m_stInfo.m_dwSize;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int XPackage::FileInfo(const char* name, XPF_FileInfo& info) {
    try {
        std::shared_ptr<const XPackIndex> index = CurrentIndex();
        const XPackIndex::XFile* file = Lookup(index.get(), name, "【错误】获取文件失败：");
        if (!file) return 0;
        info = file->m_stInfo;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

std::shared_ptr<const XPackIndex> XPackage::CurrentIndex() const { return std::atomic_load(&m_pIndex); }

std::unique_ptr<XPackIndex> XPackage::Build() {
    char fullPath[XPF_MAX_PATH];
    char listPath[XPF_MAX_PATH];
    if (!FormatPath(fullPath, "%s/%s.xpf", m_szDataDir, m_szFullName)) return nullptr;
    if (!FormatPath(listPath, "%s/%s", m_szDataDir, "XPF.lst")) return nullptr;
    std::unique_ptr<XPackFile> full = OpenPack(fullPath);
    if (!full) {
        XDebugLog::Log("【错误】打开完整资源包失败：%s", fullPath);
        return nullptr;
    }
    eng::RegularFile opened;
    std::unique_ptr<FILE, XFileCloser> list(eng::openRegularStream(listPath, "rb", opened));
    if (!list) {
        XDebugLog::Log("【错误】打开资源列表失败：%s", listPath);
        return nullptr;
    }
    std::unique_ptr<XPackIndex> index(new XPackIndex);
    if (!ReadList(list.get(), listPath, *full, fullPath, *index)) return nullptr;
    index->Finish();
    return index;
}

int XPackage::ReadList(FILE* list, const char* listPath, XPackFile& full, const char* fullPath, XPackIndex& index) {
    uint32_t count = 0;
    if (!XPackFile::ReadU32(list, count)) return ListCutShort(listPath);
    // A lying count must not drive the loop beyond what the file can hold.
    if (count > RecordsLeft(list)) {
        XDebugLog::Log("【错误】资源列表包数量[%u]超出文件所能容纳：%s", count, listPath);
        return 0;
    }
    for (uint32_t k = 0; k < count; ++k)
        if (!ReadRecord(list, listPath, full, fullPath, index)) return 0;
    return 1;
}

int XPackage::ReadRecord(FILE* list, const char* listPath, XPackFile& full, const char* fullPath,
                         XPackIndex& index) {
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
            // A patch that is missing or no pack (the update refused it) must
            // not take the older packs down with it: its names go to them.
            XDebugLog::Log("【错误】打开资源包失败，跳过：%s", patchPath);
            return ReadNames(list, listPath, nullptr, index);
        }
        path = patchPath;
        table = patch.get();
    }
    eng::RegularFile opened = eng::openRegularFile(path);
    if (opened.fd < 0 || !index.AddPack(PackRecord(version, path), opened.fd, opened.size)) {
        XDebugLog::Log("【错误】打开资源文件失败：%s", path);
        return 0;
    }
    return ReadNames(list, listPath, table, index);
}

int XPackage::ReadNames(FILE* list, const char* listPath, XPackFile* table, XPackIndex& index) {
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
        // Every listed name counts, also one that is skipped or listed twice.
        if (!index.CountListed()) {
            XDebugLog::Log("【错误】资源列表文件数超过上限[%d]：%s", XPF_FILE_NUM, listPath);
            return 0;
        }
        if (table) IndexName(name, len, *table, index);
    }
    return 1;
}

void XPackage::IndexName(const char* name, uint16_t len, XPackFile& table, XPackIndex& index) {
    if (!XPackFile::StaysInDataDir(name, len)) {
        XDebugLog::Log("【错误】资源列表文件名非法：%s", name);
        return;
    }
    const XPFInfo* entry = table.Find(name);
    if (!entry) {
        XDebugLog::Log("【错误】获取文件信息失败：%s", name);
        return;
    }
    index.Add(name, len, *entry);  // refused when listed before: the first listing wins
}

XPF_PackInfo* XPackage::PackRecord(uint32_t version, const char* path) {
    for (const std::unique_ptr<XPF_PackInfo>& pack : m_vecPacks)
        if (pack->m_dwVersion == version && std::strcmp(pack->m_szPath, path) == 0) return pack.get();
    std::unique_ptr<XPF_PackInfo> pack(new XPF_PackInfo);
    pack->m_dwVersion = version;
    std::memcpy(pack->m_szPath, path, std::strlen(path) + 1);
    m_vecPacks.push_back(std::move(pack));
    return m_vecPacks.back().get();
}
