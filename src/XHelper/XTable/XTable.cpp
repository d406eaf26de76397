#include "XHelper/XTable/XTable.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "XBase/ZUNP/XWideUnit.h"
#include "XHelper/XStrConvert.h"
#include "XRender/XDirector.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XencScramble.h"

namespace {

using XText = XTable::XText;

const char s_szUnknownName[] = "[未知表格]";
const size_t NOT_FOUND = size_t(-1);
// A chunk's size field is 16-bit and counts the terminator too.
const size_t MAX_STRING_UNITS = 0xFFFE;
// A wide name is converted in the converter's 2,048-byte buffer.
const size_t MAX_WIDE_NAME_UNITS = XStrConvert::BUFFER_SIZE / 2 - 1;
// Far enough outside 32 bits that a saturated reading is out of every range.
const int64_t NUMBER_SATURATION = int64_t(1) << 40;

template <int W>
inline unsigned UnitAt(const XText& text, size_t i) {
    if constexpr (W == 1) {
        return text.m_pbyText[i];
    } else {
        return unsigned(text.m_pbyText[2 * i]) | unsigned(text.m_pbyText[2 * i + 1]) << 8;
    }
}

// The units from `from` to the end.
template <int W>
inline XText Tail(const XText& text, size_t from) {
    return {text.m_pbyText + W * from, text.m_nLen - from};
}

template <int W>
inline XText Slice(const XText& text, size_t from, size_t to) {
    return {text.m_pbyText + W * from, to - from};
}

// First index in [from, to) holding unit, else to; for the short runs of a cell.
template <int W>
inline size_t Find(const XText& text, size_t from, size_t to, unsigned unit) {
    while (from < to && UnitAt<W>(text, from) != unit) ++from;
    return from;
}

// The same for long runs (a line, the whole text).
template <int W>
inline size_t FindFar(const XText& text, size_t from, size_t to, unsigned unit) {
    if constexpr (W == 1) {
        if (from >= to) return to;
        const void* hit = std::memchr(text.m_pbyText + from, int(unit), to - from);
        return hit ? size_t(static_cast<const unsigned char*>(hit) - text.m_pbyText) : to;
    } else {
        return Find<W>(text, from, to, unit);
    }
}

template <int W>
inline size_t SkipTabs(const XText& text, size_t from, size_t to) {
    while (from < to && UnitAt<W>(text, from) == '\t') ++from;
    return from;
}

// Index of the CR of the first CR LF at or after from, else the end.
template <int W>
size_t LineEnd(const XText& text, size_t from) {
    for (;;) {
        const size_t cr = FindFar<W>(text, from, text.m_nLen, '\r');
        if (cr + 1 >= text.m_nLen) return text.m_nLen;
        if (UnitAt<W>(text, cr + 1) == '\n') return cr;
        from = cr + 1;
    }
}

// Calls visit(line, from, end) for every line of the text in order (lines
// numbered from 0; end is where its CR LF or the text ends); false as soon as
// visit is.
template <int W, typename Visit>
bool ForEachLine(const XText& text, Visit visit) {
    int line = 0;
    for (size_t at = 0; at < text.m_nLen; ++line) {
        const size_t end = LineEnd<W>(text, at);
        if (!visit(line, at, end)) return false;
        at = end + 2;  // past the CR LF, or past the text when it ended the line
    }
    return true;
}

template <int W>
bool StartsWith(const XText& text, size_t at, size_t to, const char* ascii) {
    for (; *ascii; ++ascii, ++at)
        if (at >= to || UnitAt<W>(text, at) != unsigned(static_cast<unsigned char>(*ascii))) return false;
    return true;
}

// Start of the first line that begins with marker, else NOT_FOUND.
template <int W>
size_t FindRow(const XText& text, const char* marker) {
    size_t found = NOT_FOUND;
    ForEachLine<W>(text, [&](int, size_t from, size_t) {
        if (StartsWith<W>(text, from, text.m_nLen, marker)) found = from;
        return found == NOT_FOUND;
    });
    return found;
}

// The type code whose name the cell starts with, else XTABLE_COL_TYPES.
template <int W>
uint8_t MatchType(const XText& row, size_t at, size_t to) {
    uint8_t type = 0;
    while (type < XTABLE_COL_TYPES && !StartsWith<W>(row, at, to, tagXTableInfoCol::TypeName(type))) ++type;
    return type;
}

// Calls visit(cell, from) for every cell of text[from, to) in order (cells
// numbered from 0; a run of TABs is one separator). visit returns where its
// cell ends (its TAB or to), or NOT_FOUND to stop; false when it stopped.
template <int W, typename Visit>
bool ForEachCell(const XText& text, size_t from, size_t to, Visit visit) {
    unsigned cell = 0;
    for (size_t at = SkipTabs<W>(text, from, to); at < to;) {
        const size_t end = visit(cell++, at);
        if (end == NOT_FOUND) return false;
        at = SkipTabs<W>(text, end, to);
    }
    return true;
}

// White space as the C library knows it, but for TAB: a TAB ends the cell.
inline bool IsSpace(unsigned c) { return c == ' ' || (c >= '\n' && c <= '\r'); }

// The decimal number at from, saturated far outside 32 bits: 8-bit tables skip
// white space and take a sign as the C library does, wide tables take an
// optional "-"; then digits up to the first other unit, where stop is set.
template <int W>
int64_t ReadNumber(const XText& text, size_t from, size_t to, size_t& stop) {
    if constexpr (W == 1) {
        while (from < to && IsSpace(UnitAt<W>(text, from))) ++from;
    }
    bool negative = false;
    if (from < to && UnitAt<W>(text, from) == '-') {
        negative = true;
        ++from;
    } else if (W == 1 && from < to && UnitAt<W>(text, from) == '+') {
        ++from;
    }
    int64_t value = 0;
    for (; from < to; ++from) {
        const unsigned digit = UnitAt<W>(text, from) - '0';
        if (digit > 9) break;
        if (value < NUMBER_SATURATION) value = value * 10 + digit;
    }
    stop = from;
    return negative ? -value : value;
}

// Highest value a column of the signedness takes; both take -2^31 at least.
inline int64_t Top32(bool isSigned) { return isSigned ? INT32_MAX : int64_t(UINT32_MAX); }
inline bool Fits32(int64_t value, bool isSigned) { return value >= INT32_MIN && value <= Top32(isSigned); }
inline uint32_t Clamp32(int64_t value, bool isSigned) {
    return uint32_t(value < INT32_MIN ? INT32_MIN : value > Top32(isSigned) ? Top32(isSigned) : value);
}

// A data row starts with 1 to 8 digits and a TAB, the id below the limit; gives
// the id and the index after that TAB.
template <int W>
bool ReadRowId(const XText& text, size_t from, size_t to, uint32_t& id, size_t& cells) {
    uint32_t value = 0;
    size_t at = from;
    for (; at < to && at - from < 9; ++at) {
        const unsigned digit = UnitAt<W>(text, at) - '0';
        if (digit > 9) break;
        value = value * 10 + digit;
    }
    const size_t digits = at - from;
    if (digits < 1 || digits > 8 || at >= to || UnitAt<W>(text, at) != '\t' || value >= XTable::ROW_ID_LIMIT)
        return false;
    id = value;
    cells = at + 1;
    return true;
}

template <int W>
bool IsOtherKnownLine(const XText& text, size_t from, size_t to) {
    return StartsWith<W>(text, from, to, "#") || StartsWith<W>(text, from, to, "DTD") ||
           StartsWith<W>(text, from, to, "NAM") || StartsWith<W>(text, from, to, "RAN");
}

// Bytes of a GBK text that fit `room` bytes without splitting a double byte.
size_t GbkFit(const char* text, size_t room) {
    size_t len = 0;
    while (text[len]) {
        const size_t width = static_cast<unsigned char>(text[len]) >= 0x81 && text[len + 1] ? 2 : 1;
        if (len + width > room) break;
        len += width;
    }
    return len;
}

}  // namespace

