// Desktop stand-in for the device's activity. Until the director and the scenes
// exist it runs a self-check of the foundation on the sample edition: it reads
// the packaged edition ini, converts the system's own texts and exercises the
// string hash and the memory counters, printing what it finds as UTF-8.
#include <cstdio>
#include <cstring>
#include <string>

#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XBase/ZUNP/XStrHash.h"
#include "XHelper/XStrConvert.h"
#include "platform/Storage.h"

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--assets DIR]\n", program);
    return 2;
}

// Prints a GBK text of the system as UTF-8.
void PrintGbk(const char* label, const char* gbk) {
    const char* utf8 = _stXStrCnvMainTh.XGB2312_TO_UTF8(gbk);
    std::printf("%-10s %s\n", label, utf8 ? utf8 : "?");
}

bool CheckEditionIni() {
    std::string path = plat::packageRoot() + "/Core/XRFVer.ini";
    ZUNP::XFileIni ini;
    if (!ini.LoadFile(path.c_str())) {
        std::fprintf(stderr, "xhost: cannot read %s\n", path.c_str());
        return false;
    }
    std::printf("edition ini %s\n", path.c_str());
    for (const char* key : {"channel", "charge", "appver", "total", "ver", "url"}) {
        const char* value = ini.GetValue("Config", key);
        std::printf("  [Config] %-8s = %s\n", key, value ? value : "(missing)");
    }
    return ini.GetSection("Config") != nullptr;
}

bool CheckStrHash() {
    struct XItem { int m_nId; };
    XItem items[3] = {{1}, {2}, {3}};
    ZUNP::XStrHash<XItem, 16, 32, 8, true> hash;
    const char* names[3] = {"Table/Role.xls", "Table/Map.xls", "Core/XRFVer.ini"};
    for (int i = 0; i < 3; ++i) hash.Push(names[i], &items[i]);
    bool ok = hash.Find("Table/Map.xls") && hash.Find("Table/Map.xls")->m_pValue->m_nId == 2 &&
              !hash.Find("table/map.xls") && !hash.Push("Table/Role.xls", &items[0]);
    std::printf("string hash %s (hash table bytes counted: %u)\n", ok ? "ok" : "FAILED",
                unsigned(XMemLog::m_dwHash));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc && argv[i + 1][0]) {
            plat::setPackageRoot(argv[++i]);
        } else {
            return Usage(argv[0]);
        }
    }
    PrintGbk("text", "【自动更新】正在下载版本列表。");
    bool ok = CheckEditionIni();
    ok = CheckStrHash() && ok;
    std::puts(ok ? "self-check passed" : "self-check FAILED");
    return ok ? 0 : 1;
}
