#pragma once
// Intrusive singly linked list: items chain through their own member `next`.
// It neither allocates nor frees its items.
#include <cstdint>

template <typename T>
class XSinglyLink {
public:
    XSinglyLink() = default;
    virtual ~XSinglyLink() = default;

    void AddObj(T* item) {
        if (!item) return;
        item->next = nullptr;
        if (!m_pHead) m_pHead = item;
        if (m_pTail) m_pTail->next = item;
        m_pTail = item;
        ++m_dwCount;
    }

    // The item's own next is left as it was; an item not in the list changes nothing.
    void DelObj(T* item) {
        if (!item) return;
        if (item == m_pHead) {
            if (item == m_pTail) m_pTail = nullptr;
            m_pHead = item->next;
            --m_dwCount;
            return;
        }
        for (T* prev = m_pHead; prev; prev = prev->next) {
            if (prev->next != item) continue;
            prev->next = item->next;
            if (item == m_pTail) m_pTail = prev;
            --m_dwCount;
            return;
        }
    }

    // For owners that free or recycle all items themselves.
    void Reset() {
        m_pHead = nullptr;
        m_pTail = nullptr;
        m_dwCount = 0;
    }

    T* m_pHead = nullptr;
    T* m_pTail = nullptr;
    uint32_t m_dwCount = 0;
};
