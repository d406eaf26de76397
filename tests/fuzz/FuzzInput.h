#pragma once
// What the targets that read an input as a run of fields share: a reader of
// its bytes (0 past the end), and how many objects a pool has handed out, for
// the balance after each input.
#include <cstddef>
#include <cstdint>

#include "XBase/XMemPool.h"

namespace xfuzz {

template <class T>
uint32_t InUse() {
    auto* pool = XMemPool<T>::GetMemPoolInst();
    return pool->GetCapacity() - pool->GetFreeCount();
}

struct XByteReader {
    const uint8_t* m_pData;
    size_t m_dwLeft;
    uint8_t Byte() {
        if (!m_dwLeft) return 0;
        --m_dwLeft;
        return *m_pData++;
    }
};

}  // namespace xfuzz
