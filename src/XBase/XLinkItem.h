#pragma once
// The links an object carries to sit in one intrusive doubly linked list. They
// point at the T objects themselves; only the owning XLinkManager<T> writes them.

template <typename T>
class XLinkManager;

template <typename T>
class XLinkItem {
public:
    XLinkItem() = default;
    virtual ~XLinkItem() = default;
    // A copy is a new object: it sits in no list.
    XLinkItem(const XLinkItem&) : XLinkItem() {}
    XLinkItem& operator=(const XLinkItem&) { return *this; }

    T* m_pLinkPrev = nullptr;
    T* m_pLinkNext = nullptr;
    XLinkManager<T>* m_pLinkOwner = nullptr;
};
