#include "XUI/XLayoutReader.h"

#include <tinyxml2.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "XBase/XCatch.h"
#include "XBase/XNumCast.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "XUI/XWindowType.h"
#include "engine/io/XmlLoader.h"

namespace {

constexpr size_t kNameMax = sizeof(XBaseWindow::m_szInstName) - 1;
// Where each number of a rect text starts: two characters into the text, then
// three after each comma (the comma and the two characters behind it).
constexpr size_t kRectLead = 2;
constexpr size_t kRectSkip = 3;
constexpr size_t kRectLastField = 8;  // the fourth number runs over at most this
constexpr size_t kRectDigits = 7;

bool Fail() {
    XDirector::DebugLog("[ERROR]XBaseWindow::InitByXml is Faild!");
    return false;
}

// The attributes the common reading looks at.
enum XAttr {
    ATTR_NAME, ATTR_IS_PARENT, ATTR_IS_FULL, ATTR_SCR_W, ATTR_X, ATTR_W, ATTR_SCR_H, ATTR_Y, ATTR_H, ATTR_DIR,
    ATTR_PARENT, ATTR_BG, ATTR_RECT, ATTR_AUTO_SCALE, ATTR_FLIP_X, ATTR_FLIP_Y, ATTR_COUNT
};
constexpr std::string_view kAttrNames[ATTR_COUNT] = {
    "name", "isParent", "isFull", "SCR_W", "x", "w", "SCR_H", "y", "h", "dir",
    "parent", "bg", "rect", "AutoScale", "FlipX", "FlipY",
};
using XAttrs = std::array<const tinyxml2::XMLAttribute*, ATTR_COUNT>;

// The element's attributes by XAttr, found in one pass over them: a lookup
// per name would walk them all again for each name, which costs a layout
// as much as its parse.
XAttrs FindAttrs(const tinyxml2::XMLElement& element) {
    XAttrs attrs{};
    for (const tinyxml2::XMLAttribute* attr = element.FirstAttribute(); attr; attr = attr->Next()) {
        const std::string_view name(attr->Name());
        for (int i = 0; i < ATTR_COUNT; ++i) {
            if (name != kAttrNames[i]) continue;
            if (!attrs[i]) attrs[i] = attr;
            break;
        }
    }
    return attrs;
}

const char* Text(const XAttrs& attrs, XAttr which) { return attrs[which] ? attrs[which]->Value() : nullptr; }

bool Flag(const XAttrs& attrs, XAttr which) {
    bool bValue = false;
    if (attrs[which]) attrs[which]->QueryBoolValue(&bValue);
    return bValue;
}

// A required number: present and finite (a NaN or an infinity from a
// downloaded layout would reach the scissor box and the hit tests).
bool Number(const XAttrs& attrs, XAttr which, float& value) {
    return attrs[which] && attrs[which]->QueryFloatValue(&value) == tinyxml2::XML_SUCCESS && std::isfinite(value);
}

// One axis: the screen-wide flag, or the position and the size.
bool ReadAxis(const XAttrs& attrs, XAttr screenFlag, XAttr posName, XAttr sizeName, float screen, float& pos,
              float& size) {
    if (Flag(attrs, screenFlag)) {
        pos = 0.0f;
        size = screen;
        return true;
    }
    return Number(attrs, posName, pos) && Number(attrs, sizeName, size);
}

// The name, at most kNameMax characters; with isParent it names a parent.
bool ReadName(XBaseWindow& window, const XAttrs& attrs) {
    const char* szName = Text(attrs, ATTR_NAME);
    if (!szName || !szName[0]) return true;
    const size_t len = strnlen(szName, kNameMax + 1);
    if (len > kNameMax) return false;
    std::memcpy(window.m_szInstName, szName, len + 1);
    if (Flag(attrs, ATTR_IS_PARENT)) XUIManger::m_HashControl.Push(window.m_szInstName, &window);
    return true;
}

// The registered window the element names as its parent. A window that names
// itself is left out of the tree: its own child list cannot hold it.
XBaseWindow* FindParent(const XBaseWindow& window, const XAttrs& attrs) {
    const char* szParent = Text(attrs, ATTR_PARENT);
    if (!szParent || !szParent[0]) return nullptr;
    auto* node = XUIManger::m_HashControl.Find(szParent);
    XBaseWindow* parent = node ? node->m_pValue : nullptr;
    return parent == &window ? nullptr : parent;
}

// Anchoring to the screen's right (2), bottom (3) or both (4) edges.
void Anchor(uint8_t dir, XWindowRect& place) {
    if (dir == 2 || dir == 4) place.x = SCR_W - place.x;
    if (dir == 3 || dir == 4) place.y = SCR_H - place.y;
}

// Place and size, the layout's y (from the top) turned into the window's
// (from the bottom of its parent, or of the screen without one).
bool ReadPlace(XBaseWindow& window, const XAttrs& attrs) {
    XWindowRect place{window.m_fX, window.m_fY, window.m_fW, window.m_fH};
    if (!Flag(attrs, ATTR_IS_FULL) && !(ReadAxis(attrs, ATTR_SCR_W, ATTR_X, ATTR_W, SCR_W, place.x, place.w) &&
                                        ReadAxis(attrs, ATTR_SCR_H, ATTR_Y, ATTR_H, SCR_H, place.y, place.h)))
        return false;
    double dDir = 0.0;
    if (attrs[ATTR_DIR]) attrs[ATTR_DIR]->QueryDoubleValue(&dDir);
    Anchor(XNumCast<uint8_t, uint32_t>(dDir), place);
    float fBase = SCR_H;
    if (XBaseWindow* parent = FindParent(window, attrs)) {
        parent->AddChild(&window);
        // Only windows placed against their parent follow its stretch; the
        // number counts, not its truncation (0.5 anchors nothing, scales nothing).
        if (dDir == 0.0) {
            float fScaleX = 1.0f;
            float fScaleY = 1.0f;
            parent->GetPosScale(fScaleX, fScaleY);
            place.x *= fScaleX;
            place.y *= fScaleY;
        }
        float fParentW = 0.0f;
        parent->GetSize(fParentW, fBase);
    }
    window.m_stXmlRect = place;
    window.m_fX = place.x;
    window.m_fY = fBase - place.y - place.h;
    window.m_fW = place.w;
    window.m_fH = place.h;
    return true;
}

void MakeScale9(XBaseWindow& window, const char* frame, const eng::Rect& insets) {
    if (window.m_pBgScale9) return;
    window.m_pBgScale9 = XScale9Sprite::createWithSpriteFrameName(frame, insets);
    if (!window.m_pBgScale9) {
        XDirector::DebugLog("[ERROR]XBaseWindow::InitByXml create scale9 is faild, img is[%s]!", frame);
        return;
    }
    window.m_pBgScale9->setSize(window.m_fW, window.m_fH);
}

// The picture keeps the window's size; AutoScale stretches it to the window.
void MakePicture(XBaseWindow& window, const char* frame, const XAttrs& attrs) {
    if (!window.m_pBgSprite) {
        window.m_pBgSprite = XSprite::createWithSpriteFrameName(frame);
        if (!window.m_pBgSprite) {
            XDirector::DebugLog("[ERROR]XBaseWindow::InitByXml create bg is faild, img is[%s]!", frame);
            return;
        }
        window.m_pBgSprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    }
    unsigned int nAutoScale = 0;
    if (attrs[ATTR_AUTO_SCALE]) attrs[ATTR_AUTO_SCALE]->QueryUnsignedValue(&nAutoScale);
    if (!nAutoScale) return;
    const eng::Size& size = window.m_pBgSprite->getContentSize();
    if (size.width > 0.0f) window.m_fSprScaleX = window.m_fW / size.width;
    if (size.height > 0.0f) window.m_fSprScaleY = window.m_fH / size.height;
}

void ReadBackground(XBaseWindow& window, const XAttrs& attrs) {
    const char* szFrame = Text(attrs, ATTR_BG);
    if (!szFrame || !szFrame[0]) return;
    const char* szRect = Text(attrs, ATTR_RECT);
    eng::Rect insets;
    if (szRect && szRect[0] && XLayoutReader::ReadRect(szRect, insets))
        MakeScale9(window, szFrame, insets);
    else
        MakePicture(window, szFrame, attrs);
}

void ReadFlips(XBaseWindow& window, const XAttrs& attrs) {
    bool bFlip = false;
    if (attrs[ATTR_FLIP_X] && attrs[ATTR_FLIP_X]->QueryBoolValue(&bFlip) == tinyxml2::XML_SUCCESS)
        window.setFlipX(bFlip);
    if (attrs[ATTR_FLIP_Y] && attrs[ATTR_FLIP_Y]->QueryBoolValue(&bFlip) == tinyxml2::XML_SUCCESS)
        window.setFlipY(bFlip);
}

// One number of a rect text, in text[from, to): blanks and a sign may lead, as
// atoi takes them; its digits, 1 to kRectDigits of them, end at the first
// other character.
bool ReadRectNumber(const char* text, size_t from, size_t to, float& value) {
    size_t i = from;
    while (i < to && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const bool bNegative = i < to && text[i] == '-';
    if (i < to && (text[i] == '-' || text[i] == '+')) ++i;
    int nValue = 0;
    size_t nDigits = 0;
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i, ++nDigits) {
        if (nDigits == kRectDigits) return false;
        nValue = nValue * 10 + (text[i] - '0');
    }
    if (!nDigits) return false;
    value = static_cast<float>(bNegative ? -nValue : nValue);
    return true;
}

// The four numbers by position, never past the text's end.
bool ReadRectNumbers(const char* text, float (&numbers)[4]) {
    const size_t len = std::strlen(text);
    size_t from = kRectLead;
    for (int i = 0; i < 4; ++i) {
        if (from > len) return false;
        size_t to = from + kRectLastField < len ? from + kRectLastField : len;
        if (i < 3) {
            const void* comma = std::memchr(text + from, ',', len - from);
            if (!comma) return false;
            to = static_cast<size_t>(static_cast<const char*>(comma) - text);
        }
        if (!ReadRectNumber(text, from, to, numbers[i])) return false;
        from = to + kRectSkip;
    }
    return true;
}

// One `ui` element: a panel of its type, read and stored.
bool LoadPanel(tinyxml2::XMLElement* element) {
    if (XUIManger::m_nPanelNum >= XUIManger::PANEL_COUNT) {
        XDirector::DebugLog("[ERROR]XUIManger::InitByXml holds %d panels, no more is made!", XUIManger::PANEL_COUNT);
        return false;
    }
    XWindowD* type = XWindowType::FindOr(element->Attribute("type"), "XPanel");
    XBaseWindow* panel = type ? type->m_pfnCreate() : nullptr;
    if (!panel || !panel->InitByXml(element)) return false;
    XUIManger::m_arrayPanel[XUIManger::m_nPanelNum++] = panel;
    return true;
}

void ClearPanels() {
    for (uint32_t& event : XUIManger::m_aunLayerEvent) event = 0;
    for (XBaseWindow*& panel : XUIManger::m_arrayPanel) panel = nullptr;
    XUIManger::m_nPanelNum = 0;
}

}  // namespace

