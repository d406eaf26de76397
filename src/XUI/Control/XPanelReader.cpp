#include "XUI/Control/XPanelReader.h"

#include <tinyxml2.h>

#include <cmath>

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"

namespace {

// A design side of a full-screen element: given, finite and above zero, since
// the position scale divides by it.
bool ReadDesignSide(const tinyxml2::XMLElement& element, const char* name, float& side) {
    return element.QueryFloatAttribute(name, &side) == tinyxml2::XML_SUCCESS && std::isfinite(side) && side > 0.0f;
}

// With isFull the panel covers the screen at (0, 0), and the windows attached
// to it are placed by the ratio of the screen to its design size.
bool ReadFullScreen(XBaseWindow& panel, const tinyxml2::XMLElement* element, float& scaleX, float& scaleY) {
    bool bFull = false;
    if (!element || element->QueryBoolAttribute("isFull", &bFull) != tinyxml2::XML_SUCCESS || !bFull) return true;
    float fDesignW = 0.0f;
    float fDesignH = 0.0f;
    if (!ReadDesignSide(*element, "w", fDesignW) || !ReadDesignSide(*element, "h", fDesignH)) return false;
    panel.m_fX = 0.0f;
    panel.m_fY = 0.0f;
    scaleX = SCR_W / fDesignW;
    scaleY = SCR_H / fDesignH;
    panel.m_fW = SCR_W;
    panel.m_fH = SCR_H;
    return true;
}

// Every direct child element is one window, its tag naming the class.
bool ReadChildren(tinyxml2::XMLElement& element) {
    for (tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        XWindowD* type = XWindowType::FindOr(child->Name(), "XBaseWindow");
        XBaseWindow* window = type ? type->m_pfnCreate() : nullptr;
        if (!window || !window->InitByXml(child)) return false;
        window->ShowWindow(true);
    }
    return true;
}

}  // namespace

bool XPanelReader::Read(XBaseWindow& panel, tinyxml2::XMLElement* element, float& scaleX, float& scaleY,
                        const char* failText) {
    try {
        if (!ReadFullScreen(panel, element, scaleX, scaleY) || !panel.XBaseWindow::InitByXml(element)) {
            XDirector::DebugLog("%s", failText);
            return false;
        }
        XUIManger::m_HashControl.Push(panel.m_szInstName, &panel);
        return ReadChildren(*element);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
