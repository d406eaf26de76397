// xtable: the data-table writer and checker.
//
//   xtable write [--wide] [--scramble] [--no-check] SOURCE OUT
//       SOURCE (UTF-8, LF, TAB-separated) -> OUT (".xls": CR LF, GBK or with
//       --wide UTF-16LE behind its byte-order mark, with --scramble behind the
//       "XENC" marker). The result is loaded like the game loads it, and a table
//       that does not load is not written unless --no-check is given.
//   xtable check TABLE
//       Loads TABLE and reports its rows, columns and record size, or why it
//       does not load.
//
// Exit code 0 on success, 1 when a table does not convert or load, 2 on bad
// arguments. The loader's messages go to standard error as UTF-8.
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "XHelper/XTable/XTable.h"
#include "XTableWriter.h"
#include "XToolFile.h"
#include "platform/Log.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: xtable write [--wide] [--scramble] [--no-check] SOURCE OUT\n"
                 "       xtable check TABLE\n");
    return 2;
}

// The loader's messages, turned into UTF-8 when the build writes its texts as GBK.
class Utf8Sink final : public plat::LogSink {
public:
    void write(plat::LogPriority, std::string_view, std::string_view text) override {
        std::string line(text);
#ifdef XTABLE_GBK_LOG
        iconv_t cd = iconv_open("UTF-8", "CP936");
        if (cd != iconv_t(-1)) {
            std::string out(line.size() * 2 + 4, '\0');
            char* in = line.data();
            size_t inLeft = line.size();
            char* outPtr = out.data();
            size_t outLeft = out.size();
            if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1)) line.assign(out.data(), outPtr);
            iconv_close(cd);
        }
#endif
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

void report(const char* name, const XTable& table) {
    std::printf("%s: %u rows, %u columns, record %u bytes, max row id %u, %s\n", name, table.GetRowCount(),
                unsigned(table.GetColCount()), unsigned(table.GetRowSize()), table.GetMaxRowID(),
                table.IsUnicode() ? "UTF-16" : "GBK");
    for (unsigned short col = 0; col < table.GetColCount(); ++col) {
        const tagXTableInfoCol* info = table.GetColInfo(col);
        const bool isSigned = tagXTableInfoCol::IsSigned(info->m_byType);
        std::printf("  %u %s %s at %u [%lld,%lld]\n", unsigned(col), tagXTableInfoCol::TypeName(info->m_byType),
                    info->m_szName ? info->m_szName : "-", info->m_dwOffset,
                    isSigned ? (long long)int32_t(info->m_dwMin) : (long long)info->m_dwMin,
                    isSigned ? (long long)int32_t(info->m_dwMax) : (long long)info->m_dwMax);
    }
}

int check(const std::string& path) {
    // An absolute path is read from disk and names the table in the messages.
    const std::string full = std::filesystem::absolute(path).lexically_normal().string();
    XTable table;
    if (!table.LoadTable(full.c_str(), 0)) {
        std::fprintf(stderr, "xtable: %s does not load\n", path.c_str());
        return 1;
    }
    report(path.c_str(), table);
    return 0;
}

int write(const std::vector<std::string>& args) {
    xtable::WriteOptions options;
    bool verify = true;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--wide")
            options.m_bWide = true;
        else if (arg == "--scramble")
            options.m_bScramble = true;
        else if (arg == "--no-check")
            verify = false;
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            files.push_back(arg);
    }
    if (files.size() != 2) return usage();
    std::string source, bytes, error;
    if (!xtool::readFile(files[0], source, error) || !xtable::writeTable(source, options, bytes, error)) {
        std::fprintf(stderr, "xtable: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    if (verify) {
        std::string copy = bytes;  // the loader restores a scrambled text in place
        XTable table;
        if (bytes.empty() || !table.LoadTable(copy.data(), int(copy.size()))) {
            std::fprintf(stderr, "xtable: %s does not make a table that loads\n", files[0].c_str());
            return 1;
        }
    }
    if (!xtool::writeFile(files[1], bytes, error)) {
        std::fprintf(stderr, "xtable: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    Utf8Sink sink;
    plat::ScopedLogSink scope(sink);
    if (command == "write") return write(args);
    if (command == "check" && args.size() == 1) return check(args[0]);
    return usage();
}