bool XLayoutReader::ReadCommon(XBaseWindow& window, tinyxml2::XMLElement* element) {
    try {
        if (!element) return Fail();
        const XAttrs attrs = FindAttrs(*element);
        if (!ReadName(window, attrs) || !ReadPlace(window, attrs)) return Fail();
        ReadBackground(window, attrs);
        ReadFlips(window, attrs);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XLayoutReader::ReadRect(const char* text, eng::Rect& rect) {
    try {
        if (!text) return false;
        float afNumbers[4] = {};
        if (!ReadRectNumbers(text, afNumbers)) {
            XDirector::DebugLog("[WARNING]XLayoutReader::ReadRect [%s] is no x, y, w, h: taken as no rect", text);
            return false;
        }
        rect = eng::Rect(afNumbers[0], afNumbers[1], afNumbers[2], afNumbers[3]);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XLayoutReader::LoadLayout(const char* path) {
    try {
        ClearPanels();
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        if (!path || !path[0] || eng::loadXmlFile(doc, path, eng::kXmlGLThread) != tinyxml2::XML_SUCCESS ||
            !doc.RootElement()) {
            XDirector::DebugLog("[ERROR]XUIManger::InitByXml Is Faild!");
            return false;
        }
        tinyxml2::XMLElement* ui = doc.RootElement()->FirstChildElement("ui");
        if (!ui) return false;
        for (; ui; ui = ui->NextSiblingElement("ui"))
            if (!LoadPanel(ui)) return false;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
