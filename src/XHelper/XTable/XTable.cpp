/*
 * Stores one parsed table and answers checked reads of its cells. A load first clears the old
 * contents and then lets XTableParser fill the fields in place. A getter goes from the row id to
 * the record and from the column to its description, which decodes the field; a text takes one
 * more step, from its handle into the string store. Memory is booked both in m_dwExtraMem and in
 * the global XMemLog::m_dwTable, so that a table can later take back its own share.
 */
#include "XHelper/XTable/XTable.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XGbkCut.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "XHelper/XTable/XTableParser.h"
#include "engine/io/FileUtils.h"

namespace {

const char s_szUnknownName[] = "[未知表格]";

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
    // The object itself is booked apart from m_dwExtraMem: Clear leaves this part alone, and the
    // destructor takes it back.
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

// Keeps at most 359 bytes, cut by XGbkCutLength so that no double-byte character is split, and
// leaves room for the terminator.
void XTable::SetName(const char* path) {
    const size_t len = XGbkCutLength(path, NAME_SIZE - 1);
    std::memcpy(m_szName, path, len);
    m_szName[len] = '\0';
}

// Both counters must move by the same amount, since Clear subtracts m_dwExtraMem from the global
// one as a single sum.
void XTable::AddMemory(size_t bytes) {
    m_dwExtraMem += uint32_t(bytes);
    XMemLog::m_dwTable += uint32_t(bytes);
}

// The types take one byte per cell, so m_wCellCount is also the byte count to take back and must
// not change while the array lives. The early return keeps a second call from subtracting it
// again.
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
    // Swapping with an empty vector also gives up the capacity, which clear() would keep. The
    // pointers led into the chunks just deleted.
    std::vector<const void*>().swap(m_apString);
    if (m_ppRowData) {
        // Ids without a row have a null slot, which free accepts.
        for (uint32_t id = 0; id < m_dwMaxRowID; ++id) std::free(m_ppRowData[id]);
        std::free(m_ppRowData);
        m_ppRowData = nullptr;
    }
    // Must come before the subtraction and the zeroing below, as it lowers both counters itself by
    // m_wCellCount. With 1000 bytes booked and 20 cells it takes off 20, and the subtraction below
    // takes the other 980.
    FreeCellTypes();
    if (m_pstColInfo) {
        // Each column name is an array of its own, so the names go before the array that points to
        // them, while m_wColCount still holds its length.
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
        // Only the parse needs the cell types, so they go whether it succeeded or failed.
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
        // Set after Clear, which resets the name. A load from memory sets none, so its log lines
        // carry the unknown-table name.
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
            XDebugLog::Log("[XTable::LoadTableFromFile]警告：[FILE]打开文件“%s”失败", path);
            return 0;
        }
        if (file.m_dwSize == 0) {
            XDebugLog::Log("[XTable::LoadTableFromFile]警告：[FILE]获取文件“%s”大小失败", path);
            return 0;
        }
        if (!XTableParser(*this).Parse(reinterpret_cast<char*>(file.m_pData), file.m_dwSize)) {
            XDebugLog::Log("[XTable::LoadTableFromFile]警告：[FILE]解析文件“%s”失败！", path);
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
        return XTableParser(*this).Parse(text, len);
    } catch (...) {
        X_LOG_CATCH();
        return 0;
    }
}

// The index and the bound are tested before the slot is read. With rows 5 and 9 the limit is 10:
// row 7 passes the bound but has a null slot, and row 10 is refused by the bound.
bool XTable::IsRowValid(unsigned long row) const { return m_ppRowData && row < m_dwMaxRowID && m_ppRowData[row]; }

bool XTable::IsColValid(unsigned short col) const {
    if (!m_pstColInfo) {
        XDebugLog::Log("%s\n[XTable::IsColValid]警告：表列信息不存在！", m_szName);
        return false;
    }
    if (col >= m_wColCount) {
        XDebugLog::Log("%s\n[XTable::IsColValid]警告：传入的文件列数%d超过上限！", m_szName, int(col));
        return false;
    }
    return true;
}

