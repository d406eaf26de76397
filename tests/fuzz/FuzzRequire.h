#pragma once
// A broken promise of the code under test ends the run as a crash, which
// libFuzzer reports with the input that caused it.
#include <cstdlib>

namespace xfuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace xfuzz
