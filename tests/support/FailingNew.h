#pragma once
// This test program's operator new: armed, every allocation of at least
// g_nFailFrom bytes fails, so that a pool that must make a new block gives
// nothing. 0 disarms it. TakeAll empties a pool's blocks for that.
#include <cstddef>
#include <vector>

#include "XBase/XMemPool.h"
#include "XUI/XBaseWindow.h"

namespace xtest {
extern size_t g_nFailFrom;

// Every free object of T's pool taken, so that its next one needs a new block.
template <class T>
std::vector<XBaseWindow*> TakeAll() {
    std::vector<XBaseWindow*> taken;
    while (XMemPool<T>::GetMemPoolInst()->GetFreeCount()) taken.push_back(T::Create());
    return taken;
}
}  // namespace xtest
