// The attribute readers of the controls that players press, drag and type
// into (scroll bar, button, extended button, radio button, slider, linker,
// item window, text input) on arbitrary XML: each element read into a fresh
// control of the class its tag names, or of the next class in turn for any
// other tag, with the sprite frame "f" there to be found. Whatever a reader
// accepts or refuses, the control keeps finite numbers and a terminated name,
// and cleans up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "FuzzLayoutStage.h"
#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XWindowType.h"

namespace {

using xfuzz::Require;

constexpr int kMaxElements = 64;

const char* const kControls[] = {"XScrollBar", "XButton",  "XButtonEx",  "XRadioButton",
                                 "XSlider",    "XLinker", "XItemWindow",
                                 "XInputText"};
constexpr size_t kControlCount = sizeof kControls / sizeof kControls[0];

// The class of the tag when it names one of the controls, else the n-th in turn.
const char* ControlOf(const tinyxml2::XMLElement& element, size_t n) {
    for (const char* name : kControls)
        if (std::strcmp(element.Name(), name) == 0) return name;
    return kControls[n % kControlCount];
}

void RequireFinite(std::initializer_list<float> numbers) {
    for (float number : numbers) Require(std::isfinite(number));
}

void CheckRead(XBaseWindow& window) {
    Require(std::memchr(window.m_szInstName, 0, sizeof window.m_szInstName) != nullptr);
    RequireFinite({window.m_fX, window.m_fY, window.m_fW, window.m_fH});
    if (std::strcmp(window.GetControlName(), XScrollBar::kControlName) != 0) return;
    const XScrollBar& bar = static_cast<XScrollBar&>(window);
    RequireFinite({bar.m_fPageSize, bar.m_stBarVSize.width, bar.m_stBarVSize.height, bar.m_stBarBgVSize.width,
                   bar.m_stBarBgVSize.height, bar.m_stBarHSize.width, bar.m_stBarHSize.height,
                   bar.m_stBarBgHSize.width, bar.m_stBarBgHSize.height});
}

void ReadControl(tinyxml2::XMLElement* element, size_t n, std::vector<XBaseWindow*>& controls) {
    const XWindowD* type = XWindowType::Find(ControlOf(*element, n));
    Require(type != nullptr);
    XBaseWindow* window = type->m_pfnCreate();
    if (!window) return;
    controls.push_back(window);
    window->InitByXml(element);
    CheckRead(*window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    static xfuzz::XLayoutStage* const s_pStage = new xfuzz::XLayoutStage;
    (void)s_pStage;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;

    // Every element in document order, up to kMaxElements.
    std::vector<XBaseWindow*> controls;
    std::vector<tinyxml2::XMLElement*> pending{doc.RootElement()};
    for (size_t n = 0; !pending.empty() && pending.back() && n < kMaxElements; ++n) {
        tinyxml2::XMLElement* element = pending.back();
        pending.pop_back();
        ReadControl(element, n, controls);
        if (tinyxml2::XMLElement* next = element->NextSiblingElement()) pending.push_back(next);
        if (tinyxml2::XMLElement* child = element->FirstChildElement()) pending.push_back(child);
    }
    for (XBaseWindow* window : controls)
        if (window->m_pLinkOwner) window->m_pLinkOwner->XLM_DelLinkItem(window);
    for (XBaseWindow* window : controls) window->Cleanup();
    xfuzz::XLayoutStage::EndInput();
    return 0;
}
