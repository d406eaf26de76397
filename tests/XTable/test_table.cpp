// The data-table loader: layouts, numbers, ids, wide and scrambled tables, the
// getters with their messages, Lua rows, memory accounting and bad input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <lua.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TableTestUtil.h"
#include "XBase/XMemLog.h"
#include "support/LogCapture.h"

namespace {

using namespace std::string_literals;
using xtest::CrLf;
using xtest::LoadBytes;
using xtest::Written;

// One BYTE column "a" in [0,100] and one WORD column "b" in [0,1000], then rows.
std::string TwoColumns(const std::vector<std::string>& rows) {
    std::vector<std::string> lines = {"DTD\tBYTE\tWORD", "NAM\ta\tb", "RAN\t[0,100]\t[0,1000]"};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return CrLf(lines);
}

// Records are packed, so a 32-bit field may start at an odd offset such as 5; copying avoids an
// unaligned read.
uint32_t Field32(const void* record, size_t offset) {
    uint32_t value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

class XTableTest : public ::testing::Test {
protected:
    // Declared before the table, so it is built first and destroyed last and also catches what the
    // table logs while it is built or destroyed.
    xtest::LogCapture m_log;
    XTable m_table;
};

// ---- layout -------------------------------------------------------------------

TEST_F(XTableTest, PacksFieldsWithoutPaddingAndChecksTheStatedSize) {
    // The column marked # takes no space and no index. What remains is a string handle at 0, a
    // byte at 4 and a DWORD at 5, 9 bytes in all; padding would have moved the DWORD to 8.
    ASSERT_EQ(LoadBytes(m_table, CrLf({"DTD\t#\tSTRING\tBYTE\tDWORD", "NAM\tnote\tszName\tbyKind\tdwValue",
                                       "RAN\t[0,0]\t[0,0]\t[0,255]\t[0,4294967295]",
                                       "3\tskipped\thello\t7\t4000000000", "4\tskipped\tworld\t8\t1"})),
              1);
    EXPECT_EQ(m_table.GetRowSize(), 9);
    EXPECT_EQ(m_table.GetColCount(), 3);
    EXPECT_EQ(m_table.GetRowCount(), 2u);
    EXPECT_EQ(m_table.GetColInfo(0)->m_dwOffset, 0u);
    EXPECT_EQ(m_table.GetColInfo(1)->m_dwOffset, 4u);
    EXPECT_EQ(m_table.GetColInfo(2)->m_dwOffset, 5u);
    EXPECT_STREQ(m_table.GetColInfo(2)->m_szName, "dwValue");
    EXPECT_EQ(m_table.GetColInfo(3), nullptr);

    // The second argument is the size of the caller's record type and must equal the row size, so
    // a struct that no longer fits the table gets no data.
    const void* record = m_table.GetRowData(3, 9);
    ASSERT_NE(record, nullptr);
    // A string field stores a 32-bit handle, not a pointer; the table turns it into text.
    const uint32_t handle = Field32(record, 0);
    EXPECT_STREQ(m_table.GetStringByHandle(handle), "hello");
    EXPECT_EQ(m_table.GetWideStringByHandle(handle), nullptr);  // not a wide table
    EXPECT_EQ(static_cast<const unsigned char*>(record)[4], 7);
    EXPECT_EQ(Field32(record, 5), 4000000000u);
    EXPECT_STREQ(m_table.GetString(4, 0), "world");
    // Handle 0 stands for no text, and 99 lies past the few bytes of text this table holds.
    EXPECT_EQ(m_table.GetStringByHandle(0), nullptr);
    EXPECT_EQ(m_table.GetStringByHandle(99), nullptr);

    m_log.clear();
    // The row is looked up before the size is compared: an absent row stays silent even with a
    // wrong size, while an existing row with a wrong size is logged.
    EXPECT_EQ(m_table.GetRowData(2, 12), nullptr);  // no such row: no message
    EXPECT_TRUE(m_log.lines().empty());
    EXPECT_EQ(m_table.GetRowData(3, 12), nullptr);
    ASSERT_EQ(m_log.lines().size(), 1u);
    EXPECT_EQ(m_log.lines()[0], "[未知表格]\n[XTable::GetRowData]警告：获取第3行数据结构体大小不一致！");
}

// ---- numbers --------------------------------------------------------------------

struct XNumberCase {
    const char* m_szName;
    const char* m_szType;
    const char* m_szRange;
    const char* m_szCell;
    // Chooses the parser too: wide cells are read by rules that differ slightly from the narrow
    // ones.
    bool m_bWide;
    // When false the load itself must fail, and m_nValue is not looked at.
    bool m_bLoads;
    int64_t m_nValue;  // read back by the getter of the column's signedness
};

class XTableNumberTest : public ::testing::TestWithParam<XNumberCase> {};

TEST_P(XTableNumberTest, ReadsChecksAndReturnsTheValue) {
    const XNumberCase& c = GetParam();
    xtest::LogCapture log;
    XTable table;
    // Written turns the LF line ends into those the loader needs; the same text given to it
    // directly would be refused.
    const std::string source = std::string("DTD\t") + c.m_szType + "\nNAM\tv\nRAN\t" + c.m_szRange + "\n1\t" +
                               c.m_szCell + "\n";
    ASSERT_EQ(LoadBytes(table, Written(source, c.m_bWide, false)), c.m_bLoads ? 1 : 0);
    if (!c.m_bLoads) {
        EXPECT_TRUE(log.contains("[XTable::ParseColData]警告：第0列数值越界！"));
        EXPECT_TRUE(log.contains("[XTable::ParseData]警告：解析数据失败！ID[1]在3行"));
        return;
    }
    const uint8_t type = table.GetColInfo(0)->m_byType;
    // Each getter refuses columns of the other signedness with an error value, so the column type
    // has to pick the getter.
    if (tagXTableInfoCol::IsSigned(type))
        EXPECT_EQ(table.GetSignedNumber(1, 0), c.m_nValue);
    else
        EXPECT_EQ(table.GetUnsignedNumber(1, 0), c.m_nValue);
}

// A value must fit both the stated range and the column type: 2147483648 is refused in a LONG even
// though its range goes far beyond. In a DWORD, -1 wraps to 4294967295 before the check and
// passes. Narrow cells skip a leading space and accept a plus sign, while a wide cell stops at the
// plus and reads 0. A cell without digits is 0 and is then checked like any other number, so it
// fails where the minimum is 1.
INSTANTIATE_TEST_SUITE_P(
    Cells, XTableNumberTest,
    ::testing::Values(
        XNumberCase{"CharMinusOneReadsAsItsByte", "CHAR", "[-128,127]", "-1", false, true, 255},
        XNumberCase{"ShortMinusOneIsSignExtended", "SHORT", "[-32768,32767]", "-1", false, true, -1},
        XNumberCase{"LongLowest", "LONG", "[-2147483648,2147483647]", "-2147483648", false, true, INT32_MIN},
        XNumberCase{"ByteAtMax", "BYTE", "[0,255]", "255", false, true, 255},
        XNumberCase{"ByteOneAboveMax", "BYTE", "[0,255]", "256", false, false, 0},
        XNumberCase{"ShortOneBelowMin", "SHORT", "[-5,5]", "-6", false, false, 0},
        XNumberCase{"WordAtMax", "WORD", "[0,65535]", "65535", false, true, 65535},
        XNumberCase{"DwordAtMax", "DWORD", "[0,4294967295]", "4294967295", false, true, 4294967295},
        XNumberCase{"DwordPast32Bits", "DWORD", "[0,4294967295]", "4294967296", false, false, 0},
        XNumberCase{"LongPastItsRange", "LONG", "[-9999999999999,9999999999999]", "2147483648", false, false, 0},
        XNumberCase{"HugeRangeLimitIsClamped", "DWORD", "[0,99999999999999]", "4294967295", false, true,
                    4294967295},
        XNumberCase{"NegativeWrapsInUnsignedColumn", "DWORD", "[0,4294967295]", "-1", false, true, 4294967295},
        XNumberCase{"ManyDigitsSaturate", "DWORD", "[0,4294967295]", "99999999999999999999999999", false, false, 0},
        XNumberCase{"CLibraryStyleLeadingSpaceAndJunk", "BYTE", "[0,255]", " 12abc", false, true, 12},
        XNumberCase{"CLibraryStylePlusSign", "BYTE", "[0,255]", "+7", false, true, 7},
        XNumberCase{"NoDigitsReadZero", "BYTE", "[0,255]", "x", false, true, 0},
        XNumberCase{"NoDigitsBelowMin", "BYTE", "[1,255]", "x", false, false, 0},
        XNumberCase{"WideMinus", "SHORT", "[-100,100]", "-42", true, true, -42},
        XNumberCase{"WideTakesNoPlusSign", "BYTE", "[0,255]", "+7", true, true, 0},
        XNumberCase{"WideDwordPast32Bits", "DWORD", "[0,4294967295]", "4294967296", true, false, 0}),
    [](const ::testing::TestParamInfo<XNumberCase>& p) { return std::string(p.param.m_szName); });

TEST_F(XTableTest, NumbersOfEveryLengthStopAtTheirFirstOtherCharacter) {
    // Digits are read eight at a time where eight bytes are left: every length,
    // every kind of neighbour of the digit range, and the end of the text.
    const std::string digits = "1234567890123";
    // The slash and the colon are the characters just below 0 and just above 9. The two high bytes
    // test signed char handling, and the CR followed by 5 does not end the line.
    const std::string ends[] = {"", "x", ":", "/", "\xB0\xA1", " 7", "\r5", "-3"};
    for (size_t len = 1; len <= digits.size(); ++len) {
        for (const std::string& end : ends) {
            // The cell is tried both as the very end of the text and with more than eight bytes
            // behind it, so that the reading by eights and the reading by single digits are both
            // reached.
            for (const bool last : {false, true}) {
                const std::string cell = digits.substr(0, len) + end;
                const std::string text = "DTD\tDWORD\r\nNAM\ta\r\nRAN\t[0,4294967295]\r\n1\t" + cell +
                                         (last ? "" : "\r\n2\t0\r\n# padding past eight bytes\r\n");
                XTable table;
                // Ten digits give 1234567890, which fits a DWORD; eleven give 12345678901, above
                // 4294967295, and the range check fails the load.
                const bool fits = len <= 10;
                ASSERT_EQ(LoadBytes(table, text), fits ? 1 : 0) << cell << (last ? " at the end" : "");
                if (fits) {
                    EXPECT_EQ(table.GetUnsignedNumber(1, 0), std::stoul(digits.substr(0, len))) << cell;
                }
            }
        }
    }
}

// ---- ids ------------------------------------------------------------------------

TEST_F(XTableTest, DuplicateIdFailsTheLoad) {
    EXPECT_EQ(LoadBytes(m_table, TwoColumns({"5\t1\t2", "5\t3\t4"})), 0);
    EXPECT_TRUE(m_log.contains("[未知表格]\n[XTable::ParseData]警告：表索引被重复使用！ID[5]在4行"));
}

TEST_F(XTableTest, RowIndexReachesTheLargestIdAndOnlyGivenIdsAreValid) {
    // A comment line between rows is passed over and does not count as a row.
    ASSERT_EQ(LoadBytes(m_table, TwoColumns({"1\t1\t1", "# a comment between rows", "5\t5\t5", "9\t9\t9"})), 1);
    // One past the largest id, not the largest id itself: ids up to 9 give 10, and row 10 is
    // therefore not valid.
    EXPECT_EQ(m_table.GetMaxRowID(), 10u);
    EXPECT_EQ(m_table.GetRowCount(), 3u);
    EXPECT_TRUE(m_table.IsRowValid(5));
    EXPECT_FALSE(m_table.IsRowValid(4));
    EXPECT_FALSE(m_table.IsRowValid(10));
    EXPECT_EQ(m_table.GetUnsignedNumber(9, 1), 9u);
    // A row that was not given answers with 0xFFFFFFFF and a message, since 0 would look like a
    // stored value.
    EXPECT_EQ(m_table.GetUnsignedNumber(4, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(m_log.contains("[未知表格]\n[XTable::GetUnsignedNumber]警告：获取第4行数据出错！"));
}

TEST_F(XTableTest, RunOfTabsIsOneSeparatorAndMissingCellsStayZero) {
    // In row 7 the value 12 lands in the first column, because two tabs do not make an empty cell.
    // The tab that ends row 8 adds no third cell, which would fail the load. Row 9 has no cells
    // but still needs the tab after its id.
    ASSERT_EQ(LoadBytes(m_table, TwoColumns({"7\t\t12", "8\t3\t\t\t4\t", "9\t"})), 1);
    EXPECT_EQ(m_table.GetUnsignedNumber(7, 0), 12u);
    EXPECT_EQ(m_table.GetUnsignedNumber(7, 1), 0u);
    EXPECT_EQ(m_table.GetUnsignedNumber(8, 0), 3u);
    EXPECT_EQ(m_table.GetUnsignedNumber(8, 1), 4u);
    EXPECT_EQ(m_table.GetUnsignedNumber(9, 0), 0u);
}

TEST_F(XTableTest, IdsNearTheLimitLoadWithAFullIndex) {
    // The index holds one slot per id up to the largest: 26,214,400 slots at most.
    const uint32_t before = XMemLog::m_dwTable.load();
    // Two rows with ids 1 and 0: rows need not come in order of their ids, and the index needs
    // only two slots.
    ASSERT_EQ(LoadBytes(m_table, TwoColumns({"1\t1\t2", "0\t3\t4"})), 1);
    const uint32_t small = XMemLog::m_dwTable.load() - before;
    // The same table is loaded again without a Clear in between; 26214399 is the largest id
    // accepted.
    ASSERT_EQ(LoadBytes(m_table, TwoColumns({"26214399\t1\t2", "0\t3\t4"})), 1);
    EXPECT_EQ(m_table.GetMaxRowID(), XTable::ROW_ID_LIMIT);
    EXPECT_TRUE(m_table.IsRowValid(26214399));
    EXPECT_TRUE(m_table.IsRowValid(0));
    // The same rows with a longer index: at least a byte more per slot.
    EXPECT_GE(XMemLog::m_dwTable.load() - before - small, XTable::ROW_ID_LIMIT - 2);
    m_table.Clear();
    EXPECT_EQ(XMemLog::m_dwTable.load(), before);
}

// ---- wide and scrambled tables ---------------------------------------------------

TEST_F(XTableTest, MarkerThenByteOrderMarkLoadsAWideTable) {
    const std::string source = u8"DTD\tSTRING\tWORD\nNAM\t名称\twValue\nRAN\t[0,0]\t[0,500]\n2\t名字ab\t300\n";
    const std::string bytes = Written(source, true, true);
    // The marker stays readable in front; what follows it is scrambled, the byte order mark
    // included.
    ASSERT_EQ(bytes.compare(0, 4, "XENC"), 0);
    EXPECT_NE(static_cast<unsigned char>(bytes[4]), 0xFF);  // the mark itself is scrambled: 0x01 0xFE
    ASSERT_EQ(LoadBytes(m_table, bytes), 1);
    EXPECT_EQ(m_table.IsUnicode(), 1);
    // Plain literals in this test are GBK, so the column name was converted from UTF-16, whereas
    // cell texts keep their 16-bit units.
    EXPECT_STREQ(m_table.GetColInfo(0)->m_szName, "名称");  // names are GBK
    EXPECT_EQ(m_table.GetUnsignedNumber(2, 1), 300u);
    const std::u16string expected = u"名字ab";
    const char* text = m_table.GetString(2, 0);
    ASSERT_NE(text, nullptr);
    // For a wide table the char pointer leads to UTF-16 units. Four units and the closing zero
    // unit make the 10 bytes compared; strlen would stop too early at the zero byte of 'a'.
    EXPECT_EQ(std::memcmp(text, expected.c_str(), 2 * (expected.size() + 1)), 0);
    // The record is 6 bytes, a 4-byte handle and a WORD. The size must be exact or no record comes
    // back.
    const uint16_t* units = m_table.GetWideStringByHandle(Field32(m_table.GetRowData(2, 6), 0));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[0], expected[0]);
}

// Scrambling and wide text are independent: each table here has just one of the two and both give
// the same value.
TEST_F(XTableTest, MarkerAloneAndMarkAloneEachLoad) {
    const std::string source = "DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t7\n";
    XTable wide;
    ASSERT_EQ(LoadBytes(m_table, Written(source, false, true)), 1);
    ASSERT_EQ(LoadBytes(wide, Written(source, true, false)), 1);
    EXPECT_EQ(m_table.IsUnicode(), 0);
    EXPECT_EQ(wide.IsUnicode(), 1);
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 0), 7u);
    EXPECT_EQ(wide.GetUnsignedNumber(1, 0), 7u);
}

TEST_F(XTableTest, LoadFromMemoryRestoresAScrambledBufferInPlace) {
    std::string bytes = Written("DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t7\n", false, true);
    // A length other than 0 means that the pointer is the table itself and not a path. The loader
    // writes to that memory, so it must be writable.
    ASSERT_EQ(m_table.LoadTable(bytes.data(), int(bytes.size())), 1);
    // The plain text stands in the caller's own buffer, right behind the 4-byte marker.
    EXPECT_EQ(bytes.substr(4, 5), "DTD\tB");
}

// ---- getters ---------------------------------------------------------------------

class XTableGetterTest : public XTableTest {
protected:
    // Columns 0 to 3 are BYTE, SHORT, STRING and DWORD. 4026531840 is 0xF0000000, and row 2 has
    // only its first cell.
    void SetUp() override {
        ASSERT_EQ(LoadBytes(m_table, CrLf({"DTD\tBYTE\tSHORT\tSTRING\tDWORD", "NAM\ta\tb\tc\td",
                                           "RAN\t[0,9]\t[-9,9]\t[0,0]\t[0,4294967295]", "1\t1\t-2\ttext\t4026531840",
                                           "2\t3"})),
                  1);
        // Drops what loading logged, so ExpectOnly sees just the messages of the getter under
        // test.
        m_log.clear();
    }

