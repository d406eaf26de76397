// Loading a data table of 10,000 rows and 20 columns (2 text and 18 number
// columns, about 1 MB) from memory, against a plain parser of the same text
// written with std::from_chars: it takes the column types from the type row
// and the limits from the range row, checks every number against its column's
// range, and keeps the rows as numbers and std::string texts in flat vectors
// indexed by row id. The last line printed is the load's time divided by the
// plain parser's.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "XBenchRatio.h"
#include "XHelper/XTable/XTable.h"

namespace {

const int kRows = 10000;
const char* const kTypes[] = {"STRING", "STRING", "BYTE", "WORD", "DWORD", "SHORT", "LONG", "CHAR",  "DWORD", "WORD",
                              "BYTE",   "DWORD",  "WORD", "LONG", "DWORD", "WORD",  "BYTE", "DWORD", "SHORT", "DWORD"};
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

const std::string& TableText() {
    static const std::string text = [] {
        std::string dtd = "DTD", nam = "NAM", ran = "RAN";
        for (int col = 0; col < kColumns; ++col) {
            dtd += std::string("\t") + kTypes[col];
            nam += "\tc" + std::to_string(col);
            ran += "\t" + Range(col);
        }
        std::string all = dtd + "\r\n" + nam + "\r\n" + ran + "\r\n";
        for (int row = 1; row <= kRows; ++row) {
            all += std::to_string(row);
            for (int col = 0; col < kColumns; ++col) all += "\t" + Cell(row, col);
            all += "\r\n";
        }
        return all;
    }();
    return text;
}

// ---- the plain parser -------------------------------------------------------------

struct XPlainColumn {
    bool m_bText = false;
    int64_t m_nMin = 0, m_nMax = 0;
    std::string m_strName;
};

struct XPlainTable {
    std::vector<XPlainColumn> m_aColumn;
    std::vector<int32_t> m_aRowOfId;      // -1 where no row has the id
    std::vector<uint32_t> m_aNumber;      // the number cells, row after row
    std::vector<std::string> m_aText;     // the text cells, row after row
    size_t m_nNumbers = 0, m_nTexts = 0;  // per row
    int32_t m_nRows = 0;
};

// The header rows: cells split by TAB (a run of TABs is one separator).
template <typename Visit>
void ForEachCell(std::string_view line, Visit visit) {
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == '\t') ++at;
        if (at == line.size()) break;
        const size_t end = std::min(line.find('\t', at), line.size());
        visit(line.substr(at, end - at));
        at = end;
    }
}

