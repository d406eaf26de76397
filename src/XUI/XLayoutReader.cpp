#include "XUI/XLayoutReader.h"

#include "XRender/XDirector.h"

// The least reader until the layout loader lands: no element is read.
bool XLayoutReader::ReadCommon(XBaseWindow&, tinyxml2::XMLElement*) {
    XDirector::DebugLog("[ERROR]XBaseWindow::InitByXml is Faild!");
    return false;
}

bool XLayoutReader::ReadRect(const char*, eng::Rect&) { return false; }
