// Lua numbers to C integers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "XBase/XNumCast.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

template <typename Field>
struct XCase {
    double m_dIn;
    Field m_nOut;
};

// With one template argument Wide equals Field, so a value clamps straight to the field's own
// range. A separate Wide clamps first, and the field then takes the low bits. The trace names the
// input, since EXPECT_EQ lets the loop go on.
template <typename Field, typename Wide = Field>
void CheckCases(std::initializer_list<XCase<Field>> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.m_dIn);
        EXPECT_EQ((XNumCast<Field, Wide>(c.m_dIn)), c.m_nOut);
    }
}

TEST(XNumCastTest, UnsignedTruncatesClampsNegativesAndSaturates) {
    CheckCases<uint8_t>({{0.0, 0}, {1.9, 1}, {254.999, 254}, {255.0, 255}, {300.0, 255}, {-0.5, 0},
                         {-1.0, 0}, {-300.0, 0}, {kNaN, 0}, {kInf, 255}, {-kInf, 0}});
    CheckCases<uint32_t>({{4294967295.0, 4294967295u}, {4294967296.0, 4294967295u}, {1e300, 4294967295u},
                          {123456.78, 123456u}, {-1e300, 0}});
    // The maximum, 2^64 - 1, has no exact double and would round to 2^64, so the first value out
    // of range stands in the table itself.
    CheckCases<uint64_t>({{9007199254740992.0, 9007199254740992ull},
                          {18446744073709551616.0, std::numeric_limits<uint64_t>::max()},
                          {kInf, std::numeric_limits<uint64_t>::max()}});
}

TEST(XNumCastTest, SignedTruncatesTowardZeroAndSaturatesBothWays) {
    CheckCases<int16_t>({{-1.9, -1}, {1.9, 1}, {-32768.0, -32768}, {-32768.9, -32768}, {-40000.0, -32768},
                         {32767.5, 32767}, {40000.0, 32767}, {kNaN, 0}, {-kInf, -32768}});
    CheckCases<int32_t>({{-2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MIN}, {2147483648.0, INT32_MAX}});
    // -2^63 is exact and in range, while 2^63 is one past INT64_MAX and must saturate.
    CheckCases<int64_t>({{-9223372036854775808.0, INT64_MIN},
                         {-1e19, INT64_MIN},
                         {9223372036854775808.0, INT64_MAX},
                         {-1.5, -1}});
}

TEST(XNumCastTest, NarrowFieldKeepsTheLowBitsOfTheSaturatedValue) {
    // 300 fits 32 bits and leaves 300 - 256 = 44; 1e12 saturates to 0xFFFFFFFF, whose low byte is
    // 255.
    CheckCases<uint8_t, uint32_t>({{300.0, 44}, {256.0, 0}, {255.0, 255}, {-5.0, 0}, {1e12, 255}, {kNaN, 0}});
    CheckCases<uint16_t, int32_t>({{-1.0, 65535}, {65536.5, 0}, {70000.0, 4464}});
    // -129 is 0xFFFFFF7F, and its low byte 0x7F reads as 127.
    CheckCases<int8_t, int32_t>({{200.0, -56}, {128.0, -128}, {127.0, 127}, {-129.0, 127}, {-128.0, -128}});
    // 1e12 stops at 0x7FFFFFFF, low half 0xFFFF or -1; -1e12 stops at 0x80000000, low half 0.
    CheckCases<int16_t, int32_t>({{40000.0, -25536}, {-40000.0, 25536}, {1e12, -1}, {-1e12, 0}});
    CheckCases<int16_t, uint32_t>({{-7.0, 0}, {65535.0, -1}});
}

}  // namespace
