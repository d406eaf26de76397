#pragma once
// The reading of a panel element, shared by the panel classes: a full-screen
// panel stretched to the screen, the common attributes, the panel's name in
// the name table (whatever isParent says), then one window per direct child
// element, its tag naming its class, each read and shown. The first failure
// ends the reading.
namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

class XBaseWindow;

class XPanelReader {
public:
    XPanelReader() = delete;

    // `scaleX`, `scaleY`: the panel's position scale, set by a full-screen
    // element. A failure of the panel itself logs `failText`.
    static bool Read(XBaseWindow& panel, tinyxml2::XMLElement* element, float& scaleX, float& scaleY,
                     const char* failText);
};