XTable::XTable()
    : m_wColCount(0),
      m_pstColInfo(nullptr),
      m_wRowSize(0),
      m_wCellCount(0),
      m_pbyCellType(nullptr),
      m_dwRowCount(0),
      m_dwMaxRowID(0),
      m_ppRowData(nullptr),
      m_pStrBuf(nullptr),
      m_szName(),
      m_dwExtraMem(0),
      m_byUnicode(0) {
    SetName(s_szUnknownName);
    XMemLog::m_dwTable += uint32_t(sizeof(XTable));
}

XTable::~XTable() {
    Clear();
    XMemLog::m_dwTable -= uint32_t(sizeof(XTable));
}

XTable* GetXTable() { return new (std::nothrow) XTable(); }

void DelXTable(XTable*& table) {
    delete table;
    table = nullptr;
}

void XTable::SetName(const char* path) {
    const size_t len = GbkFit(path, NAME_SIZE - 1);
    std::memcpy(m_szName, path, len);
    m_szName[len] = '\0';
}

void XTable::AddMemory(size_t bytes) {
    m_dwExtraMem += uint32_t(bytes);
    XMemLog::m_dwTable += uint32_t(bytes);
}

void XTable::FreeCellTypes() {
    if (!m_pbyCellType) return;
    delete[] m_pbyCellType;
    m_pbyCellType = nullptr;
    m_dwExtraMem -= m_wCellCount;
    XMemLog::m_dwTable -= m_wCellCount;
}

