#pragma once
// The parse of a data table's text (see XTable.h for the format) into an
// empty XTable: the type, name and range rows, then two passes over the data
// rows (count and size the row index, then one record per row). Every failure
// is logged with the table's name and ends the parse with 0; what was built so
// far stays in the table, which frees it on its next Clear.
#include <cstddef>
#include <cstdint>

class XTable;
struct tagXTableInfoCol;
template <int W>
class XTableScanner;

class XTableParser {
public:
    explicit XTableParser(XTable& table);

    // Parses len bytes of text; a scrambled text is restored in place. 1 or 0.
    int Parse(char* text, unsigned long len);

private:
    int ParseAll(char* text, unsigned long len);
    template <int W>
    int ParseText(const XTableScanner<W>& text);
    template <int W>
    int ParseDataType(const XTableScanner<W>& row);
    int AllocColumns(size_t tabs, size_t hashes);
    template <int W, typename Visit>
    int ForEachColumnCell(const XTableScanner<W>& text, size_t from, size_t to, const char* function, Visit visit);
    template <int W>
    int ParseDataName(const XTableScanner<W>& row);
    template <int W>
    int ParseDataRange(const XTableScanner<W>& row);
    template <int W>
    int ParseData(const XTableScanner<W>& text);
    template <int W>
    int ParseRows(const XTableScanner<W>& text, uint32_t& records);
    template <int W>
    int ParseRowData(char* record, const XTableScanner<W>& cells);
    template <int W>
    size_t ParseColData(char* record, unsigned short col, const XTableScanner<W>& cells, size_t from);
    void ReserveStrings(uint32_t rows);
    void CountStringRoom(size_t capacityBefore);
    template <int W>
    int ParseString(char* record, unsigned short col, const XTableScanner<W>& cell);
    template <int W>
    int SetColName(tagXTableInfoCol& info, const XTableScanner<W>& cell);

    XTable& m_table;
};
