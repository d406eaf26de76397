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
    // Four integers "x, y, w, h" read by position; false (rect untouched) for
    // a text too short or with fewer than three commas.
    static bool ReadRect(const char* text, eng::Rect& rect);
};
