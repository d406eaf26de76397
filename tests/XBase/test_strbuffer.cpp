#include "XBase/ZUNP/XStrBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "XBase/XMemLog.h"

namespace {

using ZUNP::XStrBuffer;

// Every test builds a run of its own and must leave the counter where it was.
// A buffer counts its own cost plus its copy's size in units; the own cost is
// measured, not assumed, from an empty buffer (a copy of one unit).
class XStrBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        XStrBuffer::CurrPtr() = nullptr;
        m_dwStart = XMemLog::m_dwStrBuf.load();
        {
            const XStrBuffer probe("", 0);
            m_dwOwnCost = Counted() - 1;
        }
        XStrBuffer::CurrPtr() = nullptr;
        ASSERT_EQ(XMemLog::m_dwStrBuf.load(), m_dwStart);
        ASSERT_GT(m_dwOwnCost, 0u);
    }
    void TearDown() override { EXPECT_EQ(XMemLog::m_dwStrBuf.load(), m_dwStart); }

    uint32_t Counted() const { return XMemLog::m_dwStrBuf.load() - m_dwStart; }

    uint32_t m_dwStart = 0;
    uint32_t m_dwOwnCost = 0;  // what a buffer counts besides its copy
};

TEST_F(XStrBufferTest, CopiesAreZeroFilledAndTerminated) {
    struct Case {
        const char* text;
        unsigned long len;
        std::string bytes;  // the whole copy, terminator included
    } cases[] = {
        {"abcd", 10, std::string("abcd") + std::string(7, '\0')},
        {"abcdef", 3, std::string("abc", 4)},
        {"ab\0cd", 5, std::string("ab\0\0\0\0", 6)},
        {"", 0, std::string(1, '\0')},
        {nullptr, 5, std::string(6, '\0')},
    };
    for (const Case& c : cases) {
        XStrBuffer::CurrPtr() = nullptr;
        XStrBuffer buffer(c.text, c.len);
        ASSERT_NE(buffer.GetText(), nullptr);
        EXPECT_EQ(buffer.GetSize(), c.len + 1);
        EXPECT_EQ(std::string(buffer.GetText(), c.len + 1), c.bytes) << c.len;
        EXPECT_EQ(Counted(), m_dwOwnCost + c.len + 1);
    }
}

// A buffer with its copy in one allocation holds and counts what a buffer with
// a copy of its own does, and goes with its run like any other.
TEST_F(XStrBufferTest, OneAllocationBuffersMatchTheOthers) {
    const uint16_t wide[] = {0x41, 0x1FF, 0, 0x42};
    auto* first = XStrBuffer::New("ab\0cd", 5);
    ASSERT_NE(first, nullptr);
    auto* plain = new XStrBuffer("xyz", 3);
    auto* wideOne = XStrBuffer::New(wide, 4);
    ASSERT_NE(wideOne, nullptr);
    auto* empty = XStrBuffer::New(static_cast<const char*>(nullptr), 2);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(std::string(first->GetText(), 6), std::string("ab\0\0\0\0", 6));
    const uint16_t wideCopy[] = {0x41, 0x1FF, 0, 0, 0};
    EXPECT_EQ(std::memcmp(wideOne->GetWText(), wideCopy, sizeof wideCopy), 0);
    EXPECT_EQ(std::string(empty->GetText(), 3), std::string(3, '\0'));
    EXPECT_EQ(wideOne->GetSize(), 5);
    EXPECT_EQ(first->GetNext(), plain);
    EXPECT_EQ(plain->GetNext(), wideOne);
    EXPECT_EQ(wideOne->GetNext(), empty);
    EXPECT_EQ(Counted(), 4 * m_dwOwnCost + 6 + 4 + 5 + 3);
    EXPECT_EQ(XStrBuffer::New("abc", ULONG_MAX), nullptr);
    EXPECT_EQ(XStrBuffer::New(wide, ULONG_MAX / 2), nullptr);
    delete first;
}

TEST_F(XStrBufferTest, WideCopyCountsUnits) {
    const uint16_t text[] = {0x41, 0x1FF, 0, 0x42};
    {
        XStrBuffer buffer(text, 4);
        const uint16_t expected[] = {0x41, 0x1FF, 0, 0, 0};
        ASSERT_NE(buffer.GetWText(), nullptr);
        EXPECT_EQ(std::memcmp(buffer.GetWText(), expected, sizeof expected), 0);
        EXPECT_EQ(buffer.GetSize(), 5);
        // Units, not bytes, as for the 8-bit form.
        EXPECT_EQ(Counted(), m_dwOwnCost + 5);
    }
    XStrBuffer empty(static_cast<const uint16_t*>(nullptr), 2);
    const uint16_t zeros[3] = {};
    EXPECT_EQ(std::memcmp(empty.GetWText(), zeros, sizeof zeros), 0);
}

