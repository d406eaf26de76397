#pragma once
// The root of the window system, static members only: the twelve UI layers
// (the tail of each is its top window; only top windows are ticked, drawn and
// offered touches, everything below through their own trees), the table of
// named windows, the panels of the loaded layout, the guide (a pointer label
// that forces the player to touch one window) and the waiting overlay.
//
// Edition 100 has the ordinary layers 0-10 and the top layer 11; the others
// have 0-5 and the top layer 6, and their layers 7-11 are ticked and get touch
// moves only. The top layer is drawn over everything, gets every touch first
// and ignores the waiting overlay and the guide. GL thread only.
#include <cstdint>

#include "XBase/XLinkManager.h"
#include "XBase/ZUNP/XStrHash.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class XBaseWindow;
class XLabel;
class XSprite;

class XUIManger {
public:
    XUIManger() = delete;

    static constexpr int LAYER_COUNT = 12;
    static constexpr int PANEL_COUNT = 256;

    // Builds the panels of a layout file; false when it does not load, has no
    // `ui` element or a panel fails (the panels read before it stay).
    static bool InitByXml(const char* path);
    static bool LoadText(const char* text);
    // Adds a sprite-frame sheet; the first call also makes the waiting sprite.
    static bool LoadImage(const char* sheet);
    static XBaseWindow* GetWindow(const char* name);
    // By name, showing hides the layer's previous top; by window it stays shown.
    static void ShowWindow(const char* name, bool show);
    static void ShowWindow(XBaseWindow* window, bool show);
    static void SetLayerTop(uint8_t layer, XBaseWindow* window);
    static XBaseWindow* GetLayerTop(uint8_t layer);
    static void SetLayerEvent(uint8_t layer, uint32_t eventId);
    static void HideWindowByLayer(uint8_t layer);
    static void CreateGuild(uint8_t type, const char* picture, XBaseWindow* window, XBaseWindow* parent,
                            const char* text);
    static void SetGuildOffset(float x, float y);
    static void ResetGuild();
    // The view point (y from the top) becomes (x, SCR_H - y) for the windows.
    static bool ccTouchBegan(eng::Touch* touch, eng::Event* event);
    static void ccTouchMoved(eng::Touch* touch, eng::Event* event);
    static void ccTouchEnded(eng::Touch* touch, eng::Event* event);
    static void OnFrame();
    static void OnDraw(float x, float y, float scale, uint8_t alpha);
    // After a game reload: panels hidden and told, touch, keyboard and guide let go.
    static void ReLoadScript();

    // True when `list` is one of the UI layers (not a window's child list).
    static bool IsLayer(const XLinkManager<XBaseWindow>* list);
    // A window going back to its pool: its name, its panel entry and every
    // pointer of the manager to it are dropped.
    static void Forget(XBaseWindow* window);

    static XLinkManager<XBaseWindow> m_arrayLayer[LAYER_COUNT];
    static uint32_t m_aunLayerEvent[LAYER_COUNT];  // raised when a shown top declines a touch; 0 none
    static ZUNP::XStrHash<XBaseWindow, 1024, 44, 1024, true> m_HashControl;
    static XBaseWindow* m_arrayPanel[PANEL_COUNT];
    static int m_nPanelNum;
    static uint8_t m_byTouchBegin;       // 255 while the UI holds the current touch
    static XBaseWindow* m_pIMEControl;   // the text input with the keyboard
    static uint8_t m_byWaiting;          // the waiting overlay is on
    static XSprite* m_pWaitingSpr;
    static float m_fRotation;
    static XBaseWindow* m_pGuildWnd;        // the window the guide points at
    static XBaseWindow* m_pGuildParentWnd;  // must stay shown while the guide is on
    static XLabel* m_pGuildLable;
    static uint8_t m_byGuildType;        // label side: 1 left, 2 right, 3 below, 4 above
    static int8_t m_cFrame;              // frames before the guide's window may be touched
    static uint8_t m_byChangeType;       // bobbing: 0 grows, 255 shrinks
    static float m_fMoveOffsetX;
    static float m_fMoveOffsetY;
    static float m_fMoveOffsetMax;
    static float m_fOffsetX;
    static float m_fOffsetY;

private:
    // Ends a guide whose window or parent was hidden, counts m_cFrame down and
    // bobs the label.
    static void GuildOnFrame();
};