    // Compares the whole log, so an extra message fails too, and empties it for the next call in
    // the same test.
    void ExpectOnly(const std::vector<std::string>& lines) {
        EXPECT_EQ(m_log.lines(), lines);
        m_log.clear();
    }
};

// The error values are 0xFFFFFFFF, -1 and null. A signed column may really hold -1, so there only
// the message tells an error from a value.
TEST_F(XTableGetterTest, WrongTypeIsRefusedWithItsMessage) {
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 1), 0xFFFFFFFFu);
    ExpectOnly({"[未知表格]\n[XTable::GetUnsignedNumber]警告：第1列数据类型不是无符号数字！"});
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 2), 0xFFFFFFFFu);
    ExpectOnly({"[未知表格]\n[XTable::GetUnsignedNumber]警告：第2列数据类型不是无符号数字！"});
    EXPECT_EQ(m_table.GetSignedNumber(1, 0), -1);
    ExpectOnly({"[未知表格]\n[XTable::GetSignedNumber]警告：第0列数据类型不是符号数字！"});
    EXPECT_EQ(m_table.GetString(1, 0), nullptr);
    ExpectOnly({"[未知表格]\n[XTable::GetString]警告：第0列数据类型不是字符串！"});
}

TEST_F(XTableGetterTest, BadRowOrColumnIsRefusedWithItsMessages) {
    // A bad row is reported by the getter alone. A bad column is reported first by IsColValid and
    // then by the getter, in that order.
    EXPECT_EQ(m_table.GetSignedNumber(7, 1), -1);
    ExpectOnly({"[未知表格]\n[XTable::GetSignedNumber]警告：获取第7行数据出错！"});
    EXPECT_EQ(m_table.GetString(1, 9), nullptr);
    ExpectOnly({"[未知表格]\n[XTable::IsColValid]警告：传入的文件列数9超过上限！",
                "[未知表格]\n[XTable::GetString]警告：获取第1行9列数据出错！"});
    XTable empty;
    // Before any load there is no column list, which has a message of its own instead of the one
    // about the upper limit.
    EXPECT_FALSE(empty.IsColValid(0));
    ExpectOnly({"[未知表格]\n[XTable::IsColValid]警告：表列信息不存在！"});
}

