#pragma once
// The table writer: turns a readable table source into the bytes of an ".xls"
// data table.
//
// The source is UTF-8 text with LF line ends (a CR before an LF is dropped),
// TAB-separated, holding the lines of the table as they are: the type row
// "DTD\t...", the name row "NAM\t...", the range row "RAN\t...", comment lines
// "#..." and data rows "<id>\t...". The writer does not judge the table; load
// the result with XTable for that.
//
// The table: every line ended by CR LF (the last one too), encoded as GBK
// (code page 936) or, for a wide table, as UTF-16LE behind the byte-order mark
// 0xFF 0xFE; a scrambled table carries the marker "XENC" and the scrambled rest.
#include <string>
#include <string_view>

namespace xtable {

struct WriteOptions {
    bool m_bWide = false;      // UTF-16LE with the byte-order mark, else GBK
    bool m_bScramble = false;  // "XENC" marker and scrambled rest
};

// The table bytes of source, or false with the reason in error: text that is
// not UTF-8, a character that GBK cannot hold, or bytes that the table would
// read otherwise (a zero byte, which ends a table's data; a plain table that
// starts with the marker "XENC").
bool writeTable(std::string_view source, const WriteOptions& options, std::string& table, std::string& error);

}  // namespace xtable
