/*
 * Routes ticks, drawing and touches to the top windows of the UI layers, and runs the guide and
 * the waiting overlay that can hold touches back. A layer is a linked list whose tail is its top,
 * so raising a window means moving it to the tail. A touch passes the top layer, the waiting and
 * guide checks, the text input and then the ordinary layers, and the first taker stops it. The
 * guide lasts from CreateGuild until ResetGuild and is ticked by OnFrame. All state is static, so
 * a window that goes away must pass through Forget.
 */
#include "XUI/XUIManger.h"

#include "Game/XGameStateManger.h"
#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XScrollBar.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XLayoutReader.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Touch.h"

XLinkManager<XBaseWindow> XUIManger::m_arrayLayer[LAYER_COUNT];
uint32_t XUIManger::m_aunLayerEvent[LAYER_COUNT] = {};
ZUNP::XStrHash<XBaseWindow, 1024, 44, 1024, true> XUIManger::m_HashControl;
XBaseWindow* XUIManger::m_arrayPanel[PANEL_COUNT] = {};
int XUIManger::m_nPanelNum = 0;
uint8_t XUIManger::m_byTouchBegin = 0;
XBaseWindow* XUIManger::m_pIMEControl = nullptr;
uint8_t XUIManger::m_byWaiting = 0;
XSprite* XUIManger::m_pWaitingSpr = nullptr;
float XUIManger::m_fRotation = 0.0f;
XBaseWindow* XUIManger::m_pGuildWnd = nullptr;
XBaseWindow* XUIManger::m_pGuildParentWnd = nullptr;
XLabel* XUIManger::m_pGuildLable = nullptr;
uint8_t XUIManger::m_byGuildType = 255;
int8_t XUIManger::m_cFrame = 0;
uint8_t XUIManger::m_byChangeType = 0;
float XUIManger::m_fMoveOffsetX = 0.0f;
float XUIManger::m_fMoveOffsetY = 0.0f;
float XUIManger::m_fMoveOffsetMax = 10.0f;
float XUIManger::m_fOffsetX = 0.0f;
float XUIManger::m_fOffsetY = 0.0f;