TEST_F(XTableGetterTest, StoredF0000000CannotBeReadAndMissingTextIsNull) {
    // The value passes its range and loads, yet the getter treats it as a failed read: callers
    // cannot get 0xF0000000 out of a DWORD column this way.
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 3), 0xFFFFFFFFu);
    ExpectOnly({"[未知表格]\n[XTable::GetUnsignedNumber]警告：获取第1行3列数据失败！"});
    EXPECT_EQ(m_table.GetSignedNumber(1, 1), -2);
    EXPECT_STREQ(m_table.GetString(1, 2), "text");
    EXPECT_EQ(m_table.GetString(2, 2), nullptr);  // the cell is missing: no text, no message
    EXPECT_TRUE(m_log.lines().empty());
}

// ---- Lua rows ----------------------------------------------------------------------

class XTableLuaTest : public XTableTest {
protected:
    void SetUp() override { m_pLua = luaL_newstate(); }
    void TearDown() override { lua_close(m_pLua); }

    // Reads a field of the table on top of the stack and leaves the stack as it was. Turning a
    // number into text changes only the pushed copy, not the table. The length is passed on so
    // that zero bytes in wide texts survive, and nil comes back as "<nil>".
    std::string Field(const char* name) {
        lua_getfield(m_pLua, -1, name);
        size_t len = 0;
        const char* text = lua_tolstring(m_pLua, -1, &len);
        std::string value = text ? std::string(text, len) : "<nil>";
        lua_pop(m_pLua, 1);
        return value;
    }