bool ReadInt(std::string_view text, int64_t& value) {
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

bool ParseTypes(std::string_view line, XPlainTable& table) {
    bool ok = true;
    ForEachCell(line.substr(3), [&](std::string_view cell) {
        XPlainColumn column;
        column.m_bText = cell == "STRING";
        ok = ok && (column.m_bText || cell == "CHAR" || cell == "BYTE" || cell == "SHORT" || cell == "WORD" ||
                    cell == "LONG" || cell == "DWORD");
        table.m_aColumn.push_back(column);
        (column.m_bText ? table.m_nTexts : table.m_nNumbers) += 1;
    });
    return ok && !table.m_aColumn.empty();
}

bool ParseNames(std::string_view line, XPlainTable& table) {
    size_t col = 0;
    ForEachCell(line.substr(3), [&](std::string_view cell) {
        if (col < table.m_aColumn.size()) table.m_aColumn[col].m_strName = cell;
        ++col;
    });
    return col <= table.m_aColumn.size();
}

bool ParseRanges(std::string_view line, XPlainTable& table) {
    size_t col = 0;
    bool ok = true;
    ForEachCell(line.substr(3), [&](std::string_view cell) {
        const size_t comma = cell.find(',');
        ok = ok && col < table.m_aColumn.size() && cell.size() > 2 && cell.front() == '[' && cell.back() == ']' &&
             comma != std::string_view::npos;
        if (ok && !table.m_aColumn[col].m_bText)
            ok = ReadInt(cell.substr(1, comma - 1), table.m_aColumn[col].m_nMin) &&
                 ReadInt(cell.substr(comma + 1, cell.size() - comma - 2), table.m_aColumn[col].m_nMax);
        ++col;
    });
    return ok && col == table.m_aColumn.size();
}

// One data row from at to the end of the text; at is left after its CR LF. The
// cells are read in one sweep: a number straight from where it starts, a text
// up to its TAB or CR.
bool ParseRow(const char*& at, const char* end, XPlainTable& table) {
    int64_t id = 0;
    auto read = std::from_chars(at, end, id);
    if (read.ec != std::errc() || read.ptr == end || *read.ptr != '\t' || id < 0 || id >= XTable::ROW_ID_LIMIT)
        return false;
    if (size_t(id) >= table.m_aRowOfId.size()) table.m_aRowOfId.resize(size_t(id) + 1, -1);
    if (table.m_aRowOfId[size_t(id)] >= 0) return false;
    const int32_t row = table.m_aRowOfId[size_t(id)] = table.m_nRows++;
    const char* p = read.ptr;
    for (const XPlainColumn& column : table.m_aColumn) {
        while (p < end && *p == '\t') ++p;
        if (p == end || *p == '\r') break;  // missing cells at the end
        if (column.m_bText) {
            const char* cell = p;
            while (p < end && *p != '\t' && *p != '\r') ++p;
            table.m_aText.emplace_back(cell, size_t(p - cell));
            continue;
        }
        int64_t value = 0;
        read = std::from_chars(p, end, value);
        if (read.ec != std::errc() || value < column.m_nMin || value > column.m_nMax) return false;
        table.m_aNumber.push_back(uint32_t(value));
        p = read.ptr;
    }
    // Fields of missing cells stay 0 (texts empty).
    table.m_aNumber.resize(size_t(row + 1) * table.m_nNumbers);
    table.m_aText.resize(size_t(row + 1) * table.m_nTexts);
    const bool crLf = end - p >= 2 && p[0] == '\r' && p[1] == '\n';
    at = crLf ? p + 2 : p;
    return crLf || p == end;
}

// The header rows come first, then comment lines and data rows.
bool ParsePlain(std::string_view text, XPlainTable& table) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (const char* marker : {"DTD", "NAM", "RAN"}) {
        const char* cr = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
        if (!cr || std::strncmp(at, marker, 3) != 0) return false;
        const std::string_view line(at, size_t(cr - at));
        const bool ok = marker[0] == 'D'   ? ParseTypes(line, table)
                        : marker[0] == 'N' ? ParseNames(line, table)
                                           : ParseRanges(line, table);
        if (!ok) return false;
        at = cr + 2;
    }
    table.m_aNumber.reserve(size_t(end - at) / 64 * table.m_nNumbers);
    table.m_aText.reserve(size_t(end - at) / 64 * table.m_nTexts);
    while (at < end) {
        if (*at == '#') {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
            at = lf ? lf + 1 : end;
        } else if (!ParseRow(at, end, table)) {
            return false;
        }
    }
    return table.m_nRows > 0;
}

// ---- the benchmarks -----------------------------------------------------------------

void BM_LoadTable(benchmark::State& state) {
    std::string text = TableText();  // not scrambled, so the load leaves it as it is
    for (auto _ : state) {
        XTable table;
        if (!table.LoadTable(text.data(), int(text.size()))) {
            state.SkipWithError("the table does not load");
            return;
        }
        benchmark::DoNotOptimize(table.GetMaxRowID());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_PlainFromCharsParser(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        XPlainTable table;
        if (!ParsePlain(text, table)) {
            state.SkipWithError("the plain parser refuses the table");
            return;
        }
        benchmark::DoNotOptimize(table.m_aRowOfId.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFromCharsParser)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TableText();  // made before the first measurement
    return xbench::RunWithRatios(argc, argv, {{"BM_LoadTable", "BM_PlainFromCharsParser"}});
}