namespace {

constexpr float kWaitingScale = 1.5f;  // the waiting sprite outside edition 100
// The guide's and the waiting overlay's dimming, blended over what is drawn.
const eng::Color4F kDimColour(10 / 255.0f, 10 / 255.0f, 10 / 255.0f, 125 / 255.0f);

// The top layer: drawn last, touched first, above the waiting overlay and the guide.
int TopLayer() { return XEditionIs100() ? 11 : 6; }

XBaseWindow* TopOf(int layer) { return XUIManger::m_arrayLayer[layer].m_pTail; }

// The touch as the windows see it: the view point (y from the top) turned to
// UI units (y from the bottom), with the same id.
void ToUITouch(const eng::Touch& view, eng::Touch& ui) {
    // With a screen height of 640, a view y of 100 becomes 540; x is unchanged.
    const eng::Vec2 point = view.getLocationInView();
    ui.setTouchInfo(view.getID(), point.x, float(SCR_H) - point.y);
}

// The input control is asked where it sits on the screen, wherever the
// layers put it: the UI point in its parent's coordinates (its screen position
// less its own), so that a field in a panel meets its own taps and no others.
bool AskInputControl(const eng::Touch& ui, eng::Event* event) {
    // A control at (20, 30) in its parent that shows at (300, 200) on the screen has a parent
    // origin of (280, 170), so a tap at (310, 215) is passed as (30, 45). The caller must have
    // checked that m_pIMEControl is set.
    XBaseWindow* control = XUIManger::m_pIMEControl;
    float fScreenX = 0.0f, fScreenY = 0.0f;
    control->GetScreenPos(fScreenX, fScreenY);
    const eng::Vec2 point = ui.getLocationInView();
    eng::Touch local;
    local.setTouchInfo(ui.getID(), point.x - (fScreenX - control->m_fX), point.y - (fScreenY - control->m_fY));
    return control->ccTouchBegan(&local, event) != 0;
}

// Marks the touch as held by the UI until ccTouchEnded or ReLoadScript clears the mark.
bool Take() {
    XUIManger::m_byTouchBegin = 255;
    return true;
}

// The guide window's closed rectangle on the screen holds the point.
bool InGuideWindow(const eng::Vec2& point) {
    XBaseWindow* window = XUIManger::m_pGuildWnd;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    window->GetScreenPos(x, y);
    window->GetSize(w, h);
    return XBaseWindow::InClosedRect(point, x, y, w, h);
}

// A shown top window of a modal layer that declined the touch: the layer's
// event takes it.
bool RaiseLayerEvent(int layer, XBaseWindow* top) {
    // Id 0 means the layer lets declined touches through to the layer below, and so does a hidden
    // top.
    const uint32_t id = XUIManger::m_aunLayerEvent[layer];
    if (!id || !top->IsShown()) return false;
    XEventManger::ExecuteEvent(int(id), 0, "", 0);
    return true;
}

// Runs from the layer below the top one down to 0: 10 to 0 in edition 100, 5 to 0 otherwise. The
// event is raised only after the window declined, because || stops at a taken touch, and either
// outcome keeps the touch from lower layers.
bool OrdinaryLayersBegan(eng::Touch& touch, eng::Event* event) {
    for (int layer = TopLayer() - 1; layer >= 0; --layer) {
        XBaseWindow* top = TopOf(layer);
        if (!top) continue;
        if (top->ccTouchBegan(&touch, event) || RaiseLayerEvent(layer, top)) return Take();
    }
    return false;
}

// The stick and the gesture pad are on screen in the dungeons (and in town in
// the big edition).
bool ControlsShown() {
    const uint8_t state = XGameStateManger::m_byState;
    return state == 3 || state == 4 || (state == 2 && XEditionIs100());
}

void DrawControls() {
    if (!ControlsShown()) return;
    XSingleton<XJSControl>::Instance()->OnDraw(false);
    XSingleton<XJSGesture>::Instance()->OnDraw(false);
}

void DimRect(float x0, float y0, float x1, float y1) {
    eng::DrawPrimitives::drawSolidRect(eng::Vec2(x0, y0), eng::Vec2(x1, y1), kDimColour);
}

// Darkens the screen around the guide window (gx, gy, gw, gh).
void DimAround(float gx, float gy, float gw, float gh) {
    // The strips must not overlap, or the blended colour would darken twice where they meet. Left
    // and right therefore take the full height, above and below only the window's width. On a 960
    // by 640 screen a window at (100, 50), 200 by 80, gives x 0-100, x 300-960, y 130-640 and y
    // 0-50. A side where the window reaches the edge gets no strip.
    const float fW = SCR_W, fH = SCR_H;
    if (gx > 0) DimRect(0, 0, gx, fH);
    if (gx + gw < fW) DimRect(gx + gw, 0, fW, fH);
    if (gy + gh < fH) DimRect(gx, gy + gh, gx + gw, fH);
    if (gy > 0) DimRect(gx, 0, gx + gw, gy);
}

// Where the label of size (lw, lh) goes on its side of the guide window.
eng::Vec2 LabelPlace(float gx, float gy, float gw, float gh, float lw, float lh) {
    const float fBobX = XUIManger::m_fMoveOffsetX + XUIManger::m_fOffsetX;
    const float fBobY = XUIManger::m_fMoveOffsetY + XUIManger::m_fOffsetY;
    switch (XUIManger::m_byGuildType) {
        // The amplitude is taken off so the label moves from a gap to touching: with gx 300, lw
        // 80, amplitude 10 and no set offset, x runs from 210 (right edge 290) to 220 (right edge
        // 300).
        case 1: return eng::Vec2(gx + fBobX - XUIManger::m_fMoveOffsetMax - lw, gy + (gh - lh) / 2);
        case 2: return eng::Vec2(gx + gw + fBobX, gy + (gh - lh) / 2);
        case 3: return eng::Vec2(gx + (gw - lw) / 2, gy + fBobY - lh);
        case 4: return eng::Vec2(gx + (gw - lw) / 2, gy + gh + fBobY);
        default: return eng::Vec2(gx, gy);
    }
}

void DrawGuide() {
    XBaseWindow* window = XUIManger::m_pGuildWnd;
    XLabel* label = XUIManger::m_pGuildLable;
    if (!window || !label) return;
    float gx = 0.0f, gy = 0.0f, gw = 0.0f, gh = 0.0f, lw = 0.0f, lh = 0.0f;
    window->GetScreenPos(gx, gy);
    window->GetSize(gw, gh);
    DimAround(gx, gy, gw, gh);
    label->GetSize(lw, lh);
    const eng::Vec2 place = LabelPlace(gx, gy, gw, gh, lw, lh);
    label->OnDraw(place.x, place.y, 1.0f, 255);
}

void DrawWaiting() {
    if (!XUIManger::m_byWaiting) return;
    DimRect(0, 0, SCR_W, SCR_H);
    float& rotation = XUIManger::m_fRotation;
    // Turned per draw rather than per tick: 6 degrees make a full turn in 60 draws, 12 in 30. The
    // angle is wrapped to stay at or below 360, and it keeps its value between waits.
    rotation += XEditionIs100() ? 6.0f : 12.0f;
    if (rotation > 360.0f) rotation -= 360.0f;
    XSprite* sprite = XUIManger::m_pWaitingSpr;
    if (!sprite) return;
    sprite->setRotation(rotation);
    if (XEditionIs100()) sprite->setFlipX(true);
    sprite->visit();
}

void MakeWaitingSprite() {
    // When the picture cannot be made, the pointer stays null and the next LoadImage tries again.
    XSprite* sprite = XSprite::create(XEditionIs100() ? "Image/loading.png" : "Core/loading.png", false);
    if (!sprite) return;
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(float(SCR_W / 2), float(SCR_H / 2));
    sprite->setOpacity(255);
    if (!XEditionIs100()) sprite->setScale(kWaitingScale);
    XUIManger::m_pWaitingSpr = sprite;
}

// The move offset a side's label bobs along: x beside the window, y above or
// below it; none for type 0.
float* BobOffset(uint8_t type) {
    if (type == 1 || type == 2) return &XUIManger::m_fMoveOffsetX;
    if (type == 3 || type == 4) return &XUIManger::m_fMoveOffsetY;
    return nullptr;
}

// The guide's first bobbing, and the label's text moved 20 away from the window.
void StartBobbing(uint8_t type, XLabel& label) {
    struct XShift {
        float x, y;
    };
    // Indexed by guide type, so type must be 0 to 4; GuideArgsValid has refused anything higher
    // before this runs.
    static const XShift kTextShift[] = {{0, 0}, {-20, 0}, {20, 0}, {0, -20}, {0, 20}};
    label.m_fTextX += kTextShift[type].x;
    label.m_fTextY += kTextShift[type].y;
    // Right and above start at the amplitude and shrink; left and below grow from rest.
    if (type == 2 || type == 4) {
        XUIManger::m_byChangeType = 255;
        *BobOffset(type) = XUIManger::m_fMoveOffsetMax;
    }
}

// The guide's refusals, each logged; true when the guide may start.
bool GuideArgsValid(uint8_t type, const char* picture, const XBaseWindow* window, const XBaseWindow* parent) {
    const char* szRefusal = nullptr;
    if (type > 4)
        szRefusal = "XUIManger::CreateGuild byType is over!";
    else if (!picture || !picture[0])
        szRefusal = "XUIManger::CreateGuild szPath is null!";
    else if (!window)
        szRefusal = "XUIManger::CreateGuild pGuildWnd is null!";
    else if (!parent)
        szRefusal = "XUIManger::CreateGuild pParentWindow is null!";
    if (szRefusal) XDirector::DebugLog("%s", szRefusal);
    return !szRefusal;
}

}  // namespace