    lua_State* m_pLua = nullptr;
};

TEST_F(XTableLuaTest, BuildsOneTableKeyedByColumnName) {
    ASSERT_EQ(LoadBytes(m_table, CrLf({"DTD\tCHAR\t#\tSTRING\tDWORD\tSHORT", "NAM\tbyC\tnote\tszText\tdwD\tsS",
                                       "RAN\t[-128,127]\t[0,0]\t[0,0]\t[0,4294967295]\t[-9,9]",
                                       "4\t-1\tx\t文本\t4000000000\t-3", "5\t1"})),
              1);
    // Three outcomes: -1 without a Lua state, 0 for an absent row with nothing pushed, and 1 with
    // exactly one table pushed.
    EXPECT_EQ(m_table.GetRowData(4, nullptr), -1);
    EXPECT_EQ(m_table.GetRowData(3, m_pLua), 0);
    EXPECT_EQ(lua_gettop(m_pLua), 0);
    ASSERT_EQ(m_table.GetRowData(4, m_pLua), 1);
    ASSERT_EQ(lua_gettop(m_pLua), 1);
    // The CHAR cell -1 arrives as its unsigned byte, while the SHORT below keeps its sign.
    EXPECT_EQ(Field("byC"), "255");
    EXPECT_EQ(Field("szText"), "文本");
    EXPECT_EQ(Field("dwD"), "4000000000");
    EXPECT_EQ(Field("sS"), "-3");
    EXPECT_EQ(Field("note"), "<nil>");
    lua_pop(m_pLua, 1);
    ASSERT_EQ(m_table.GetRowData(5, m_pLua), 1);
    EXPECT_EQ(Field("szText"), "<nil>");  // a missing text is left out
    // A missing number is still set, as 0, so a script cannot tell it from a stored 0.
    EXPECT_EQ(Field("dwD"), "0");
}

