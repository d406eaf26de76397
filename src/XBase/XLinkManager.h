#pragma once
// Intrusive doubly linked list of T (T derives from XLinkItem<T>). It neither
// allocates nor frees its items, and its destructor leaves their links alone:
// owners unlink an item before they destroy or recycle it.
#include <cstdint>

#include "XBase/XLinkItem.h"

template <typename T>
class XLinkManager {
public:
    XLinkManager() = default;
    virtual ~XLinkManager() = default;
    XLinkManager(const XLinkManager&) = delete;
    XLinkManager& operator=(const XLinkManager&) = delete;

    // Each returns 1 on success and 0 on refusal. An item already in this list
    // counts as success and stays where it is; one in another list is refused.

    // Append at the tail.
    int XLM_AddLinkItem(T* item) {
        int check = CheckFree(item);
        if (check != LINK_FREE) return check;
        Splice(m_pTail, nullptr, item);
        return 1;
    }

    // Prepend at the head.
    int XLM_AddHeadItem(T* item) {
        int check = CheckFree(item);
        if (check != LINK_FREE) return check;
        Splice(nullptr, m_pHead, item);
        return 1;
    }

    // Insert item directly behind after, which must be in this list.
    int XLM_InsertItem(T* after, T* item) {
        if (!after) return 0;
        int check = CheckFree(item);
        if (check != LINK_FREE) return check;
        if (Link(after)->m_pLinkOwner != this) return 0;
        Splice(after, Link(after)->m_pLinkNext, item);
        return 1;
    }

    // Remove; the item's links are cleared.
    int XLM_DelLinkItem(T* item) {
        if (!item) return 0;
        XLinkItem<T>* link = Link(item);
        if (link->m_pLinkOwner != this) return 0;
        if (link->m_pLinkPrev)
            Link(link->m_pLinkPrev)->m_pLinkNext = link->m_pLinkNext;
        else
            m_pHead = link->m_pLinkNext;
        if (link->m_pLinkNext)
            Link(link->m_pLinkNext)->m_pLinkPrev = link->m_pLinkPrev;
        else
            m_pTail = link->m_pLinkPrev;
        link->m_pLinkPrev = nullptr;
        link->m_pLinkNext = nullptr;
        link->m_pLinkOwner = nullptr;
        --m_dwCount;
        return 1;
    }

    T* m_pHead = nullptr;
    T* m_pTail = nullptr;
    uint32_t m_dwCount = 0;

protected:
    // The link part of an item, whatever else T derives from.
    static XLinkItem<T>* Link(T* item) { return item; }

private:
    enum { LINK_REFUSED = 0, LINK_HERE = 1, LINK_FREE = 2 };

    int CheckFree(T* item) const {
        if (!item) return LINK_REFUSED;
        const XLinkManager* owner = Link(item)->m_pLinkOwner;
        if (owner == this) return LINK_HERE;
        return owner ? LINK_REFUSED : LINK_FREE;
    }

    // Links a free item between two neighbours (null: the list's end).
    void Splice(T* prev, T* next, T* item) {
        XLinkItem<T>* link = Link(item);
        link->m_pLinkPrev = prev;
        link->m_pLinkNext = next;
        link->m_pLinkOwner = this;
        if (prev)
            Link(prev)->m_pLinkNext = item;
        else
            m_pHead = item;
        if (next)
            Link(next)->m_pLinkPrev = item;
        else
            m_pTail = item;
        ++m_dwCount;
    }
};
