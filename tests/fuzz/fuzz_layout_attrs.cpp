// The readers of layout elements on arbitrary XML: every element's common
// attributes into a fresh window (with one registered parent to be named,
// "p"), and every attribute's text through the rect reader, each text in a
// block of exactly its bytes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <tinyxml2.h>

#include "FuzzLayoutStage.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XLayoutReader.h"
#include "XUI/XUIManger.h"

namespace {

using xfuzz::Require;

// Caps the windows per input too, since each element visited makes at most one.
constexpr int kMaxElements = 256;

// Held in a static for the whole run, so the one parent and its entry in the control hash serve
// every input; each input has to leave it without children.
struct XParentStage : xfuzz::XLayoutStage {
    XParentStage() : m_pParent(XBaseWindow::Create()) {
        m_pParent->SetSize(200, 100);
        std::strcpy(m_pParent->m_szInstName, "p");
        XUIManger::m_HashControl.Push(m_pParent->m_szInstName, m_pParent);
    }
    XBaseWindow* m_pParent;
};

// The copy is a heap block of the value plus its NUL, so under a memory checker a read one byte
// past the end shows up, which it might not inside the document's own buffer.
void ReadRects(const tinyxml2::XMLElement& element) {
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const size_t len = std::strlen(attribute->Value());
        std::unique_ptr<char[]> text(new char[len + 1]);
        std::memcpy(text.get(), attribute->Value(), len + 1);
        eng::Rect rect;
        if (!XLayoutReader::ReadRect(text.get(), rect)) continue;
        // A NaN fails here as well, because its comparison with the bound is false.
        for (float number : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})
            Require(std::fabs(number) < 1e7f && number == std::trunc(number));
    }
}

// A parent is "p" or a window read before from this input.
void ReadWindow(tinyxml2::XMLElement* element, const XBaseWindow& named, std::vector<XBaseWindow*>& windows) {
    XBaseWindow* window = XBaseWindow::Create();
    if (!window) return;
    // Listed before it is read, so that a window whose attributes are refused is still cleaned up
    // at the end.
    windows.push_back(window);
    if (!XLayoutReader::ReadCommon(*window, element)) return;
    Require(std::memchr(window->m_szInstName, 0, sizeof window->m_szInstName) != nullptr);
    Require(std::isfinite(window->m_fX) && std::isfinite(window->m_fY));
    const XBaseWindow* parent = window->GetParentWindow();
    Require(parent || !window->m_pLinkOwner);
    // The window itself is the last entry, so the search stops one short of it: a window that
    // became its own parent fails.
    Require(!parent || parent == &named || std::find(windows.begin(), windows.end() - 1, parent) != windows.end() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static XParentStage* const s_pStage = new XParentStage;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;

    // Every element in document order, up to kMaxElements.
    std::vector<XBaseWindow*> windows;
    // A document without a root element puts a null here, which the loop's test of the last entry
    // catches.
    std::vector<tinyxml2::XMLElement*> pending{doc.RootElement()};
    for (int nElements = 0; !pending.empty() && pending.back() && nElements < kMaxElements; ++nElements) {
        tinyxml2::XMLElement* element = pending.back();
        pending.pop_back();
        ReadRects(*element);
        ReadWindow(element, *s_pStage->m_pParent, windows);
        // The sibling goes in first so that the child is taken first: for a holding b and c, with
        // d inside b, the order is a, b, d, c.
        if (tinyxml2::XMLElement* next = element->NextSiblingElement()) pending.push_back(next);
        if (tinyxml2::XMLElement* child = element->FirstChildElement()) pending.push_back(child);
    }
    // Every window is unlinked before the first one is cleaned up, so no cleanup meets a window
    // that still has a parent or children from this input.
    for (XBaseWindow* window : windows)
        if (window->m_pLinkOwner) window->m_pLinkOwner->XLM_DelLinkItem(window);
    for (XBaseWindow* window : windows) window->Cleanup();
    Require(s_pStage->m_pParent->GetHead() == nullptr);
    xfuzz::XLayoutStage::EndInput();
    return 0;
}