TEST_F(XTableLuaTest, WideTextsAreTheirRawBytesWithTwoZeros) {
    ASSERT_EQ(LoadBytes(m_table, Written(u8"DTD\tSTRING\nNAM\tszT\nRAN\t[0,0]\n1\t字a\n", true, false)), 1);
    ASSERT_EQ(m_table.GetRowData(1, m_pLua), 1);
    // The low byte comes first, and the closing zero unit is part of the Lua string. The literal
    // is split because the letter a would otherwise be read as another hex digit of \x5B.
    EXPECT_EQ(Field("szT"), std::string("\x57\x5B" "a\0\0\0", 6));  // U+5B57 'a' 0
}

TEST_F(XTableLuaTest, ColumnsWithoutANameCellAreLeftOut) {
    ASSERT_EQ(LoadBytes(m_table, CrLf({"DTD\tBYTE\tBYTE", "NAM\tfirst", "RAN\t[0,9]\t[0,9]", "1\t4\t5"})), 1);
    // The column exists and its cell is loaded, but with no name there is no key to put it under.
    EXPECT_EQ(m_table.GetColInfo(1)->m_szName, nullptr);
    ASSERT_EQ(m_table.GetRowData(1, m_pLua), 1);
    EXPECT_EQ(Field("first"), "4");
    // A nil key starts the walk. Each pass pops the value and keeps the key, which lua_next needs
    // to find the next one; the last call removes the key itself.
    lua_pushnil(m_pLua);
    int fields = 0;
    while (lua_next(m_pLua, -2)) {
        ++fields;
        lua_pop(m_pLua, 1);
    }
    EXPECT_EQ(fields, 1);
}

// ---- memory -----------------------------------------------------------------------

