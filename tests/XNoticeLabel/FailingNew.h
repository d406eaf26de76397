#pragma once
// This test program's operator new: armed, every allocation of at least
// g_nFailFrom bytes fails, so that a pool that must make a new block gives
// nothing. 0 disarms it.
#include <cstddef>

namespace xtest {
extern size_t g_nFailFrom;
}
