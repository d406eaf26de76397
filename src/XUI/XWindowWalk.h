#pragma once
// The one walk over a window's child list, for the window and the controls
// alike: the calls it makes may run scripts that unlink or clean up children.
#include <cstdint>

#include "XBase/XCatch.h"
#include "XUI/XBaseWindow.h"

class XWindowWalk {
public:
    XWindowWalk() = delete;

    // Calls `step` on the children, from the head or from the tail, and stops
    // when it returns true (the walk then returns true). The neighbour is read
    // before each call and read again when the call unlinked it, and no
    // more children are visited than the list held when the walk began or holds
    // after the last call, so a child that unlinks itself, a sibling or the whole
    // list, or links itself back, neither derails the walk nor keeps it going.
    template <class Step>
    static bool Children(XBaseWindow& parent, bool fromTail, Step step) {
        try {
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
        } catch (...) {
            X_LOG_CATCH();
        }
        return false;
    }

private:
    static XBaseWindow* Beside(const XBaseWindow& window, bool towardsHead) {
        return towardsHead ? window.m_pLinkPrev : window.m_pLinkNext;
    }
};