void XTable::Clear() {
    delete m_pStrBuf;
    m_pStrBuf = nullptr;
    std::vector<const void*>().swap(m_apString);
    if (m_ppRowData) {
        for (uint32_t id = 0; id < m_dwMaxRowID; ++id) delete[] m_ppRowData[id];
        std::free(m_ppRowData);
        m_ppRowData = nullptr;
    }
    FreeCellTypes();
    if (m_pstColInfo) {
        for (uint16_t col = 0; col < m_wColCount; ++col) delete[] m_pstColInfo[col].m_szName;
        delete[] m_pstColInfo;
        m_pstColInfo = nullptr;
    }
    XMemLog::m_dwTable -= m_dwExtraMem;
    m_dwExtraMem = 0;
    m_wColCount = m_wRowSize = m_wCellCount = 0;
    m_dwRowCount = m_dwMaxRowID = 0;
    m_byUnicode = 0;
    SetName(s_szUnknownName);
}

int XTable::LoadTable(const char* name, int len) {
    try {
        const int ok = len <= 0 ? LoadTableFromFile(name)
                                : LoadTableFromMemory(const_cast<char*>(name), static_cast<unsigned long>(len));
        FreeCellTypes();
        return ok;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XTable::LoadTableFromFile(const char* path) {
    try {
        if (!path) path = "";
        Clear();
        SetName(path);
        // The file's data goes back to the file utility however the parse ends.
        struct XFileData {
            eng::FileUtils* m_pFiles = eng::FileUtils::getInstance();
            unsigned long m_dwSize = 0;
            unsigned char* m_pData = nullptr;
            ~XFileData() {
                if (m_pData) m_pFiles->delFileData(m_pData);
            }
        } file;
        file.m_pData = file.m_pFiles->getFileData(path, "rb", &file.m_dwSize);
        if (!file.m_pData) {
            XDirector::DebugLog("[XTable::LoadTableFromFile]警告：[FILE]打开文件“%s”失败", path);
            return 0;
        }
        if (file.m_dwSize == 0) {
            XDirector::DebugLog("[XTable::LoadTableFromFile]警告：[FILE]获取文件“%s”大小失败", path);
            return 0;
        }
        if (!Parse(reinterpret_cast<char*>(file.m_pData), file.m_dwSize)) {
            XDirector::DebugLog("[XTable::LoadTableFromFile]警告：[FILE]解析文件“%s”失败！", path);
            return 0;
        }
        return 1;
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XTable::LoadTableFromMemory(char* text, unsigned long len) {
    try {
        Clear();
        return Parse(text, len);
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

int XTable::Parse(char* text, unsigned long len) {
    // This table's texts form a run of their own, ended with the parse.
    const ZUNP::XStrBuffer::XRun run;
    unsigned char* data = reinterpret_cast<unsigned char*>(text);
    size_t size = data ? len : 0;
    eng::xencUnwrap(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        data += 2;
        size -= 2;
        m_byUnicode = 1;
    }
    if (!m_byUnicode) return ParseText<1>({data, size});
    if (size % 2) {
        XDirector::DebugLog("%s\n[XTable::LoadTableFromMemory]警告：UTF-16表格文件长度%lu不是偶数！", m_szName,
                            static_cast<unsigned long>(size));
        return 0;
    }
    return ParseText<2>({data, size / 2});
}

template <int W>
int XTable::ParseText(const XText& text) {
    struct XHeadRow {
        const char* m_szMarker;
        const char* m_szMissing;
        int (XTable::*m_pParse)(const XText&);
    };
    static const XHeadRow s_astHeads[] = {
        {"DTD", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据类型定义！", &XTable::ParseDataType<W>},
        {"NAM", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据名称定义！", &XTable::ParseDataName<W>},
        {"RAN", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据取值范围定义！", &XTable::ParseDataRange<W>},
    };
    for (const XHeadRow& head : s_astHeads) {
        const size_t at = FindRow<W>(text, head.m_szMarker);
        if (at == NOT_FOUND) {
            XDirector::DebugLog("%s\n%s", m_szName, head.m_szMissing);
            return 0;
        }
        if (!(this->*head.m_pParse)(Tail<W>(text, at))) return 0;
    }
    return ParseData<W>(text);
}

// The cell types and column infos for the counts of the type row's first pass.
int XTable::AllocColumns(size_t tabs, size_t hashes) {
    if (tabs <= hashes) {
        XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：表格列数为0！", m_szName);
        return 0;
    }
    if (tabs >= 0xFFFF) {
        XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：表格列数超过上限！", m_szName);
        return 0;
    }
    const uint16_t cells = uint16_t(tabs), cols = uint16_t(tabs - hashes);
    m_pbyCellType = new (std::nothrow) uint8_t[cells];
    if (!m_pbyCellType) {
        XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：申请内存失败！解析获得实际列数%d", m_szName, cells);
        return 0;
    }
    m_wCellCount = cells;
    AddMemory(cells);
    m_pstColInfo = new (std::nothrow) tagXTableInfoCol[cols]();
    if (!m_pstColInfo) {
        XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：申请内存失败！解析获得列数%d", m_szName, cols);
        return 0;
    }
    m_wColCount = cols;
    AddMemory(cols * sizeof(tagXTableInfoCol));
    return 1;
}

template <int W>
int XTable::ParseDataType(const XText& row) {
    const size_t end = LineEnd<W>(row, 0);
    size_t tabs = 0, hashes = 0;
    for (size_t at = 0; at < end; ++at) {
        const unsigned unit = UnitAt<W>(row, at);
        tabs += unit == '\t';
        hashes += unit == '#';
    }
    if (!AllocColumns(tabs, hashes)) return 0;
    const uint16_t cells = m_wCellCount, cols = m_wColCount;

    unsigned colsFound = 0, cellsFound = 0;
    uint32_t rowSize = 0;
    const bool ok = ForEachCell<W>(row, Find<W>(row, 0, end, '\t'), end, [&](unsigned cell, size_t from) {
        const uint8_t type = MatchType<W>(row, from, end);
        if (type == XTABLE_COL_TYPES) {
            XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：数据类型匹配失败！第%d列", m_szName, int(cell + 1));
            return NOT_FOUND;
        }
        const unsigned colsAfter = colsFound + (type != XTABLE_COL_SKIP);
        if (colsAfter > cols || cell >= cells) {
            XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：第二次解析列数超过分配的内存！[%d > %d || %d > %d]",
                                m_szName, int(colsAfter), int(cols), int(cell + 1), int(cells));
            return NOT_FOUND;
        }
        m_pbyCellType[cell] = type;
        cellsFound = cell + 1;
        const size_t to = Find<W>(row, from, end, '\t');
        if (type == XTABLE_COL_SKIP) return to;
        tagXTableInfoCol& info = m_pstColInfo[colsFound++];
        info.m_byType = type;
        info.m_dwOffset = rowSize;
        rowSize += tagXTableInfoCol::SizeOf(type);
        if (rowSize > 0xFFFF) {
            XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：数据行长度超过上限！第%d列", m_szName, int(cell + 1));
            return NOT_FOUND;
        }
        return to;
    });
    if (!ok) return 0;
    if (colsFound != cols || cellsFound != cells) {
        XDirector::DebugLog("%s\n[XTable::ParseDataType]警告：第二次解析列数和第一次不一致！[%d != %d || %d != %d]",
                            m_szName, int(colsFound), int(cols), int(cellsFound), int(cells));
        return 0;
    }
    m_wRowSize = uint16_t(rowSize);
    return 1;
}

// Walks the cells of text[from, to) after the type row's cells: more cells
// than it has stop the walk with the message of `function`; "#" cells are
// passed over, and visit(col, cell, at) gets every other one and returns where
// it ends, or NOT_FOUND to stop.
template <int W, typename Visit>
int XTable::ForEachColumnCell(const XText& text, size_t from, size_t to, const char* function, Visit visit) {
    unsigned short col = 0;
    return ForEachCell<W>(text, from, to, [&](unsigned cell, size_t at) {
        if (cell >= m_wCellCount) {
            XDirector::DebugLog("%s\n[XTable::%s]警告：解析列数超过分配的内存！[%d >= %d || %d >= %d]", m_szName, function,
                                int(col), int(m_wColCount), int(cell), int(m_wCellCount));
            return NOT_FOUND;
        }
        if (m_pbyCellType[cell] == XTABLE_COL_SKIP) return Find<W>(text, at, to, '\t');
        return visit(col++, cell, at);
    }) ? 1 : 0;
}

template <int W>
int XTable::ParseDataName(const XText& row) {
    const size_t end = LineEnd<W>(row, 0);
    return ForEachColumnCell<W>(row, Find<W>(row, 0, end, '\t'), end, "ParseDataName",
                                [&](unsigned short col, unsigned, size_t from) {
                                    const size_t to = Find<W>(row, from, end, '\t');
                                    return SetColName<W>(m_pstColInfo[col], Slice<W>(row, from, to)) ? to : NOT_FOUND;
                                });
}

// The name is the cell's text up to a CR or LF; always GBK.
template <int W>
int XTable::SetColName(tagXTableInfoCol& info, const XText& cell) {
    const size_t len = Find<W>(cell, 0, Find<W>(cell, 0, cell.m_nLen, '\r'), '\n');
    const char* gbk = reinterpret_cast<const char*>(cell.m_pbyText);
    size_t bytes = len;
    if constexpr (W == 2) {
        uint16_t units[MAX_WIDE_NAME_UNITS + 1];
        const size_t kept = std::min(len, MAX_WIDE_NAME_UNITS);
        for (size_t i = 0; i < kept; ++i) units[i] = uint16_t(UnitAt<W>(cell, i));
        units[kept] = 0;
        gbk = _stXStrCnvMainTh.XUNICODE_TO_GB2312(reinterpret_cast<const char*>(units));
        bytes = std::strlen(gbk);
    }
    delete[] info.m_szName;
    info.m_szName = new (std::nothrow) char[bytes + 1];
    if (!info.m_szName) {
        XDirector::DebugLog("%s\n[XTable::ParseDataName]警告：申请内存失败！", m_szName);
        return 0;
    }
    std::memcpy(info.m_szName, gbk, bytes);
    info.m_szName[bytes] = '\0';
    AddMemory(bytes + 1);
    return 1;
}

template <int W>
int XTable::ParseDataRange(const XText& row) {
    const size_t end = LineEnd<W>(row, 0);
    const auto range = [&](unsigned short col, unsigned cell, size_t from) {
        const size_t to = Find<W>(row, from, end, '\t');
        // "[" min "," max "]", each of 1 to 14 characters.
        const size_t open = Find<W>(row, from, to, '[');
        const size_t comma = open < to ? Find<W>(row, open + 1, to, ',') : to;
        const size_t close = comma < to ? Find<W>(row, comma + 1, to, ']') : to;
        if (close >= to || comma - open - 1 < 1 || comma - open - 1 > 14 || close - comma - 1 < 1 ||
            close - comma - 1 > 14) {
            XDirector::DebugLog("%s\n[XTable::ParseDataRange]警告：第%d列数据取值范围解析失败！", m_szName, int(cell));
            return NOT_FOUND;
        }
        tagXTableInfoCol& info = m_pstColInfo[col];
        const bool isSigned = tagXTableInfoCol::IsSigned(info.m_byType);
        size_t stop;
        info.m_dwMin = Clamp32(ReadNumber<W>(row, open + 1, comma, stop), isSigned);
        info.m_dwMax = Clamp32(ReadNumber<W>(row, comma + 1, close, stop), isSigned);
        return to;
    };
    return ForEachColumnCell<W>(row, Find<W>(row, 0, end, '\t'), end, "ParseDataRange", range);
}

template <int W>
int XTable::ParseData(const XText& whole) {
    // A zero unit ends the data for both passes, so the second never meets a
    // row that the first did not count.
    const XText text{whole.m_pbyText, FindFar<W>(whole, 0, whole.m_nLen, 0)};
    uint32_t rows = 0, maxId = 0;
    const bool known = ForEachLine<W>(text, [&](int line, size_t from, size_t end) {
        uint32_t id;
        size_t cells;
        if (ReadRowId<W>(text, from, end, id, cells)) {
            ++rows;
            maxId = std::max(maxId, id);
        } else if (!IsOtherKnownLine<W>(text, from, end)) {
            XDirector::DebugLog("%s\n[XTable::ParseData]警告：第%d行数据编号解析失败！", m_szName, line);
            return false;
        }
        return true;
    });
    if (!known) return 0;
    if (rows == 0) {
        XDirector::DebugLog("%s\n[XTable::ParseData]警告：未发现数据行！", m_szName);
        return 0;
    }
    // One slot per id up to the largest: at most 26,214,400 pointers. Zeroed
    // pages come from calloc untouched, so a sparse index costs little memory.
    const uint32_t limit = maxId + 1;
    m_ppRowData = static_cast<char**>(std::calloc(limit, sizeof(char*)));
    if (!m_ppRowData) {
        XDirector::DebugLog("%s\n[XTable::ParseData]警告：申请内存失败！需要%d行索引", m_szName, int(limit));
        return 0;
    }
    m_dwMaxRowID = limit;
    m_dwRowCount = rows;
    AddMemory(size_t(limit) * sizeof(char*));
    uint32_t records = 0;
    const int ok = ParseRows<W>(text, records);
    // Counted once: the records made, whether or not all rows parsed.
    AddMemory(size_t(records) * m_wRowSize);
    return ok;
}

// The second pass: one record per data row, into the index.
template <int W>
int XTable::ParseRows(const XText& text, uint32_t& records) {
    return ForEachLine<W>(text, [&](int line, size_t from, size_t end) {
        uint32_t id;
        size_t cells;
        if (!ReadRowId<W>(text, from, end, id, cells)) return true;
        if (m_ppRowData[id]) {
            XDirector::DebugLog("%s\n[XTable::ParseData]警告：表索引被重复使用！ID[%d]在%d行", m_szName, int(id), line);
            return false;
        }
        char* record = new (std::nothrow) char[m_wRowSize]();
        if (!record) {
            XDirector::DebugLog("%s\n[XTable::ParseData]警告：申请内存失败！ID[%d]在%d行需要%d字节", m_szName, int(id),
                                line, int(m_wRowSize));
            return false;
        }
        m_ppRowData[id] = record;
        ++records;
        if (!ParseRowData<W>(record, Slice<W>(text, cells, end))) {
            XDirector::DebugLog("%s\n[XTable::ParseData]警告：解析数据失败！ID[%d]在%d行", m_szName, int(id), line);
            return false;
        }
        return true;
    }) ? 1 : 0;
}

template <int W>
int XTable::ParseRowData(char* record, const XText& cells) {
    return ForEachColumnCell<W>(cells, 0, cells.m_nLen, "ParseRowData", [&](unsigned short col, unsigned, size_t from) {
        return ParseColData<W>(record, col, cells, from);
    });
}

// The cell of column col that starts at from in the row's cells; returns where
// it ends, or NOT_FOUND after its message. A number is read up to its first
// other character, and the cell's rest is passed over.
template <int W>
size_t XTable::ParseColData(char* record, unsigned short col, const XText& cells, size_t from) {
    const size_t to = cells.m_nLen;
    if (from >= to || UnitAt<W>(cells, from) == '\t') {
        XDirector::DebugLog("%s\n[XTable::ParseColData]警告：第%d列没有发现数据！", m_szName, int(col));
        return NOT_FOUND;
    }
    const tagXTableInfoCol& info = m_pstColInfo[col];
    if (info.m_byType == XTABLE_COL_STRING) {
        const size_t end = Find<W>(cells, from, to, '\t');
        return ParseString<W>(record, col, Slice<W>(cells, from, end)) ? end : NOT_FOUND;
    }
    size_t stop;
    const int64_t value = ReadNumber<W>(cells, from, to, stop);
    if (!Fits32(value, tagXTableInfoCol::IsSigned(info.m_byType)) || !info.InRange(uint32_t(value))) {
        XDirector::DebugLog("%s\n[XTable::ParseColData]警告：第%d列数值越界！", m_szName, int(col));
        return NOT_FOUND;
    }
    info.Write(record, uint32_t(value));
    return Find<W>(cells, stop, to, '\t');
}

// Copies the cell into a new chunk of the run and stores its handle.
template <int W>
int XTable::ParseString(char* record, unsigned short col, const XText& cell) {
    if (cell.m_nLen > MAX_STRING_UNITS) {
        XDirector::DebugLog("%s\n[XTable::ParseColData]警告：第%d列字符串过长！", m_szName, int(col));
        return 0;
    }
    ZUNP::XStrBuffer* chunk;
    if constexpr (W == 1) {
        chunk = new (std::nothrow) ZUNP::XStrBuffer(reinterpret_cast<const char*>(cell.m_pbyText), cell.m_nLen);
    } else {
        // The chunk reads the units byte-wise, so their address need not be aligned.
        chunk = new (std::nothrow) ZUNP::XStrBuffer(reinterpret_cast<const uint16_t*>(cell.m_pbyText), cell.m_nLen);
    }
    // A chunk that exists is in the run already, text or not: the run frees it.
    if (chunk && !m_pStrBuf) m_pStrBuf = chunk;
    if (!chunk || !chunk->GetText()) {
        XDirector::DebugLog("%s\n[XTable::ParseColData]警告：第%d列申请内存失败！", m_szName, int(col));
        return 0;
    }
    const size_t capacity = m_apString.capacity();
    m_apString.push_back(chunk->GetText());
    if (m_apString.capacity() != capacity) AddMemory((m_apString.capacity() - capacity) * sizeof(const void*));
    m_pstColInfo[col].Write(record, uint32_t(m_apString.size()));
    return 1;
}

bool XTable::IsRowValid(unsigned long row) const {
    return m_ppRowData && row < m_dwMaxRowID && m_ppRowData[row];
}

bool XTable::IsColValid(unsigned short col) const {
    if (!m_pstColInfo) {
        XDirector::DebugLog("%s\n[XTable::IsColValid]警告：表列信息不存在！", m_szName);
        return false;
    }
    if (col >= m_wColCount) {
        XDirector::DebugLog("%s\n[XTable::IsColValid]警告：传入的文件列数%d超过上限！", m_szName, int(col));
        return false;
    }
    return true;
}

const tagXTableInfoCol* XTable::GetColInfo(unsigned short col) const {
    return m_pstColInfo && col < m_wColCount ? &m_pstColInfo[col] : nullptr;
}

const void* XTable::GetRowData(unsigned long row, int size) const {
    if (!IsRowValid(row)) return nullptr;
    if (size != int(m_wRowSize)) {
        XDirector::DebugLog("%s\n[XTable::GetRowData]警告：获取第%d行数据结构体大小不一致！", m_szName, int(row));
        return nullptr;
    }
    return m_ppRowData[row];
}

uint32_t XTable::GetMaxRowID() const { return m_dwMaxRowID; }

uint8_t XTable::IsUnicode() const { return m_byUnicode; }

// The record of row when the row exists and col is valid, else null after the
// getter's message.
const char* XTable::CheckedRow(unsigned long row, unsigned short col, const char* getter) const {
    if (!IsRowValid(row)) {
        XDirector::DebugLog("%s\n[XTable::%s]警告：获取第%d行数据出错！", m_szName, getter, int(row));
        return nullptr;
    }
    if (!IsColValid(col)) {
        XDirector::DebugLog("%s\n[XTable::%s]警告：获取第%d行%d列数据出错！", m_szName, getter, int(row), int(col));
        return nullptr;
    }
    return m_ppRowData[row];
}

uint32_t XTable::GetNumberChecked(unsigned long row, unsigned short col, bool isSigned) const {
    const char* getter = isSigned ? "GetSignedNumber" : "GetUnsignedNumber";
    const char* record = CheckedRow(row, col, getter);
    if (!record) return 0xFFFFFFFFu;
    const tagXTableInfoCol& info = m_pstColInfo[col];
    if (info.m_byType == XTABLE_COL_STRING || tagXTableInfoCol::IsSigned(info.m_byType) != isSigned) {
        XDirector::DebugLog("%s\n[XTable::%s]警告：第%d列数据类型不是%s数字！", m_szName, getter, int(col),
                            isSigned ? "符号" : "无符号");
        return 0xFFFFFFFFu;
    }
    const uint32_t value = info.GetNumber(record);
    if (value == tagXTableInfoCol::NOT_A_NUMBER) {
        XDirector::DebugLog("%s\n[XTable::%s]警告：获取第%d行%d列数据失败！", m_szName, getter, int(row), int(col));
        return 0xFFFFFFFFu;
    }
    return value;
}

uint32_t XTable::GetUnsignedNumber(unsigned long row, unsigned short col) const {
    return GetNumberChecked(row, col, false);
}

int32_t XTable::GetSignedNumber(unsigned long row, unsigned short col) const {
    return int32_t(GetNumberChecked(row, col, true));
}

const char* XTable::GetString(unsigned long row, unsigned short col) const {
    const char* record = CheckedRow(row, col, "GetString");
    if (!record) return nullptr;
    const tagXTableInfoCol& info = m_pstColInfo[col];
    if (info.m_byType != XTABLE_COL_STRING) {
        XDirector::DebugLog("%s\n[XTable::GetString]警告：第%d列数据类型不是字符串！", m_szName, int(col));
        return nullptr;
    }
    return GetStringByHandle(info.GetHandle(record));
}

const char* XTable::GetStringByHandle(uint32_t handle) const {
    if (handle == 0 || handle > m_apString.size()) return nullptr;
    return static_cast<const char*>(m_apString[handle - 1]);
}

const uint16_t* XTable::GetWideStringByHandle(uint32_t handle) const {
    return m_byUnicode ? reinterpret_cast<const uint16_t*>(GetStringByHandle(handle)) : nullptr;
}

int XTable::GetRowData(unsigned long row, lua_State* L) const {
    if (!L) return -1;
    if (!IsRowValid(row) || !lua_checkstack(L, 3)) return 0;
    lua_createtable(L, 0, m_wColCount);
    for (unsigned short col = 0; col < m_wColCount; ++col) {
        const tagXTableInfoCol& info = m_pstColInfo[col];
        if (!info.m_szName) continue;
        if (info.m_byType != XTABLE_COL_STRING) {
            if (tagXTableInfoCol::IsSigned(info.m_byType))
                lua_pushinteger(L, lua_Integer(GetSignedNumber(row, col)));
            else
                lua_pushinteger(L, lua_Integer(GetUnsignedNumber(row, col)));
        } else if (const uint16_t* wide = GetWideStringByHandle(info.GetHandle(m_ppRowData[row]))) {
            lua_pushlstring(L, reinterpret_cast<const char*>(wide), 2 * (ZUNP::WideLen(wide, MAX_STRING_UNITS) + 1));
        } else if (const char* text = GetStringByHandle(info.GetHandle(m_ppRowData[row]))) {
            lua_pushstring(L, text);
        } else {
            continue;
        }
        lua_setfield(L, -2, info.m_szName);
    }
    return 1;
}
