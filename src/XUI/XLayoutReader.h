#pragma once
// The readers of layout elements: the attributes every window element has and
// the cap-inset rectangle text of nine-slice backgrounds ("rect", and the
// scroll bar's bar rectangles). Layouts come from downloaded packs: every text
// is read within its own bytes.
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

class XBaseWindow;

class XLayoutReader {
public:
    XLayoutReader() = delete;

    // The common attributes of `element` into `window` (name, place and size,
    // anchoring, parent, background, flips); false, logged, on a null element
    // or a missing or bad required value.
    static bool ReadCommon(XBaseWindow& window, tinyxml2::XMLElement* element);
    // Four integers "x, y, w, h" read by position; false (rect untouched),
    // logged, for a text too short, with fewer than three commas or with a
    // number that is not 1 to 7 digits.
    static bool ReadRect(const char* text, eng::Rect& rect);
    // The layout file at `path` (packs first): one panel per `ui` element of
    // the root into XUIManger::m_arrayPanel. False when the file does not
    // load, has no `ui` element, or a panel is not made or fails (the panels
    // read before it stay); the 257th panel is not made.
    static bool LoadLayout(const char* path);
};