TEST_F(XTableTest, CountersReturnToTheirStartAfterClearAndDestruction) {
    // The fixture's own table is already in these numbers, so every comparison is against this
    // start and not against 0.
    const uint32_t table = XMemLog::m_dwTable.load(), strings = XMemLog::m_dwStrBuf.load();
    const std::string few = TwoColumns({"1\t2\t3"});
    // Needs more than the other table in each way: string columns, a longer record, and an index
    // up to id 300.
    const std::string more = CrLf({"DTD\tSTRING\tSTRING\tDWORD", "NAM\tx\ty\tz", "RAN\t[0,0]\t[0,0]\t[0,9]",
                                   "1\tone\ttwo\t3", "300\tthree\tfour\t5"});
    {
        XTable local;
        const uint32_t empty = XMemLog::m_dwTable.load();
        EXPECT_GT(empty, table);  // the object counts itself
        ASSERT_EQ(LoadBytes(local, few), 1);
        const uint32_t grownByFew = XMemLog::m_dwTable.load() - empty;
        EXPECT_GT(grownByFew, 0u);
        EXPECT_EQ(XMemLog::m_dwStrBuf.load(), strings);  // no texts
        uint32_t grownByMore = 0;
        for (int round = 0; round < 2; ++round) {  // a reload clears the first load
            ASSERT_EQ(LoadBytes(local, more), 1);
            // The first round sets the mark and the second must land on it again; a reload that
            // kept or freed twice any part of the first would miss it.
            if (round == 0) grownByMore = XMemLog::m_dwTable.load() - empty;
            EXPECT_EQ(XMemLog::m_dwTable.load() - empty, grownByMore);
            EXPECT_GT(grownByMore, grownByFew);
            EXPECT_GT(XMemLog::m_dwStrBuf.load(), strings);
        }
        local.Clear();
        EXPECT_EQ(XMemLog::m_dwTable.load(), empty);
        EXPECT_EQ(XMemLog::m_dwStrBuf.load(), strings);
        // Clear also puts back the name used for tables that were not loaded from a path.
        EXPECT_STREQ(local.GetName(), "[未知表格]");
        ASSERT_EQ(LoadBytes(local, few), 1);
        // The last load before the scope ends fails on a repeated id, with a good load before it.
        // The counters checked after the scope show that neither leaves anything behind.
        EXPECT_EQ(LoadBytes(local, TwoColumns({"1\t2\t3", "1\t2\t3"})), 0);  // a failed load is freed too
    }
    EXPECT_EQ(XMemLog::m_dwTable.load(), table);
    EXPECT_EQ(XMemLog::m_dwStrBuf.load(), strings);

    XTable* heap = GetXTable();
    ASSERT_NE(heap, nullptr);
    DelXTable(heap);
    // DelXTable sets the caller's pointer to null, so the freed table cannot be reached through
    // it.
    EXPECT_EQ(heap, nullptr);
    EXPECT_EQ(XMemLog::m_dwTable.load(), table);
}

// ---- files ------------------------------------------------------------------------

class XTableFileTest : public XTableTest {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "xtable_XXXXXX";
        // mkdtemp replaces the X characters inside the string itself and makes a directory of its
        // own for each test, so runs side by side do not meet.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    std::string m_dir;
};

TEST_F(XTableFileTest, LoadsByPathAndKeepsThePathAsName) {
    const std::string path = Put("Role.xls", Written("DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t4\n", false, true));
    // Length 0 makes LoadTable take the pointer as a path.
    ASSERT_EQ(m_table.LoadTable(path.c_str(), 0), 1);
    EXPECT_EQ(m_table.GetName(), path);
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 0), 4u);
    m_log.clear();
    // The record is one byte, so asking for two forces a message, which must carry the path as the
    // table's name.
    EXPECT_EQ(m_table.GetRowData(1, 2), nullptr);
    EXPECT_TRUE(m_log.contains(path + "\n[XTable::GetRowData]"));
}

TEST_F(XTableFileTest, MissingEmptyAndBrokenFilesFailWithTheirMessages) {
    const std::string missing = m_dir + "/none.xls";
    EXPECT_EQ(m_table.LoadTable(missing.c_str(), 0), 0);
    EXPECT_TRUE(m_log.contains("[XTable::LoadTableFromFile]警告：[FILE]打开文件“" + missing + "”失败"));
    const std::string empty = Put("empty.xls", "");
    EXPECT_EQ(m_table.LoadTable(empty.c_str(), 0), 0);
    EXPECT_TRUE(m_log.contains("[XTable::LoadTableFromFile]警告：[FILE]获取文件“" + empty + "”大小失败"));
    const std::string broken = Put("broken.xls", "DTD\tBYTE\r\n");
    EXPECT_EQ(m_table.LoadTable(broken.c_str(), 0), 0);
    // The path is already the table's name while its text is parsed, so the parser's message
    // starts with it; the file loader then adds a message of its own.
    EXPECT_TRUE(m_log.contains(broken + "\n[XTable::LoadTableFromMemory]警告：表格文件中未发现数据名称定义！"));
    EXPECT_TRUE(m_log.contains("[XTable::LoadTableFromFile]警告：[FILE]解析文件“" + broken + "”失败！"));
    // A null pointer is refused by both entry points without a file being opened.
    EXPECT_EQ(m_table.LoadTable(nullptr, 0), 0);
    EXPECT_EQ(m_table.LoadTableFromFile(nullptr), 0);
}

TEST_F(XTableTest, LongPathIsCutToWholeCharacters) {
    std::string path = "/";
    for (int i = 0; i < 200; ++i) path += "中";  // two GBK bytes each
    EXPECT_EQ(m_table.LoadTable(path.c_str(), 0), 0);
    // The path is 401 bytes long. The slash and 179 characters make 359; one byte more would leave
    // half a character at the end.
    EXPECT_EQ(std::strlen(m_table.GetName()), 359u);
    EXPECT_EQ(std::string(m_table.GetName()), path.substr(0, 359));
}

