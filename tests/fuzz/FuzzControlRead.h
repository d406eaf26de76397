#pragma once
// What the control-attribute fuzz targets share: every element of an input,
// in document order up to 64, read into a fresh control of the class its tag
// names among the target's classes (or of the next class in turn for any
// other tag), each control checked by the target after its read, and all of
// them taken out of their lists and cleaned up at the end of the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "FuzzLayoutStage.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XWindowType.h"

namespace xfuzz {

template <size_t N>
int ReadControls(const uint8_t* data, size_t size, const char* const (&classes)[N], void (*check)(XBaseWindow&)) {
    constexpr size_t kMaxElements = 64;
    QuietLog();
    static XLayoutStage* const s_pStage = new XLayoutStage;
    (void)s_pStage;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;

    std::vector<XBaseWindow*> controls;
    std::vector<tinyxml2::XMLElement*> pending{doc.RootElement()};
    for (size_t n = 0; !pending.empty() && pending.back() && n < kMaxElements; ++n) {
        tinyxml2::XMLElement* element = pending.back();
        pending.pop_back();
        const char* name = classes[n % N];
        for (const char* known : classes)
            if (std::strcmp(element->Name(), known) == 0) name = known;
        const XWindowD* type = XWindowType::Find(name);
        Require(type != nullptr);
        if (XBaseWindow* window = type->m_pfnCreate()) {
            controls.push_back(window);
            window->InitByXml(element);
            check(*window);
        }
        if (tinyxml2::XMLElement* next = element->NextSiblingElement()) pending.push_back(next);
        if (tinyxml2::XMLElement* child = element->FirstChildElement()) pending.push_back(child);
    }
    for (XBaseWindow* window : controls)
        if (window->m_pLinkOwner) window->m_pLinkOwner->XLM_DelLinkItem(window);
    for (XBaseWindow* window : controls) window->Cleanup();
    XLayoutStage::EndInput();
    return 0;
}

}  // namespace xfuzz
