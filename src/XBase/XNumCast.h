#pragma once
// The one way a Lua number becomes a C integer. The number is truncated toward
// zero (NaN gives 0, a negative number gives 0 for an unsigned type) and saturated
// at the range of Wide; the result is then cut to the field width of Field, as a
// narrower field keeps only its low bits. So XNumCast<uint8_t, uint32_t>(300)
// gives 44, while XNumCast<uint8_t>(300) gives 255. No input is undefined.
#include <cmath>
#include <limits>
#include <type_traits>

template <typename Field, typename Wide = Field>
Field XNumCast(double value) {
    static_assert(std::is_integral<Field>::value && std::is_integral<Wide>::value, "integer targets only");
    static_assert(sizeof(Field) <= sizeof(Wide), "the field is no wider than the value it is cut from");
    using WideLimits = std::numeric_limits<Wide>;
    using FieldBits = std::make_unsigned_t<Field>;

    // 2^digits is exact in a double and is the first value above Wide's range.
    const double dLimit = std::ldexp(1.0, WideLimits::digits);
    Wide wide = 0;  // stays 0 for NaN, which compares false below
    if (value >= dLimit)
        wide = WideLimits::max();
    else if (value <= (WideLimits::is_signed ? -dLimit : 0.0))
        wide = WideLimits::min();
    else if (!std::isnan(value))
        wide = static_cast<Wide>(std::trunc(value));

    // Keep the low bits; for a signed field, read them as two's complement.
    const FieldBits bits = static_cast<FieldBits>(wide);
    if (!std::is_signed<Field>::value || bits <= static_cast<FieldBits>(std::numeric_limits<Field>::max()))
        return static_cast<Field>(bits);
    return static_cast<Field>(-static_cast<Field>(static_cast<FieldBits>(~bits)) - 1);
}