// ---- bad input ---------------------------------------------------------------------

struct XBadCase {
    const char* m_szName;
    // A string and not a char pointer, because one case contains zero bytes that belong to the
    // table.
    std::string m_strBytes;
    const char* m_szMessage;  // a line of the log contains it
};

class XTableBadInputTest : public ::testing::TestWithParam<XBadCase> {};

TEST_P(XTableBadInputTest, FailsWithItsMessage) {
    xtest::LogCapture log;
    XTable table;
    EXPECT_EQ(LoadBytes(table, GetParam().m_strBytes), 0);
    EXPECT_TRUE(log.contains(GetParam().m_szMessage)) << ::testing::PrintToString(log.lines());
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Type and name checks count columns differently: type messages count from 1, range messages from
// 0. 16384 DWORDs make 65536 bytes, one past the limit. BYTE# is left out of the first count but
// read as a column by the second pass; an empty type cell is counted first and then swallowed by
// the run of tabs. Without CR LF the type row runs on, so its second cell is no type. The wide
// case is 5 bytes after the mark, and its literal is split so that D is not read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Tables, XTableBadInputTest,
    ::testing::Values(
        XBadCase{"EmptyText", "", "[XTable::LoadTableFromMemory]警告：表格文件中未发现数据类型定义！"},
        XBadCase{"NoNameRow", CrLf({"DTD\tBYTE", "RAN\t[0,1]", "1\t1"}), "表格文件中未发现数据名称定义！"},
        XBadCase{"NoRangeRow", CrLf({"DTD\tBYTE", "NAM\ta", "1\t1"}), "表格文件中未发现数据取值范围定义！"},
        XBadCase{"LfLineEnds", "DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t5\n", "数据类型匹配失败！第2列"},
        XBadCase{"LfLineEndsTypeRowNotFirst", "#\nDTD\tBYTE\nNAM\ta\n", "表格文件中未发现数据类型定义！"},
        XBadCase{"TypeRowWithoutCells", CrLf({"DTD", "NAM", "RAN", "1\t1"}), "[XTable::ParseDataType]警告：表格列数为0！"},
        XBadCase{"OnlySkippedColumns", CrLf({"DTD\t#", "NAM\ta", "RAN\t[0,1]", "1\t1"}), "表格列数为0！"},
        XBadCase{"TooManyTabs", CrLf({"DTD" + Repeated("\tBYTE", 65535), "NAM", "RAN", "1\t1"}),
                 "[XTable::ParseDataType]警告：表格列数超过上限！"},
        XBadCase{"RecordPast65535Bytes", CrLf({"DTD" + Repeated("\tDWORD", 16384), "NAM", "RAN", "1\t1"}),
                 "[XTable::ParseDataType]警告：数据行长度超过上限！第16384列"},
        XBadCase{"UnknownType", CrLf({"DTD\tBYTE\tFLOAT", "NAM\ta\tb", "RAN\t[0,1]\t[0,1]", "1\t1"}),
                 "[XTable::ParseDataType]警告：数据类型匹配失败！第2列"},
        XBadCase{"HashInsideATypeCell", CrLf({"DTD\tBYTE#\tBYTE", "NAM\ta\tb", "RAN\t[0,1]\t[0,1]", "1\t1"}),
                 "[XTable::ParseDataType]警告：第二次解析列数超过分配的内存！[2 > 1 || 2 > 2]"},
        XBadCase{"EmptyTypeCell", CrLf({"DTD\tBYTE\t\tBYTE", "NAM\ta\tb", "RAN\t[0,1]\t[0,1]", "1\t1"}),
                 "[XTable::ParseDataType]警告：第二次解析列数和第一次不一致！[2 != 3 || 2 != 3]"},
        XBadCase{"MoreNamesThanCells", CrLf({"DTD\tBYTE", "NAM\ta\tb", "RAN\t[0,1]", "1\t1"}),
                 "[XTable::ParseDataName]警告：解析列数超过分配的内存！[1 >= 1 || 1 >= 1]"},
        XBadCase{"MoreRangesThanCells", CrLf({"DTD\tBYTE", "NAM\ta", "RAN\t[0,1]\t[0,1]", "1\t1"}),
                 "[XTable::ParseDataRange]警告：解析列数超过分配的内存！[1 >= 1 || 1 >= 1]"},
        XBadCase{"RangeWithoutMax", CrLf({"DTD\tBYTE", "NAM\ta", "RAN\t[0,]", "1\t1"}),
                 "[XTable::ParseDataRange]警告：第0列数据取值范围解析失败！"},
        XBadCase{"RangeWithoutBrackets", CrLf({"DTD\tBYTE\tBYTE", "NAM\ta\tb", "RAN\t[0,1]\t0,1", "1\t1"}),
                 "第1列数据取值范围解析失败！"},
        XBadCase{"RangeUnclosed", CrLf({"DTD\tBYTE", "NAM\ta", "RAN\t[0,1\t", "1\t1"}), "第0列数据取值范围解析失败！"},
        XBadCase{"RangeLimitOf15Characters", CrLf({"DTD\tDWORD", "NAM\ta", "RAN\t[0,123456789012345]", "1\t1"}),
                 "第0列数据取值范围解析失败！"},
        XBadCase{"StringColumnNeedsARangeCell", CrLf({"DTD\tSTRING", "NAM\ta", "RAN\t-", "1\tx"}),
                 "第0列数据取值范围解析失败！"},
        XBadCase{"NoDataRows", CrLf({"DTD\tBYTE", "NAM\ta", "RAN\t[0,1]", "# nothing"}),
                 "[XTable::ParseData]警告：未发现数据行！"},
        XBadCase{"EmptyLine", TwoColumns({"1\t1\t1", ""}), "[XTable::ParseData]警告：第4行数据编号解析失败！"},
        XBadCase{"NineDigitId", TwoColumns({"123456789\t1\t1"}), "第3行数据编号解析失败！"},
        XBadCase{"IdAtTheLimit", TwoColumns({"26214400\t1\t1"}), "第3行数据编号解析失败！"},
        XBadCase{"IdWithoutTab", TwoColumns({"12"}), "第3行数据编号解析失败！"},
        XBadCase{"IdWithSpace", TwoColumns({"1 \t1"}), "第3行数据编号解析失败！"},
        XBadCase{"MoreCellsThanColumns", TwoColumns({"1\t1\t2\t3"}),
                 "[XTable::ParseRowData]警告：解析列数超过分配的内存！[2 >= 2 || 2 >= 2]"},
        XBadCase{"OddLengthWideTable", "\xFF\xFE" "D\0T\0D"s, "UTF-16表格文件长度5不是偶数！"},
        XBadCase{"OverlongString",
                 CrLf({"DTD\tSTRING", "NAM\ta", "RAN\t[0,0]", "1\t" + std::string(65535, 'x')}),
                 "[XTable::ParseColData]警告：第0列字符串过长！"}),
    [](const ::testing::TestParamInfo<XBadCase>& p) { return std::string(p.param.m_szName); });

