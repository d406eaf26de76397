/*
 * Places children in rows and pages and grows the grid around them. Adding or removing a child
 * only sets m_byUpdate; the container's draw later calls UpdatePosition, which sizes the grid
 * through Fit and then walks the children in list order to give each its position. Clear empties
 * the grid and returns it to its minimum size at once.
 */
#include "XUI/Control/XDataGrid.h"

#include <tinyxml2.h>

#include <algorithm>

#include "XBase/XCatch.h"
#include "XUI/XWindowWalk.h"

namespace {

// High enough that a grid with no row count of its own stays on one page for its first 10000
// children in one column.
constexpr uint32_t kDefaultRows = 10000;

// A missing or malformed attribute gives false and leaves `value` as it was.
bool ReadUnsigned(const tinyxml2::XMLElement& element, const char* name, uint32_t& value) {
    unsigned int nValue = 0;
    if (element.QueryUnsignedAttribute(name, &nValue) != tinyxml2::XML_SUCCESS) return false;
    value = nValue;
    return true;
}

// Whole parts of `n` over `d`, a part-filled one counted.
uint64_t Parts(uint64_t n, uint64_t d) { return n / d + (n % d ? 1 : 0); }

}  // namespace

bool XDataGrid::OnCreate() {
    try {
        m_dwColum = 1;
        m_dwRow = kDefaultRows;
        m_dwPage = 1;
        return XPooledWindow::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

template <class LinkFn>
bool XDataGrid::Adopt(XBaseWindow& child, LinkFn link) {
    // Done before linking, so that a child that is itself a container already has its size when
    // the grid asks for it.
    child.UpdatePosition();
    const bool bLinked = link();
    // Set whether or not the link was made.
    m_byUpdate = 1;
    return bLinked;
}

bool XDataGrid::AddChild(XBaseWindow* child) {
    try {
        return child && Adopt(*child, [&] { return XBaseWindow::AddChild(child); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XDataGrid::AddToHead(XBaseWindow* child) {
    try {
        return child && Adopt(*child, [&] { return XBaseWindow::AddToHead(child); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XDataGrid::InsertChild(XBaseWindow* after, XBaseWindow* item) {
    try {
        return item && Adopt(*item, [&] { return XBaseWindow::InsertChild(after, item); });
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XDataGrid::DelChild(XBaseWindow* child) {
    try {
        // Null and windows owned by another parent are refused here, since TakeOut would clean
        // them up.
        if (!IsChild(child)) return false;
        TakeOut(*child, true);
        m_byUpdate = 1;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XDataGrid::UpdatePosition() {
    try {
        // Cleared before the early return, so an empty grid or a zero count does not ask for a
        // layout on every draw.
        m_byUpdate = 0;
        // m_dwPage is only tested for zero; the number of pages used follows from the number of
        // children.
        if (!m_dwColum || !m_dwRow || !m_dwPage || !m_pHead) return;
        float cw = 0.0f;
        float ch = 0.0f;
        m_pHead->GetSize(cw, ch);
        // Wide enough that no count of columns and rows wraps to a smaller page.
        const uint64_t qwPerPage = static_cast<uint64_t>(m_dwColum) * m_dwRow;
        // Must precede the walk: the first row of each page hangs from m_fH, which Fit may change.
        Fit(qwPerPage, cw, ch);
        // Counters in place of remainders: the column in the row, the child
        // in the page.
        uint32_t dwColumn = 0;
        uint64_t qwInPage = 0;
        bool bFirst = true;
        uint64_t qwPage = 0;
        float fX = 0.0f;
        float fY = 0.0f;
        float fPrevW = 0.0f;
        XWindowWalk::Children(*this, false, [&](XBaseWindow& child) {
            float w = 0.0f;
            float h = 0.0f;
            child.GetSize(w, h);
            // With 2 columns, 2 rows, 50 x 50 children, gaps of 10 and five children, the grid is
            // 240 x 120. The first child lands at (10, 60), the second at (70, 60), the third at
            // (10, 0), and the fifth opens page two at (130, 60).
            if (!dwColumn) {
                const bool bPageStarts = !qwInPage;
                if (bPageStarts && !bFirst) ++qwPage;
                fY = (bPageStarts ? m_fH : fY) - h - m_fOffsetY;
                fX = m_fOffsetX + static_cast<float>(qwPage) * static_cast<float>(m_dwColum) * (m_fOffsetX + w);
            } else {
                // Uses the width of the child before, so children of unequal width in a row do not
                // overlap.
                fX += fPrevW + m_fOffsetX;
            }
            child.m_fX = fX;
            child.m_fY = fY;
            fPrevW = w;
            bFirst = false;
            if (++dwColumn == m_dwColum) dwColumn = 0;
            if (++qwInPage == qwPerPage) qwInPage = 0;
            return false;
        });
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XDataGrid::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!XBaseWindow::InitByXml(element)) return false;
        // The size from the element becomes the minimum, so later layouts cannot shrink the grid
        // below it.
        m_fCalW = m_fW;
        m_fCalH = m_fH;
        // Each one read before a missing one stays.
        return ReadUnsigned(*element, "colum", m_dwColum) && ReadUnsigned(*element, "row", m_dwRow) &&
               ReadUnsigned(*element, "page", m_dwPage);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XDataGrid::GetChildSize(float& w, float& h) {
    try {
        // Reads the fields directly, where GetSize would first apply the minimum and might mark a
        // layout.
        w = m_fW;
        h = m_fH;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDataGrid::Clear() {
    try {
        // Takes the head each time because TakeOut unlinks it. The count taken at the start bounds
        // the loop even if a cleanup changes the list.
        for (uint32_t dwLeft = m_dwCount; m_pHead && dwLeft; --dwLeft) TakeOut(*m_pHead, true);
        XBaseWindow::SetSize(m_fCalW, m_fCalH);
        m_byUpdate = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Needs a nonzero column count and page capacity, which UpdatePosition checks, because both are
// divisors.
void XDataGrid::Fit(uint64_t qwPerPage, float cw, float ch) {
    try {
        const uint64_t qwCount = m_dwCount;
        const uint64_t qwPages = Parts(qwCount, qwPerPage);
        const float fContentW = (m_fOffsetX + cw) * static_cast<float>(m_dwColum) * static_cast<float>(qwPages);
        // A single page is only as tall as its filled rows: 3 children in 2 columns need 2. From
        // two pages on, the full row count is used. The width always counts whole pages, even for
        // one child.
        const uint64_t qwRows = qwPages >= 2 ? m_dwRow : Parts(qwCount, m_dwColum);
        const float fContentH = (m_fOffsetY + ch) * static_cast<float>(qwRows);
        XBaseWindow::SetSize(std::max(m_fCalW, fContentW), std::max(m_fCalH, fContentH));
    } catch (...) {
        X_LOG_CATCH();
    }
}
