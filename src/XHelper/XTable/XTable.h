#pragma once
// One data table: a tab-separated ".xls" text turned into packed binary rows
// addressed by row id.
//
// The text: an optional "XENC" marker (the rest is scrambled and restored in
// place), then an optional UTF-16LE byte-order mark (a wide table: every
// character below is a 16-bit unit), then lines ended by CR LF (an LF or a CR
// alone ends nothing): the type row "DTD", the name row "NAM", the range row
// "RAN", comment lines "#" and data rows "<id>\t<cells>" (1 to 8 digits, the id
// below 26,214,400). Cells are split by TAB; a run of TABs is one separator.
// The last line may end at the end of the text without its CR LF; a zero
// byte (unit) ends the data rows. Nothing is ever read beyond the given length.
// A wide text of an odd byte count is refused, and so is a text cell longer
// than 65,534 characters (a chunk's size is 16-bit).
//
// A row record packs the fields of the non-"#" columns in column order with no
// padding; tagXTableInfoCol::SizeOf gives each field's size. A "STRING" field
// is a 4-byte little-endian handle into the table's own string store (not a
// pointer, so record sizes are the same on every host): 0 means "no string"
// (the cell was missing), 1 and up name the texts in the order they were
// read. Readers of records resolve a handle with GetStringByHandle (8-bit
// text, or the UTF-16LE bytes of a wide table) or GetWideStringByHandle (units
// of a wide table). Records and texts stay valid until Clear, the next load or
// the destruction.
//
// Numbers: 8-bit tables read cells like the C library's decimal conversion
// (leading white space, a sign, digits up to the first other character; the
// rest of the cell is passed over); wide
// tables read an optional "-" and digits. A cell value outside the column's
// 32-bit range ([-2^31, 2^31-1] for signed columns, [-2^31, 2^32-1] for
// unsigned ones, where negatives wrap as in 32-bit arithmetic) fails the load
// as out of bounds; a range-row limit outside it is clamped to it.
//
// Memory: the object, the cell types (while parsing), the column infos and
// their names, the row index, every record and the string store's handle index
// are counted in XMemLog::m_dwTable; the string chunks in XMemLog::m_dwStrBuf.
// The row index has one pointer per id up to the largest: at most 26,214,400
// of them, 200 MiB here; it comes zeroed from calloc, so the pages of a sparse
// index that no row touches cost nothing.
//
// Loaded and read on the GL thread: the load builds a run of ZUNP::XStrBuffer
// chunks through the thread's tail and ends it. XTableParser reads the text
// into the table (with XTableScanner's searches); this class stores and reads
// it, and the Lua row push is in XTableLua.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "XHelper/XTable/tagXTableInfoCol.h"

struct lua_State;
namespace ZUNP {
class XStrBuffer;
}

// Final: nothing derives from a table, so the destructor need not be virtual.
class XTable final {
public:
    XTable();
    ~XTable();
    XTable(const XTable&) = delete;
    XTable& operator=(const XTable&) = delete;

    // len 0 or below: name is a file path, read with LoadTableFromFile. Above 0:
    // name is a writable buffer of len bytes, read with LoadTableFromMemory
    // (a scrambled buffer is restored in place). Returns 1 or 0.
    virtual int LoadTable(const char* name, int len);
    // The text of a "STRING" cell (8-bit, or UTF-16LE bytes in a wide table);
    // null after a log line for a bad row, column or type, null for a missing cell.
    virtual const char* GetString(unsigned long row, unsigned short col) const;
    // "CHAR" as its byte 0 to 255, "SHORT" sign-extended, "LONG" as stored; -1
    // after a log line on any failure.
    virtual int32_t GetSignedNumber(unsigned long row, unsigned short col) const;
    // "BYTE", "WORD", "DWORD" zero-extended; 0xFFFFFFFF after a log line on failure.
    virtual uint32_t GetUnsignedNumber(unsigned long row, unsigned short col) const;
    // The record of row when size is the record size; null for a missing row,
    // null with a warning when the sizes differ.
    virtual const void* GetRowData(unsigned long row, int size) const;
    // The largest row id plus 1 (0 when empty).
    virtual uint32_t GetMaxRowID() const;
    virtual uint8_t IsUnicode() const;

    // Pushes one Lua table keyed by column name (numbers as integers, texts as
    // strings; a wide table's texts as their UTF-16LE bytes with the two
    // terminating zero bytes; missing texts and unnamed columns are left out).
    // Returns 1, 0 for a missing row (nothing pushed), -1 for a null state.
    int GetRowData(unsigned long row, lua_State* L) const;

    // Reads the whole file through the engine's file utility and parses it.
    int LoadTableFromFile(const char* path);
    // Parses len bytes of text; the text is restored in place when scrambled.
    int LoadTableFromMemory(char* text, unsigned long len);
    // Frees everything and resets the name to "[未知表格]".
    void Clear();

    bool IsRowValid(unsigned long row) const;
    // Logs why a column is not valid.
    bool IsColValid(unsigned short col) const;

    // A record's string handle resolved: null for 0 or an unknown handle. The
    // wide form is null for an 8-bit table.
    const char* GetStringByHandle(uint32_t handle) const;
    const uint16_t* GetWideStringByHandle(uint32_t handle) const;

    uint32_t GetRowCount() const { return m_dwRowCount; }
    uint16_t GetColCount() const { return m_wColCount; }
    uint16_t GetRowSize() const { return m_wRowSize; }
    // The description of column col (non-"#" columns from 0), null past the end.
    const tagXTableInfoCol* GetColInfo(unsigned short col) const;
    const char* GetName() const { return m_szName; }

    static constexpr uint32_t ROW_ID_LIMIT = 26214400;  // row ids lie below it
    static constexpr size_t NAME_SIZE = 360;

    // A text cell's units at most: a chunk's size field is 16-bit and counts
    // the terminator too.
    static constexpr size_t MAX_STRING_UNITS = 0xFFFE;

private:
    // The parser fills the fields below; the table only stores and reads them.
    friend class XTableParser;

    const char* CheckedRow(unsigned long row, unsigned short col, const char* getter) const;
    uint32_t GetNumberChecked(unsigned long row, unsigned short col, bool isSigned) const;
    void SetName(const char* path);
    void AddMemory(size_t bytes);
    void FreeCellTypes();

    uint16_t m_wColCount;                 // non-"#" columns
    tagXTableInfoCol* m_pstColInfo;       // one per non-"#" column
    uint16_t m_wRowSize;                  // bytes of a record
    uint16_t m_wCellCount;                // all columns, "#" ones included
    uint8_t* m_pbyCellType;               // one type per cell, only while parsing
    uint32_t m_dwRowCount;                // data rows
    uint32_t m_dwMaxRowID;                // largest id + 1: the length of the row index
    char** m_ppRowData;                   // records by row id, null where no row has the id
    ZUNP::XStrBuffer* m_pStrBuf;          // first chunk of the texts; frees the whole run
    char m_szName[NAME_SIZE];             // the file's path, or "[未知表格]"
    uint32_t m_dwExtraMem;                // what the table added to XMemLog::m_dwTable beyond itself
    uint8_t m_byUnicode;                  // 1 for a wide table
    std::vector<const void*> m_apString;  // handle - 1 -> text of a chunk
};

// A new empty table on the heap, null when it cannot be made.
XTable* GetXTable();
// Destroys a table from GetXTable and clears the pointer.
void DelXTable(XTable*& table);
