#include "XUI/XBaseWindow.h"

#include "XBase/XCatch.h"
#include "XUI/XLayoutReader.h"

bool XBaseWindow::InitByXml(tinyxml2::XMLElement* element) {
    try {
        return XLayoutReader::ReadCommon(*this, element);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
