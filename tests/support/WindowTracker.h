#pragma once
// Records every window that the window-type table makes while it lives: each
// record's Create is wrapped by one that keeps the window. A layout leaves
// windows that nothing holds (no parent, a failed element); at its end the
// tracker gives every window it saw back to its pool, each unlinked first, so
// that none is let go twice through a tree and none stays in a list, and the
// table gets its own functions back. One tracker at a time.
#include <cstddef>
#include <utility>
#include <vector>

#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"

namespace xtest {

class WindowTracker {
public:
    WindowTracker() {
        Wrap(std::make_index_sequence<XWindowType::TYPE_COUNT>());
        s_pActive = this;
    }
    ~WindowTracker() {
        ReleaseAll();
        for (int i = 0; i < XWindowType::TYPE_COUNT; ++i) XWindowType::m_stWindwoData[i].m_pfnCreate = m_apfnOwn[i];
        s_pActive = nullptr;
    }
    WindowTracker(const WindowTracker&) = delete;
    WindowTracker& operator=(const WindowTracker&) = delete;

    // In the order they were made.
    const std::vector<XBaseWindow*>& made() const { return m_apMade; }

    // Every window made so far back to its pool; the panel list forgets them.
    void ReleaseAll() {
        for (XBaseWindow* window : m_apMade)
            if (window->m_pLinkOwner) window->m_pLinkOwner->XLM_DelLinkItem(window);
        for (XBaseWindow* window : m_apMade) window->Cleanup();
        m_apMade.clear();
        for (XBaseWindow*& panel : XUIManger::m_arrayPanel) panel = nullptr;
        XUIManger::m_nPanelNum = 0;
    }

private:
    template <size_t I>
    static XBaseWindow* Record() {
        XBaseWindow* window = s_pActive->m_apfnOwn[I]();
        if (window) s_pActive->m_apMade.push_back(window);
        return window;
    }
    template <size_t... I>
    void Wrap(std::index_sequence<I...>) {
        ((m_apfnOwn[I] = XWindowType::m_stWindwoData[I].m_pfnCreate,
          XWindowType::m_stWindwoData[I].m_pfnCreate = &Record<I>),
         ...);
    }

    inline static WindowTracker* s_pActive = nullptr;
    XBaseWindow* (*m_apfnOwn[XWindowType::TYPE_COUNT])() = {};
    std::vector<XBaseWindow*> m_apMade;
};

}  // namespace xtest
