#pragma once
// The walk over a window's child list that every tree operation uses: it calls
// `step` on the children, from the head or from the tail, and stops when the
// step returns true (the walk then returns true). The neighbour is read
// before each call and read again when the call unlinked it, and no more
// children are visited than the list held when the walk began or holds after
// the last call, so a child that unlinks itself, a sibling or the whole list,
// or links itself back, neither derails the walk nor keeps it going.
#include <cstdint>

#include "XUI/XBaseWindow.h"

class XChildWalk {
public:
    XChildWalk() = delete;

    template <class Step>
    static bool Walk(XBaseWindow& parent, bool fromTail, Step step) {
        const XLinkManager<XBaseWindow>* list = &parent;
        uint32_t dwLeft = parent.m_dwCount;
        XBaseWindow* child = fromTail ? parent.m_pTail : parent.m_pHead;
        while (child && dwLeft) {
            --dwLeft;
            XBaseWindow* next = Beside(*child, fromTail);
            if (step(*child)) return true;
            if (next && next->m_pLinkOwner != list)
                next = child->m_pLinkOwner == list ? Beside(*child, fromTail) : nullptr;
            if (dwLeft > parent.m_dwCount) dwLeft = parent.m_dwCount;
            child = next;
        }
        return false;
    }

private:
    static XBaseWindow* Beside(const XBaseWindow& window, bool towardsHead) {
        return towardsHead ? window.m_pLinkPrev : window.m_pLinkNext;
    }
};
