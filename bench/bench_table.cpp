// Loading a data table of 10,000 rows and 20 columns (2 text and 18 number
// columns, about 1 MB) against a plain pass that reads the same file through
// the same file utility and only counts its TAB, CR and LF characters. Both read
// the file from disk (the page cache) on every iteration. The last line printed
// is the load's time divided by the plain pass's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "XBenchRatio.h"
#include "XHelper/XTable/XTable.h"
#include "engine/io/FileUtils.h"

namespace {

const int kRows = 10000;
const char* const kTypes[] = {"STRING", "STRING", "BYTE", "WORD",  "DWORD", "SHORT", "LONG",
                              "CHAR",   "DWORD",  "WORD", "BYTE",  "DWORD", "WORD",  "LONG",
                              "DWORD",  "WORD",   "BYTE", "DWORD", "SHORT", "DWORD"};
const int kColumns = int(sizeof kTypes / sizeof kTypes[0]);

// A value of a column's type made from the row and the column.
std::string Cell(int row, int col) {
    const unsigned mix = unsigned(row) * 2654435761u + unsigned(col) * 40503u;
    const std::string type = kTypes[col];
    if (type == "STRING") return (col == 0 ? "\xBD\xA3\xCA\xBF" : "Item_") + std::to_string(mix % 100000);
    if (type == "BYTE") return std::to_string(mix % 256);
    if (type == "CHAR") return std::to_string(int(mix % 256) - 128);
    if (type == "WORD") return std::to_string(mix % 65536);
    if (type == "SHORT") return std::to_string(int(mix % 65536) - 32768);
    if (type == "LONG") return std::to_string(int64_t(mix) - 2147483648LL);
    return std::to_string(mix);
}

std::string Range(int col) {
    const std::string type = kTypes[col];
    if (type == "STRING") return "[0,0]";
    if (type == "BYTE") return "[0,255]";
    if (type == "CHAR") return "[-128,127]";
    if (type == "WORD") return "[0,65535]";
    if (type == "SHORT") return "[-32768,32767]";
    if (type == "LONG") return "[-2147483648,2147483647]";
    return "[0,4294967295]";
}

std::string MakeTable() {
    std::string dtd = "DTD", nam = "NAM", ran = "RAN";
    for (int col = 0; col < kColumns; ++col) {
        dtd += std::string("\t") + kTypes[col];
        nam += "\tc" + std::to_string(col);
        ran += "\t" + Range(col);
    }
    std::string text = dtd + "\r\n" + nam + "\r\n" + ran + "\r\n";
    for (int row = 1; row <= kRows; ++row) {
        text += std::to_string(row);
        for (int col = 0; col < kColumns; ++col) text += "\t" + Cell(row, col);
        text += "\r\n";
    }
    return text;
}

// The table written once into a fresh temporary folder.
class XTableFile {
public:
    XTableFile() {
        std::string dir = std::filesystem::temp_directory_path().string() + "/bench_table_XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        m_strDir = dir;
        m_strPath = dir + "/Bench.xls";
        const std::string text = MakeTable();
        m_nBytes = text.size();
        std::ofstream(m_strPath, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    ~XTableFile() { std::filesystem::remove_all(m_strDir); }

    std::string m_strDir, m_strPath;
    size_t m_nBytes = 0;
};

const XTableFile& TableFile() {
    static XTableFile file;
    return file;
}

void BM_LoadTable(benchmark::State& state) {
    const XTableFile& file = TableFile();
    for (auto _ : state) {
        XTable table;
        if (!table.LoadTable(file.m_strPath.c_str(), 0)) {
            state.SkipWithError("the table does not load");
            return;
        }
        benchmark::DoNotOptimize(table.GetMaxRowID());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.m_nBytes));
}

void BM_ReadAndCountTabsAndLines(benchmark::State& state) {
    const XTableFile& file = TableFile();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    for (auto _ : state) {
        unsigned long size = 0;
        unsigned char* data = files->getFileData(file.m_strPath.c_str(), "rb", &size);
        size_t tabs = 0, lines = 0;
        for (unsigned long i = 0; i < size; ++i) {
            tabs += data[i] == '\t';
            lines += data[i] == '\r' || data[i] == '\n';
        }
        files->delFileData(data);
        benchmark::DoNotOptimize(tabs);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.m_nBytes));
}

BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCountTabsAndLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv, {{"BM_LoadTable", "BM_ReadAndCountTabsAndLines"}});
}
