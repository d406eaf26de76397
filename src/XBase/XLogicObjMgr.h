#pragma once
// A list whose items are ticked once per logic tick, in list order.
#include "XBase/XLinkManager.h"

template <typename T>
class XLogicObjMgr : public XLinkManager<T> {
public:
    // Ticks the items and returns the item count after the walk. The count and
    // each next link are read again after every call, so an item that removes
    // itself ends the walk for this tick, one appended meanwhile is ticked when
    // the walk reaches it, and no more items are ticked than the list holds.
    virtual int ChildrenOnFrame() {
        if (!this->m_pHead) return static_cast<int>(this->m_dwCount);
        if (!this->m_dwCount) return 0;
        uint32_t dwDone = 0;
        uint32_t dwCount = 0;
        T* item = this->m_pHead;
        do {
            item->OnFrame();
            dwCount = this->m_dwCount;
            item = this->Link(item)->m_pLinkNext;
            ++dwDone;
        } while (dwDone < dwCount && item);
        return static_cast<int>(dwCount);
    }
};
