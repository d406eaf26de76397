#pragma once
// The 256-entry permutation published with Pearson's hashing method (1990),
// shared by the string hash tables.
#include <cstdint>

namespace ZUNP {

extern const uint32_t g_adwPearson[256];

}  // namespace ZUNP
