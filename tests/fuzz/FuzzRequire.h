#pragma once
// A broken promise of the code under test ends the run as a crash, which
// libFuzzer reports with the input that caused it.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace xfuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline void RequireFinite(std::initializer_list<float> numbers) {
    for (float number : numbers) Require(std::isfinite(number));
}

}  // namespace xfuzz
