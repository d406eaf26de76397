/*
 * Accepts touches without testing them, and accepts a layout element only if its colour can be
 * read.
 */
#include "XUI/Control/XComplexLabel.h"

#include <tinyxml2.h>

#include "XBase/XCatch.h"

int XComplexLabel::ccTouchBegan(eng::Touch*, eng::Event*) { return 1; }

void XComplexLabel::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XComplexLabel::ccTouchEnded(eng::Touch*, eng::Event*) {}

bool XComplexLabel::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!XBaseWindow::InitByXml(element)) return false;
        unsigned colour = 0;
        // The value is read purely as a check; a missing or malformed "color" fails the element.
        return element->QueryUnsignedAttribute("color", &colour) == tinyxml2::XML_SUCCESS;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