TEST_F(XTableTest, LastLineMayEndWithoutCrLf) {
    // The text ends right after the 4, so the end of the buffer has to close the last cell.
    ASSERT_EQ(LoadBytes(m_table, TwoColumns({"1\t1\t2"}) + "2\t3\t4"), 1);
    EXPECT_EQ(m_table.GetUnsignedNumber(2, 1), 4u);
    XTable texts;
    ASSERT_EQ(LoadBytes(texts, "DTD\tSTRING\r\nNAM\ta\r\nRAN\t[0,0]\r\n1\tend"), 1);
    // The buffer has no zero behind "end", and LoadBytes frees it on return: the table must hold
    // its own ended copy.
    EXPECT_STREQ(texts.GetString(1, 0), "end");
}

TEST_F(XTableTest, LoneCrEndsNothing) {
    // Only CR followed by LF ends a line. In row 1 the text keeps its CR, and the cell holding 5,
    // CR and 7 stays one cell of that row. The CR closing row 2 is the last byte of the text.
    ASSERT_EQ(LoadBytes(m_table, "DTD\tSTRING\tBYTE\r\nNAM\ta\tb\r\nRAN\t[0,0]\t[0,9]\r\n1\tx\ry\t5\r7\r\n2\tz\t3\r"),
              1);
    EXPECT_STREQ(m_table.GetString(1, 0), "x\ry");
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 1), 5u);  // the number stops at the CR
    EXPECT_EQ(m_table.GetUnsignedNumber(2, 1), 3u);
}

TEST_F(XTableTest, ZeroByteEndsTheDataRows) {
    // The row after the zero would lie beyond the index that the rows before it
    // sized: it is not read at all.
    const std::string text = "DTD\tSTRING\r\nNAM\ta\r\nRAN\t[0,0]\r\n1\tab\0cd\r\n900\tlate\r\n"s;
    ASSERT_EQ(LoadBytes(m_table, text), 1);
    EXPECT_EQ(m_table.GetMaxRowID(), 2u);
    EXPECT_STREQ(m_table.GetString(1, 0), "ab");
    XTable none;
    // A zero ahead of the first row leaves no rows, which fails the load. The literal is split so
    // that the digit after \0 does not become part of the escape.
    EXPECT_EQ(LoadBytes(none, "DTD\tBYTE\r\nNAM\ta\r\nRAN\t[0,9]\r\n\0" "1\t1\r\n"s), 0);
    EXPECT_TRUE(m_log.contains("未发现数据行！"));
}

TEST_F(XTableTest, LongestStringLoadsWhole) {
    // 65534 characters are the most a cell can hold; one more is refused among the bad tables
    // above.
    ASSERT_EQ(LoadBytes(m_table, CrLf({"DTD\tSTRING", "NAM\ta", "RAN\t[0,0]", "1\t" + std::string(65534, 'q')})), 1);
    EXPECT_EQ(std::strlen(m_table.GetString(1, 0)), 65534u);
}

TEST_F(XTableTest, WideTableEndingInALoneCrLoads) {
    const std::string wide = Written("DTD\tBYTE\nNAM\ta\nRAN\t[0,9]\n1\t5\n", true, false);
    // Cutting two bytes removes one whole unit, so the length stays even and the text ends in a CR
    // that the number must stop at.
    ASSERT_EQ(LoadBytes(m_table, wide.substr(0, wide.size() - 2)), 1);  // the LF unit is gone
    EXPECT_EQ(m_table.GetUnsignedNumber(1, 0), 5u);
}

}  // namespace