const tagXTableInfoCol* XTable::GetColInfo(unsigned short col) const {
    return m_pstColInfo && col < m_wColCount ? &m_pstColInfo[col] : nullptr;
}

const void* XTable::GetRowData(unsigned long row, int size) const {
    if (!IsRowValid(row)) return nullptr;
    // Compares totals only: a struct with the same size but its fields in another order passes.
    if (size != int(m_wRowSize)) {
        XDebugLog::Log("%s\n[XTable::GetRowData]警告：获取第%d行数据结构体大小不一致！", m_szName, int(row));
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
        XDebugLog::Log("%s\n[XTable::%s]警告：获取第%d行数据出错！", m_szName, getter, int(row));
        return nullptr;
    }
    // IsColValid logs its own reason first, so a bad column leaves two messages.
    if (!IsColValid(col)) {
        XDebugLog::Log("%s\n[XTable::%s]警告：获取第%d行%d列数据出错！", m_szName, getter, int(row), int(col));
        return nullptr;
    }
    return m_ppRowData[row];
}

// Shared by both number getters; isSigned selects the column types accepted and the getter name in
// the log.
uint32_t XTable::GetNumberChecked(unsigned long row, unsigned short col, bool isSigned) const {
    const char* getter = isSigned ? "GetSignedNumber" : "GetUnsignedNumber";
    const char* record = CheckedRow(row, col, getter);
    if (!record) return 0xFFFFFFFFu;
    const tagXTableInfoCol& info = m_pstColInfo[col];
    if (info.m_byType == XTABLE_COL_STRING || tagXTableInfoCol::IsSigned(info.m_byType) != isSigned) {
        XDebugLog::Log("%s\n[XTable::%s]警告：第%d列数据类型不是%s数字！", m_szName, getter, int(col),
                            isSigned ? "符号" : "无符号");
        return 0xFFFFFFFFu;
    }
    const uint32_t value = info.GetNumber(record);
    if (value == tagXTableInfoCol::NOT_A_NUMBER) {
        XDebugLog::Log("%s\n[XTable::%s]警告：获取第%d行%d列数据失败！", m_szName, getter, int(row), int(col));
        return 0xFFFFFFFFu;
    }
    return value;
}

uint32_t XTable::GetUnsignedNumber(unsigned long row, unsigned short col) const {
    return GetNumberChecked(row, col, false);
}

int32_t XTable::GetSignedNumber(unsigned long row, unsigned short col) const {
    // The cast turns the failure value 0xFFFFFFFF into -1.
    return int32_t(GetNumberChecked(row, col, true));
}

const char* XTable::GetString(unsigned long row, unsigned short col) const {
    const char* record = CheckedRow(row, col, "GetString");
    if (!record) return nullptr;
    const tagXTableInfoCol& info = m_pstColInfo[col];
    if (info.m_byType != XTABLE_COL_STRING) {
        XDebugLog::Log("%s\n[XTable::GetString]警告：第%d列数据类型不是字符串！", m_szName, int(col));
        return nullptr;
    }
    // A missing cell holds handle 0, which comes back as null without a log line.
    return GetStringByHandle(info.GetHandle(record));
}

const char* XTable::GetStringByHandle(uint32_t handle) const {
    // Handles count from 1 and the vector from 0: with three texts, handles 1 to 3 read elements 0
    // to 2, while 0 and 4 give null.
    if (handle == 0 || handle > m_apString.size()) return nullptr;
    return static_cast<const char*>(m_apString[handle - 1]);
}

const uint16_t* XTable::GetWideStringByHandle(uint32_t handle) const {
    // Only a wide table stores 16-bit units, so 8-bit text is never handed out under this type.
    return m_byUnicode ? reinterpret_cast<const uint16_t*>(GetStringByHandle(handle)) : nullptr;
}
