// The texts of a table are one string run that the table owns alone.
#include <gtest/gtest.h>

#include <string>

#include "TableTestUtil.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XStrBuffer.h"
#include "support/LogCapture.h"

namespace {

using xtest::CrLf;
using xtest::LoadBytes;

// A buffer made after a load, by a caller that starts no run of its own, is
// not taken into the table's run: clearing the table leaves it alone.
TEST(XTableStringRun, ABufferMadeAfterALoadOutlivesTheTable) {
    xtest::LogCapture log;
    const uint32_t start = XMemLog::m_dwStrBuf.load();
    XTable table;
    ASSERT_EQ(LoadBytes(table, CrLf({"DTD\tSTRING", "NAM\tszName", "RAN\t[0,0]", "1\tone", "2\ttwo"})), 1);
    const uint32_t tableTexts = XMemLog::m_dwStrBuf.load() - start;

    auto* other = new ZUNP::XStrBuffer("other", 5);
    const uint32_t otherText = XMemLog::m_dwStrBuf.load() - start - tableTexts;
    table.Clear();
    EXPECT_EQ(XMemLog::m_dwStrBuf.load() - start, otherText);
    EXPECT_STREQ(other->GetText(), "other");
    delete other;
    EXPECT_EQ(XMemLog::m_dwStrBuf.load(), start);
}

}  // namespace