bool XUIManger::IsLayer(const XLinkManager<XBaseWindow>* list) {
    return list >= m_arrayLayer && list < m_arrayLayer + LAYER_COUNT;
}

// Call it while the window's name is still set, since the table entry is found by that name.
void XUIManger::Forget(XBaseWindow* window) {
    try {
        if (!window) return;
        const char* szName = window->m_szInstName;
        if (szName[0]) {
            auto* node = m_HashControl.Find(szName);
            // The name may by now belong to another window, whose entry must stay.
            if (node && node->m_pValue == window) m_HashControl.Del(szName);
        }
        // Closes the gap in place and keeps the order: with five panels and the third forgotten,
        // slots 3 and 4 move to 2 and 3, slot 4 becomes null and the count drops to 4.
        int nKept = 0;
        for (int i = 0; i < m_nPanelNum && i < PANEL_COUNT; ++i)
            if (m_arrayPanel[i] != window) m_arrayPanel[nKept++] = m_arrayPanel[i];
        for (int i = nKept; i < m_nPanelNum && i < PANEL_COUNT; ++i) m_arrayPanel[i] = nullptr;
        if (m_nPanelNum > nKept) m_nPanelNum = nKept;
        if (m_pIMEControl == window) m_pIMEControl = nullptr;
        // The label is already being cleaned up here, so its pointer is dropped without calling
        // Cleanup again.
        if (window == static_cast<XBaseWindow*>(m_pGuildLable)) m_pGuildLable = nullptr;
        // The guide cannot outlive the window it points at or the one it needs shown.
        if (window == m_pGuildWnd || window == m_pGuildParentWnd) ResetGuild();
        XScrollBar::ForgetEverywhere(window);
        XGameStateManger::ForgetWindow(window);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XUIManger::LoadText(const char*) {
    try {
        return true;  // nothing to load; kept for the scripts that call it
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XUIManger::LoadImage(const char* sheet) {
    try {
        if (!sheet || !sheet[0]) return false;
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        if (!m_pWaitingSpr) MakeWaitingSprite();
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

XBaseWindow* XUIManger::GetWindow(const char* name) {
    try {
        if (!name || !name[0]) return nullptr;
        auto* node = m_HashControl.Find(name);
        return node ? node->m_pValue : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

// Only showing in a valid layer reorders anything. With A below B in one layer, showing A hides B
// and moves A to the tail; hiding A later does not bring B back.
void XUIManger::ShowWindow(const char* name, bool show) {
    try {
        XBaseWindow* window = GetWindow(name);
        if (!window) return;
        const int8_t layer = window->m_cLayer;
        if (!show || layer < 0 || layer >= LAYER_COUNT) {
            window->ShowWindow(show);
            return;
        }
        // Read before SetLayerTop, which would make the window itself the tail and leave the old
        // top shown. The comparison spares a window that is already on top from being hidden and
        // shown again.
        XBaseWindow* top = TopOf(layer);
        if (top && top != window) top->ShowWindow(false);
        SetLayerTop(uint8_t(layer), window);
        window->ShowWindow(true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A window with a negative layer is ignored here, while the form by name still shows or hides it.
void XUIManger::ShowWindow(XBaseWindow* window, bool show) {
    try {
        if (!window || window->m_cLayer < 0) return;
        window->ShowWindow(show);
        if (show) SetLayerTop(uint8_t(window->m_cLayer), window);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::SetLayerEvent(uint8_t layer, uint32_t eventId) {
    try {
        if (layer < LAYER_COUNT) m_aunLayerEvent[layer] = eventId;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::HideWindowByLayer(uint8_t layer) {
    try {
        if (layer >= LAYER_COUNT) return;
        XBaseWindow* top = TopOf(layer);
        if (top) top->ShowWindow(false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Any running guide ends first, even when the new arguments are then refused, so a failed call
// leaves no guide. ResetGuild also zeroes the offsets, so SetGuildOffset has to come after this
// call.
void XUIManger::CreateGuild(uint8_t type, const char* picture, XBaseWindow* window, XBaseWindow* parent,
                            const char* text) {
    try {
        ResetGuild();
        if (!GuideArgsValid(type, picture, window, parent)) return;
        m_byGuildType = type;
        XLabel* label = static_cast<XLabel*>(XLabel::Create());
        if (!label) {
            XDirector::DebugLog("XUIManger::CreateGuild create m_pGuildLable error!");
            ResetGuild();
            return;
        }
        m_pGuildLable = label;
        label->ShowWindow(true);
        label->SetSprByPath(picture);
        label->setHorizontalAlignment(XLabel::ALIGN_CENTRE);
        label->setVerticalAlignment(XLabel::ALIGN_CENTRE);
        label->setFontSize(24);
        label->setText(text);
        m_pGuildWnd = window;
        m_pGuildParentWnd = parent;
        StartBobbing(type, *label);
        // GuildOnFrame counts this down by one, so the window refuses touches until the third tick
        // while the guide already blocks the rest.
        m_cFrame = 3;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::SetGuildOffset(float x, float y) {
    try {
        m_fOffsetX = x;
        m_fOffsetY = y;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::ResetGuild() {
    try {
        // The two window pointers are already null when Cleanup leads back into Forget, so that
        // call cannot start a second reset.
        m_pGuildWnd = nullptr;
        m_pGuildParentWnd = nullptr;
        // Forgotten first: the label's clean-up tells the manager about itself.
        XLabel* label = m_pGuildLable;
        m_pGuildLable = nullptr;
        if (label) label->Cleanup();
        m_byGuildType = 0;
        m_fOffsetX = 0.0f;
        m_fOffsetY = 0.0f;
        m_byChangeType = 0;
        m_fMoveOffsetX = 0.0f;
        m_fMoveOffsetY = 0.0f;
        m_cFrame = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XUIManger::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch) return false;
        eng::Touch stTouch;
        ToUITouch(*touch, stTouch);
        XBaseWindow* top = TopOf(TopLayer());
        if (top && top->ccTouchBegan(&stTouch, event)) return Take();
        if (m_byWaiting) return false;
        // A touch let through is not handed to the guide window directly: it goes on to the text
        // input and the layers like any other.
        if (m_pGuildWnd && (m_cFrame > 0 || !InGuideWindow(stTouch.getLocationInView()))) return false;
        if (m_pIMEControl && AskInputControl(stTouch, event)) return Take();
        return OrdinaryLayersBegan(stTouch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XUIManger::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        if (!touch) return;
        eng::Touch stTouch;
        ToUITouch(*touch, stTouch);
        // Every layer: only a window holding a capture relays it.
        for (int layer = LAYER_COUNT - 1; layer >= 0; --layer) {
            XBaseWindow* top = TopOf(layer);
            if (top) top->ccTouchMoved(&stTouch, event);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        // Cleared before the null test, so that even a null touch releases the mark.
        m_byTouchBegin = 0;
        if (!touch) return;
        eng::Touch stTouch;
        ToUITouch(*touch, stTouch);
        const int nTop = TopLayer();
        XBaseWindow* top = TopOf(nTop);
        if (top) top->ccTouchEnded(&stTouch, event);
        if (m_pGuildWnd) {
            // A release outside leaves the guide on and reaches no ordinary layer. One inside ends
            // the guide before the layers see it, so a guide created by a handler in this same
            // release is not wiped.
            if (!InGuideWindow(stTouch.getLocationInView())) return;
            ResetGuild();
        }
        for (int layer = nTop - 1; layer >= 0; --layer) {
            top = TopOf(layer);
            if (top) top->ccTouchEnded(&stTouch, event);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::OnFrame() {
    try {
        GuildOnFrame();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) {
            XBaseWindow* top = TopOf(layer);
            if (top && top->IsShown()) top->OnFrame();
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::GuildOnFrame() {
    try {
        if (!m_pGuildWnd || !m_pGuildParentWnd || !m_pGuildLable) return;
        if (!m_pGuildWnd->IsShown() || !m_pGuildParentWnd->IsShown()) {
            ResetGuild();
            return;
        }
        if (m_cFrame > 0) --m_cFrame;
        float* pOffset = BobOffset(m_byGuildType);
        if (!pOffset) return;
        float& offset = *pOffset;
        // With the amplitude at 10 the offset climbs from 0 to 10, is clamped at 10 for one more
        // tick and turned, then falls to 0 and is held there likewise: a round of 22 ticks.
        offset += m_byChangeType ? -1.0f : 1.0f;
        if (offset < 0.0f) {
            offset = 0.0f;
            m_byChangeType = 0;
        } else if (offset > m_fMoveOffsetMax) {
            offset = m_fMoveOffsetMax;
            m_byChangeType = 255;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XUIManger::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        const int nTop = TopLayer();
        for (int layer = 0; layer < nTop; ++layer) {
            XBaseWindow* top = TopOf(layer);
            if (!top) continue;
            top->OnDraw(x, y, scale, alpha);
            // Drawn right over layer 0 so that windows of higher layers cover the stick and the
            // pad; with layer 0 empty this is not reached.
            if (layer == 0) DrawControls();
        }
        DrawGuide();
        DrawWaiting();
        XBaseWindow* top = TopOf(nTop);
        if (top) top->OnDraw(x, y, scale, alpha);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Each panel is hidden before its OnReLoad, so one that should be seen can show itself from there.
// The waiting flag and the layer events are kept.
void XUIManger::ReLoadScript() {
    try {
        if (m_nPanelNum > PANEL_COUNT) m_nPanelNum = PANEL_COUNT;
        for (int i = 0; i < m_nPanelNum; ++i) {
            XBaseWindow* panel = m_arrayPanel[i];
            if (!panel) continue;
            panel->ShowWindow(false);
            panel->OnReLoad();
        }
        m_byTouchBegin = 0;
        m_pIMEControl = nullptr;
        ResetGuild();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Taking the window out and adding it again moves it to the tail: A, B, C with A raised becomes B,
// C, A. Visibility is not changed, so callers show the window themselves.
void XUIManger::SetLayerTop(uint8_t layer, XBaseWindow* window) {
    try {
        if (layer >= LAYER_COUNT || !window) return;
        XLinkManager<XBaseWindow>& list = m_arrayLayer[layer];
        if (window->m_pLinkOwner == &list) list.XLM_DelLinkItem(window);
        // A window of another layer or of a parent stays where it is.
        if (!window->m_pLinkOwner) list.XLM_AddLinkItem(window);
    } catch (...) {
        X_LOG_CATCH();
    }
}

XBaseWindow* XUIManger::GetLayerTop(uint8_t layer) {
    try {
        if (layer < LAYER_COUNT) return m_arrayLayer[layer].m_pTail;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

bool XUIManger::InitByXml(const char* path) {
    try {
        return XLayoutReader::LoadLayout(path);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
