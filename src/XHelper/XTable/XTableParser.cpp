#include "XHelper/XTable/XTableParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableScanner.h"
#include "engine/io/XencScramble.h"

namespace {

const size_t NOT_FOUND = size_t(-1);
// A wide name is converted in the converter's 2,048-byte buffer.
const size_t MAX_WIDE_NAME_UNITS = XStrConvert::BUFFER_SIZE / 2 - 1;

// Highest value a column of the signedness takes; both take -2^31 at least.
inline int64_t Top32(bool isSigned) { return isSigned ? INT32_MAX : int64_t(UINT32_MAX); }
inline bool Fits32(int64_t value, bool isSigned) { return value >= INT32_MIN && value <= Top32(isSigned); }
inline uint32_t Clamp32(int64_t value, bool isSigned) {
    return uint32_t(value < INT32_MIN ? INT32_MIN : value > Top32(isSigned) ? Top32(isSigned) : value);
}

}  // namespace

XTableParser::XTableParser(XTable& table) : m_table(table) {}

int XTableParser::Parse(char* text, unsigned long len) {
    try {
        return ParseAll(text, len);
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XTableParser::ParseAll(char* text, unsigned long len) {
    // This table's texts form a run of their own, ended with the parse.
    const ZUNP::XStrBuffer::XRun run;
    unsigned char* data = reinterpret_cast<unsigned char*>(text);
    size_t size = data ? len : 0;
    eng::xencUnwrap(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        data += 2;
        size -= 2;
        m_table.m_byUnicode = 1;
    }
    if (!m_table.m_byUnicode) return ParseText<1>(XTableScanner<1>(data, size));
    if (size % 2) {
        XDebugLog::Log("%s\n[XTable::LoadTableFromMemory]警告：UTF-16表格文件长度%lu不是偶数！", m_table.m_szName,
                            static_cast<unsigned long>(size));
        return 0;
    }
    return ParseText<2>(XTableScanner<2>(data, size / 2));
}

template <int W>
int XTableParser::ParseText(const XTableScanner<W>& text) {
    struct XHeadRow {
        const char* m_szMarker;
        const char* m_szMissing;
        int (XTableParser::*m_pParse)(const XTableScanner<W>&);
    };
    static const XHeadRow s_astHeads[] = {
        {"DTD", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据类型定义！", &XTableParser::ParseDataType<W>},
        {"NAM", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据名称定义！", &XTableParser::ParseDataName<W>},
        {"RAN", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据取值范围定义！",
         &XTableParser::ParseDataRange<W>},
    };
    for (const XHeadRow& head : s_astHeads) {
        const size_t at = text.FindRow(head.m_szMarker);
        if (at == NOT_FOUND) {
            XDebugLog::Log("%s\n%s", m_table.m_szName, head.m_szMissing);
            return 0;
        }
        if (!(this->*head.m_pParse)(text.Tail(at))) return 0;
    }
    return ParseData<W>(text);
}

// The cell types and column infos for the counts of the type row's first pass.
int XTableParser::AllocColumns(size_t tabs, size_t hashes) {
    if (tabs <= hashes) {
        XDebugLog::Log("%s\n[XTable::ParseDataType]警告：表格列数为0！", m_table.m_szName);
        return 0;
    }
    if (tabs >= 0xFFFF) {
        XDebugLog::Log("%s\n[XTable::ParseDataType]警告：表格列数超过上限！", m_table.m_szName);
        return 0;
    }
    const uint16_t cells = uint16_t(tabs), cols = uint16_t(tabs - hashes);
    m_table.m_pbyCellType = new (std::nothrow) uint8_t[cells];
    if (!m_table.m_pbyCellType) {
        XDebugLog::Log("%s\n[XTable::ParseDataType]警告：申请内存失败！解析获得实际列数%d", m_table.m_szName,
                            cells);
        return 0;
    }
    m_table.m_wCellCount = cells;
    m_table.AddMemory(cells);
    m_table.m_pstColInfo = new (std::nothrow) tagXTableInfoCol[cols]();
    if (!m_table.m_pstColInfo) {
        XDebugLog::Log("%s\n[XTable::ParseDataType]警告：申请内存失败！解析获得列数%d", m_table.m_szName, cols);
        return 0;
    }
    m_table.m_wColCount = cols;
    m_table.AddMemory(cols * sizeof(tagXTableInfoCol));
    return 1;
}

template <int W>
int XTableParser::ParseDataType(const XTableScanner<W>& row) {
    const size_t end = row.LineEnd(0);
    size_t tabs = 0, hashes = 0;
    for (size_t at = 0; at < end; ++at) {
        const unsigned unit = row.Unit(at);
        tabs += unit == '\t';
        hashes += unit == '#';
    }
    if (!AllocColumns(tabs, hashes)) return 0;
    const uint16_t cells = m_table.m_wCellCount, cols = m_table.m_wColCount;

    unsigned colsFound = 0, cellsFound = 0;
    uint32_t rowSize = 0;
    const bool ok = row.ForEachCell(row.Find(0, end, '\t'), end, [&](unsigned cell, size_t from) {
        const uint8_t type = row.MatchType(from, end);
        if (type == XTABLE_COL_TYPES) {
            XDebugLog::Log("%s\n[XTable::ParseDataType]警告：数据类型匹配失败！第%d列", m_table.m_szName,
                                int(cell + 1));
            return NOT_FOUND;
        }
        const unsigned colsAfter = colsFound + (type != XTABLE_COL_SKIP);
        if (colsAfter > cols || cell >= cells) {
            XDebugLog::Log("%s\n[XTable::ParseDataType]警告：第二次解析列数超过分配的内存！[%d > %d || %d > %d]",
                                m_table.m_szName, int(colsAfter), int(cols), int(cell + 1), int(cells));
            return NOT_FOUND;
        }
        m_table.m_pbyCellType[cell] = type;
        cellsFound = cell + 1;
        const size_t to = row.Find(from, end, '\t');
        if (type == XTABLE_COL_SKIP) return to;
        tagXTableInfoCol& info = m_table.m_pstColInfo[colsFound++];
        info.m_byType = type;
        info.m_dwOffset = rowSize;
        rowSize += tagXTableInfoCol::SizeOf(type);
        if (rowSize > 0xFFFF) {
            XDebugLog::Log("%s\n[XTable::ParseDataType]警告：数据行长度超过上限！第%d列", m_table.m_szName,
                                int(cell + 1));
            return NOT_FOUND;
        }
        return to;
    });
    if (!ok) return 0;
    if (colsFound != cols || cellsFound != cells) {
        XDebugLog::Log("%s\n[XTable::ParseDataType]警告：第二次解析列数和第一次不一致！[%d != %d || %d != %d]",
                            m_table.m_szName, int(colsFound), int(cols), int(cellsFound), int(cells));
        return 0;
    }
    m_table.m_wRowSize = uint16_t(rowSize);
    return 1;
}

// Walks the cells of text[from, to) after the type row's cells: more cells
// than it has stop the walk with the message of `function`; "#" cells are
// passed over, and visit(col, cell, at) gets every other one and returns where
// it ends, or NOT_FOUND to stop.
template <int W, typename Visit>
int XTableParser::ForEachColumnCell(const XTableScanner<W>& text, size_t from, size_t to, const char* function,
                                    Visit visit) {
    // Read once: the records written during the walk could alias the table's fields.
    const uint8_t* const types = m_table.m_pbyCellType;
    const unsigned cells = m_table.m_wCellCount;
    unsigned short col = 0;
    const bool ok = text.ForEachCell(from, to, [&](unsigned cell, size_t at) {
        if (cell >= cells) {
            XDebugLog::Log("%s\n[XTable::%s]警告：解析列数超过分配的内存！[%d >= %d || %d >= %d]", m_table.m_szName,
                                function, int(col), int(m_table.m_wColCount), int(cell), int(cells));
            return NOT_FOUND;
        }
        if (types[cell] == XTABLE_COL_SKIP) return text.Find(at, to, '\t');
        return visit(col++, cell, at);
    });
    return ok ? 1 : 0;
}

template <int W>
int XTableParser::ParseDataName(const XTableScanner<W>& row) {
    const size_t end = row.LineEnd(0);
    return ForEachColumnCell<W>(
        row, row.Find(0, end, '\t'), end, "ParseDataName", [&](unsigned short col, unsigned, size_t from) {
            const size_t to = row.Find(from, end, '\t');
            return SetColName<W>(m_table.m_pstColInfo[col], row.Slice(from, to)) ? to : NOT_FOUND;
        });
}

// The name is the cell's text up to a CR or LF; always GBK.
template <int W>
int XTableParser::SetColName(tagXTableInfoCol& info, const XTableScanner<W>& cell) {
    const size_t len = cell.Find(0, cell.Find(0, cell.Length(), '\r'), '\n');
    const char* gbk = reinterpret_cast<const char*>(cell.At(0));
    size_t bytes = len;
    if constexpr (W == 2) {
        uint16_t units[MAX_WIDE_NAME_UNITS + 1];
        const size_t kept = std::min(len, MAX_WIDE_NAME_UNITS);
        for (size_t i = 0; i < kept; ++i) units[i] = uint16_t(cell.Unit(i));
        units[kept] = 0;
        gbk = _stXStrCnvMainTh.XUNICODE_TO_GB2312(reinterpret_cast<const char*>(units));
        bytes = std::strlen(gbk);
    }
    delete[] info.m_szName;
    info.m_szName = new (std::nothrow) char[bytes + 1];
    if (!info.m_szName) {
        XDebugLog::Log("%s\n[XTable::ParseDataName]警告：申请内存失败！", m_table.m_szName);
        return 0;
    }
    std::memcpy(info.m_szName, gbk, bytes);
    info.m_szName[bytes] = '\0';
    m_table.AddMemory(bytes + 1);
    return 1;
}

template <int W>
int XTableParser::ParseDataRange(const XTableScanner<W>& row) {
    const size_t end = row.LineEnd(0);
    const auto range = [&](unsigned short col, unsigned cell, size_t from) {
        const size_t to = row.Find(from, end, '\t');
        // "[" min "," max "]", each of 1 to 14 characters.
        const size_t open = row.Find(from, to, '[');
        const size_t comma = open < to ? row.Find(open + 1, to, ',') : to;
        const size_t close = comma < to ? row.Find(comma + 1, to, ']') : to;
        if (close >= to || comma - open - 1 < 1 || comma - open - 1 > 14 || close - comma - 1 < 1 ||
            close - comma - 1 > 14) {
            XDebugLog::Log("%s\n[XTable::ParseDataRange]警告：第%d列数据取值范围解析失败！", m_table.m_szName,
                                int(cell));
            return NOT_FOUND;
        }
        tagXTableInfoCol& info = m_table.m_pstColInfo[col];
        const bool isSigned = tagXTableInfoCol::IsSigned(info.m_byType);
        size_t stop;
        info.m_dwMin = Clamp32(row.ReadNumber(open + 1, comma, stop), isSigned);
        info.m_dwMax = Clamp32(row.ReadNumber(comma + 1, close, stop), isSigned);
        return to;
    };
    return ForEachColumnCell<W>(row, row.Find(0, end, '\t'), end, "ParseDataRange", range);
}

template <int W>
int XTableParser::ParseData(const XTableScanner<W>& whole) {
    // A zero unit ends the data for both passes, so the second never meets a
    // row that the first did not count.
    const XTableScanner<W> text = whole.Slice(0, whole.FindFar(0, whole.Length(), 0));
    uint32_t rows = 0, maxId = 0;
    const bool known = text.ForEachLine([&](int line, size_t from, size_t end) {
        uint32_t id;
        size_t cells;
        if (text.ReadRowId(from, end, XTable::ROW_ID_LIMIT, id, cells)) {
            ++rows;
            maxId = std::max(maxId, id);
        } else if (!text.IsOtherKnownLine(from, end)) {
            XDebugLog::Log("%s\n[XTable::ParseData]警告：第%d行数据编号解析失败！", m_table.m_szName, line);
            return false;
        }
        return true;
    });
    if (!known) return 0;
    if (rows == 0) {
        XDebugLog::Log("%s\n[XTable::ParseData]警告：未发现数据行！", m_table.m_szName);
        return 0;
    }
    // One slot per id up to the largest: at most 26,214,400 pointers. Zeroed
    // pages come from calloc untouched, so a sparse index costs little memory.
    const uint32_t limit = maxId + 1;
    m_table.m_ppRowData = static_cast<char**>(std::calloc(limit, sizeof(char*)));
    if (!m_table.m_ppRowData) {
        XDebugLog::Log("%s\n[XTable::ParseData]警告：申请内存失败！需要%d行索引", m_table.m_szName, int(limit));
        return 0;
    }
    m_table.m_dwMaxRowID = limit;
    m_table.m_dwRowCount = rows;
    m_table.AddMemory(size_t(limit) * sizeof(char*));
    ReserveStrings(rows);
    uint32_t records = 0;
    const int ok = ParseRows<W>(text, records);
    // Counted once: the records made, whether or not all rows parsed.
    m_table.AddMemory(size_t(records) * m_table.m_wRowSize);
    return ok;
}

// The second pass: one record per data row, into the index.
template <int W>
int XTableParser::ParseRows(const XTableScanner<W>& text, uint32_t& records) {
    return text.ForEachLine([&](int line, size_t from, size_t end) {
        uint32_t id;
        size_t cells;
        if (!text.ReadRowId(from, end, XTable::ROW_ID_LIMIT, id, cells)) return true;
        if (m_table.m_ppRowData[id]) {
            XDebugLog::Log("%s\n[XTable::ParseData]警告：表索引被重复使用！ID[%d]在%d行", m_table.m_szName,
                                int(id), line);
            return false;
        }
        char* record = static_cast<char*>(std::calloc(1, m_table.m_wRowSize));
        if (!record) {
            XDebugLog::Log("%s\n[XTable::ParseData]警告：申请内存失败！ID[%d]在%d行需要%d字节", m_table.m_szName,
                                int(id), line, int(m_table.m_wRowSize));
            return false;
        }
        m_table.m_ppRowData[id] = record;
        ++records;
        if (!ParseRowData<W>(record, text.Slice(cells, end))) {
            XDebugLog::Log("%s\n[XTable::ParseData]警告：解析数据失败！ID[%d]在%d行", m_table.m_szName, int(id),
                                line);
            return false;
        }
        return true;
    })
               ? 1
               : 0;
}

template <int W>
int XTableParser::ParseRowData(char* record, const XTableScanner<W>& cells) {
    return ForEachColumnCell<W>(
        cells, 0, cells.Length(), "ParseRowData",
        [&](unsigned short col, unsigned, size_t from) { return ParseColData<W>(record, col, cells, from); });
}

// The cell of column col that starts at from in the row's cells; returns where
// it ends, or NOT_FOUND after its message. A number is read up to its first
// other character, and the cell's rest is passed over. Inlined into the cell
// walk: a call per cell costs about 6% of a load's instructions.
template <int W>
__attribute__((always_inline)) inline size_t XTableParser::ParseColData(char* record, unsigned short col,
                                                                        const XTableScanner<W>& cells, size_t from) {
    const size_t to = cells.Length();
    if (from >= to || cells.Unit(from) == '\t') {
        XDebugLog::Log("%s\n[XTable::ParseColData]警告：第%d列没有发现数据！", m_table.m_szName, int(col));
        return NOT_FOUND;
    }
    const tagXTableInfoCol& info = m_table.m_pstColInfo[col];
    if (info.m_byType == XTABLE_COL_STRING) {
        const size_t end = cells.Find(from, to, '\t');
        return ParseString<W>(record, col, cells.Slice(from, end)) ? end : NOT_FOUND;
    }
    size_t stop;
    const int64_t value = cells.ReadNumber(from, to, stop);
    if (!Fits32(value, tagXTableInfoCol::IsSigned(info.m_byType)) || !info.InRange(uint32_t(value))) {
        XDebugLog::Log("%s\n[XTable::ParseColData]警告：第%d列数值越界！", m_table.m_szName, int(col));
        return NOT_FOUND;
    }
    info.Write(record, uint32_t(value));
    return cells.Find(stop, to, '\t');
}

// Room for a handle per text cell that the rows can hold, so that the handles
// are not moved as they grow.
void XTableParser::ReserveStrings(uint32_t rows) {
    size_t texts = 0;
    for (unsigned col = 0; col < m_table.m_wColCount; ++col)
        texts += m_table.m_pstColInfo[col].m_byType == XTABLE_COL_STRING;
    const size_t capacity = m_table.m_apString.capacity();
    m_table.m_apString.reserve(texts * rows);
    CountStringRoom(capacity);
}

// Once per growth, not per text: the counter is shared by all threads.
void XTableParser::CountStringRoom(size_t capacityBefore) {
    const size_t capacity = m_table.m_apString.capacity();
    if (capacity != capacityBefore) m_table.AddMemory((capacity - capacityBefore) * sizeof(const void*));
}

// Copies the cell into a new chunk of the run and stores its handle.
template <int W>
int XTableParser::ParseString(char* record, unsigned short col, const XTableScanner<W>& cell) {
    if (cell.Length() > XTable::MAX_STRING_UNITS) {
        XDebugLog::Log("%s\n[XTable::ParseColData]警告：第%d列字符串过长！", m_table.m_szName, int(col));
        return 0;
    }
    // The chunk reads wide units byte-wise, so their address need not be aligned.
    const unsigned char* units = cell.At(0);
    ZUNP::XStrBuffer* chunk = W == 1 ? ZUNP::XStrBuffer::New(reinterpret_cast<const char*>(units), cell.Length())
                                     : ZUNP::XStrBuffer::New(reinterpret_cast<const uint16_t*>(units), cell.Length());
    if (!chunk) {
        XDebugLog::Log("%s\n[XTable::ParseColData]警告：第%d列申请内存失败！", m_table.m_szName, int(col));
        return 0;
    }
    // In the run already: the run frees it.
    if (!m_table.m_pStrBuf) m_table.m_pStrBuf = chunk;
    const size_t capacity = m_table.m_apString.capacity();
    m_table.m_apString.push_back(chunk->GetText());
    CountStringRoom(capacity);
    m_table.m_pstColInfo[col].Write(record, uint32_t(m_table.m_apString.size()));
    return 1;
}
