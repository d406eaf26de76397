// The pack manager's start over an arbitrary pack list, beside a small valid
// full pack and one patch pack.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzQuietLog.h"
#include "XHelper/XPackage.h"
#include "xpack/XPackWriter.h"

namespace {

// The folder with the packs, removed at exit; the list is rewritten for every input.
struct XDataDir {
    XDataDir();
    ~XDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    std::string m_strPath;
};

XDataDir::XDataDir()
    : m_strPath((std::filesystem::temp_directory_path() / ("xc_fuzz_packlist_" + std::to_string(getpid())))
                    .string()) {
    const std::string& dir = m_strPath;
    std::filesystem::create_directories(dir);
    std::string error;
    const uint32_t full = xpack::PackVersion(1, 0, 0);
    const uint32_t patch = xpack::PackVersion(1, 0, 1);
    xpack::WriteFile(dir + "/XFull.xpf",
                     xpack::BuildPack(full, {{"a", "full-a", 0}, {"b", "", 1}, {"Core/c", "ccc", 2}}).bytes, error);
    xpack::WriteFile(dir + "/" + xpack::PatchFileName("XPatch", patch),
                     xpack::BuildPack(patch, {{"a", "patch-a", 0}}).bytes, error);
    XSingleton<XPackage>::InstancePtr()->SetInfo(dir.c_str(), "XFull", "XPatch", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static const XDataDir s_oDir;
    std::string error;
    if (!xpack::WriteFile(s_oDir.m_strPath + "/XPF.lst", std::string(reinterpret_cast<const char*>(data), size), error))
        return 0;
    XPackage& packs = *XSingleton<XPackage>::InstancePtr();
    if (!packs.Start()) return 0;
    for (const char* name : {"a", "b", "Core/c"}) {
        unsigned char* bytes = nullptr;
        unsigned long length = 0;
        if (packs.Read(name, bytes, length)) delete[] bytes;
    }
    return 0;
}