TEST_F(XStrBufferTest, DestroyingTheFirstFreesTheRun) {
    auto* first = new XStrBuffer("one", 3);
    auto* second = new XStrBuffer("two", 3);
    const uint16_t wide[] = {'t', 'h', 'r', 'e', 'e', 0};
    auto* third = new XStrBuffer(wide, 5);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNext(), third);
    EXPECT_EQ(third->GetNext(), nullptr);
    EXPECT_EQ(XStrBuffer::CurrPtr(), third);
    EXPECT_EQ(Counted(), 3 * m_dwOwnCost + 4 + 4 + 6);

    // Setting the tail to null starts a run of its own.
    XStrBuffer::CurrPtr() = nullptr;
    XStrBuffer apart("apart", 5);
    EXPECT_EQ(third->GetNext(), nullptr);

    XStrBuffer::CurrPtr() = third;
    delete first;
    EXPECT_EQ(Counted(), m_dwOwnCost + 6);
    // The run's tail went with it: the next buffer cannot link to freed memory.
    EXPECT_EQ(XStrBuffer::CurrPtr(), nullptr);
}

TEST_F(XStrBufferTest, LongRunIsFreedWithoutRecursion) {
    auto* first = new XStrBuffer("s", 1);
    for (int i = 1; i < 100000; ++i) new XStrBuffer("s", 1);
    EXPECT_EQ(Counted(), 100000 * (m_dwOwnCost + 2));
    delete first;
}

TEST_F(XStrBufferTest, SizeWrapsAndImpossibleLengthsCopyNothing) {
    {
        std::string text(70000, 'x');
        XStrBuffer buffer(text.c_str(), 65535);
        EXPECT_EQ(buffer.GetSize(), 0);
        ASSERT_NE(buffer.GetText(), nullptr);
        EXPECT_EQ(std::strlen(buffer.GetText()), 65535u);
        EXPECT_EQ(Counted(), m_dwOwnCost);
    }
    XStrBuffer huge("abc", ULONG_MAX);
    EXPECT_EQ(huge.GetText(), nullptr);
    const uint16_t wide[] = {'a', 0};
    XStrBuffer::CurrPtr() = nullptr;  // both live on the stack: no run between them
    XStrBuffer hugeWide(wide, ULONG_MAX / 2);
    EXPECT_EQ(hugeWide.GetWText(), nullptr);
    EXPECT_EQ(Counted(), 2 * m_dwOwnCost);
}

TEST_F(XStrBufferTest, ARunEndsWithItsScope) {
    XStrBuffer* first;
    {
        const XStrBuffer::XRun run;
        first = new XStrBuffer("one", 3);
        new XStrBuffer("two", 3);
    }
    EXPECT_EQ(XStrBuffer::CurrPtr(), nullptr);
    EXPECT_EQ(Counted(), 2 * (m_dwOwnCost + 4));
    XStrBuffer after("after", 5);
    EXPECT_EQ(first->GetNext()->GetNext(), nullptr);
    delete first;
    EXPECT_STREQ(after.GetText(), "after");
}

// Two threads build runs in strict alternation, one buffer per turn: each run
// holds its own thread's buffers only.
TEST_F(XStrBufferTest, ThreadsBuildRunsOfTheirOwnAtOnce) {
    constexpr int kPerRun = 4;
    std::mutex lock;
    std::condition_variable turned;
    int turn = 0;  // whose buffer comes next: 0 or 1
    std::vector<XStrBuffer*> made[2];
    auto build = [&](int side) {
        XStrBuffer::CurrPtr() = nullptr;
        for (int i = 0; i < kPerRun; ++i) {
            std::unique_lock<std::mutex> hold(lock);
            turned.wait(hold, [&] { return turn == side; });
            const std::string text = std::string(1, char('a' + side)) + std::to_string(i);
            made[side].push_back(new XStrBuffer(text.c_str(), text.size()));
            turn = 1 - side;
            turned.notify_all();
        }
    };
    std::thread first(build, 0), second(build, 1);
    first.join();
    second.join();

    bool linkedRight = true;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < kPerRun; ++i) {
            XStrBuffer* expected = i + 1 < kPerRun ? made[side][i + 1] : nullptr;
            EXPECT_EQ(made[side][i]->GetNext(), expected) << side << ' ' << i;
            linkedRight = linkedRight && made[side][i]->GetNext() == expected;
        }
    }
    // Crossed runs would free each other's buffers: leak them instead.
    if (!linkedRight) {
        m_dwStart = XMemLog::m_dwStrBuf.load();
        return;
    }
    delete made[0][0];
    delete made[1][0];
}

}  // namespace
