#pragma once
// Intrusive singly linked list: items chain through their own member, `next`
// unless another link member is named. It neither allocates nor frees its items.
#include <cstdint>

template <typename T>
struct XSinglyNext {
    static constexpr T* T::*value = &T::next;
};

template <typename T, T* T::*Next = XSinglyNext<T>::value>
class XSinglyLink {
public:
    XSinglyLink() = default;
    virtual ~XSinglyLink() = default;

    void AddObj(T* item) {
        if (!item) return;
        item->*Next = nullptr;
        if (!m_pHead) m_pHead = item;
        if (m_pTail) m_pTail->*Next = item;
        m_pTail = item;
        ++m_dwCount;
    }

    // The item's own next is left as it was; an item not in the list changes nothing.
    void DelObj(T* item) {
        if (!item) return;
        if (item == m_pHead) {
            if (item == m_pTail) m_pTail = nullptr;
            m_pHead = item->*Next;
            --m_dwCount;
            return;
        }
        for (T* prev = m_pHead; prev; prev = prev->*Next) {
            if (prev->*Next != item) continue;
            prev->*Next = item->*Next;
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
