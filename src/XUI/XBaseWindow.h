#pragma once
// The base of every window and control. Windows are not engine nodes: they form
// their own tree, which the UI manager ticks, draws in immediate mode and feeds
// with touches, starting from the top window of each UI layer.
//
// A window is a rectangle relative to its parent (bottom-left origin, y up, in
// design units) with an optional background (a picture or a nine-slice frame),
// an optional effect animation, the fade and scale window effects and an
// ordered child list: the head is drawn first, the tail last (on top), and the
// tail is offered touches first. A window sits in at most one list: its
// parent's child list or one UI layer.
//
// Every window comes from a pool: plain windows from XMemPool<XBaseWindow> (64
// per block), each control from its own pool (its XMemPool<XBaseWindow> part
// then has no block). Cleanup gives the whole subtree back, and with it every
// link to the window: its list, its name, its panel entry, every event handler
// filtered by it and the UI manager's pointers to it. GL thread only.
#include <cstdint>

#include "XBase/XLinkItem.h"
#include "XBase/XLinkManager.h"
#include "XBase/XMemPool.h"
#include "engine/base/Types.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng
namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

class XBaseWindow;
class XEffect;
class XScale9Sprite;
class XSprite;

template <>
struct XMemPoolBlock<XBaseWindow> {
    static constexpr uint16_t value = 64;
};

struct XWindowRect {
    float x, y, w, h;
};

struct XWindowColor {
    uint8_t r, g, b;
};

class XBaseWindow : public XMemPool<XBaseWindow>, public XLinkItem<XBaseWindow>, public XLinkManager<XBaseWindow> {
public:
    static constexpr uint8_t FLAG_SHOWN = 0x80;          // m_byFlag: the window is shown
    static constexpr int8_t NO_LAYER = -128;             // m_cLayer of a window in no UI layer
    static constexpr uint16_t NO_EFFECT = 0xFFFF;        // m_wEffectID without an effect
    // m_byEffectState
    static constexpr uint8_t EFFECT_PLAYING = 0;
    static constexpr uint8_t EFFECT_HELD = 238;
    static constexpr uint8_t EFFECT_PLAYED_ONCE = 255;
    static constexpr uint8_t WE_IDLE = 17;               // fade and scale state when nothing runs
    static constexpr uint8_t WE_ANCHOR_ON = 0;           // m_byWEScaleAnchor: scale about the anchor
    static constexpr uint8_t WE_ANCHOR_OFF = 2;

    // A plain window from its pool (OnCreate run), or null.
    static XBaseWindow* Create();
    // The hit test of every touch: a point on the right or top edge is inside.
    static bool InClosedRect(const eng::Vec2& point, float x, float y, float w, float h);

    XBaseWindow();

    // The virtual operations, in slot order.
    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;
    ~XBaseWindow() override;
    virtual void SetTouchEnable(bool enable);
    // The four list operations refuse null and a window of another list; a
    // window already in this list counts as done and does not move.
    virtual bool AddChild(XBaseWindow* child);
    virtual bool AddToHead(XBaseWindow* child);
    // Links `item` right behind `after`, which must be a child.
    virtual bool InsertChild(XBaseWindow* after, XBaseWindow* item);
    virtual bool DelChild(XBaseWindow* child);
    virtual XBaseWindow* GetHead();
    virtual void UpdatePosition();
    // The point is in the parent's coordinates; non-zero: taken.
    virtual int ccTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void ccTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void ccTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnExit();
    virtual void OnReLoad();
    virtual const char* GetControlName() const;
    virtual void SetSize(float w, float h);
    virtual void GetSize(float& w, float& h);
    virtual void setFlipX(bool flip);
    virtual void setFlipY(bool flip);
    virtual void GetPosScale(float& sx, float& sy);
    // The attributes every layout element has.
    virtual bool InitByXml(tinyxml2::XMLElement* element);
    virtual void OnFrame();
    // (x, y): the parent's drawing origin; scale and alpha from the parent.
    virtual void OnDraw(float x, float y, float scale, uint8_t alpha);
    virtual void OnDrawEffect(float x, float y, float scale, uint8_t alpha);
    virtual void setText(const char* utf8);
    virtual void setTextByGB2132(const char* gbk);
    // NUL-terminated UTF-16 text through a byte pointer.
    virtual void setTextByUnicode(const char* utf16);
    virtual void ClearTouch();
    virtual void GetChildSize(float& w, float& h);
    virtual void ClearChild(bool cleanup);
    virtual void Cleanup();
    virtual void SetCalSize(float w, float h);
    virtual void CmpCalSize();
    virtual void GetWEAlpha(uint8_t& alpha);
    virtual void GetWEScale(float& scale);

    // Shown state; OnShow or OnHide once per change.
    void ShowWindow(bool show);
    bool IsShown() const { return (m_byFlag & FLAG_SHOWN) != 0; }
    // Negative: stored only. 0 to 11: stored and put on top of that UI layer.
    // 12 and above: ignored.
    void SetLayer(int8_t layer);
    // The first child from the head whose control name is `className`.
    XBaseWindow* GetChildByName(const char* className);
    // The window whose child list holds this one; null in a UI layer or in no list.
    XBaseWindow* GetParentWindow() const;
    // Its own Cleanup is taking it out of its parent's list right now: a
    // parent whose DelChild cleans a child up must not clean it again.
    bool IsLeaving() const;
    // Position plus that of every ancestor window, unscaled.
    void GetScreenPos(float& x, float& y) const;
    // The nearest ancestor in a UI layer (0-11), the window itself excluded.
    XBaseWindow* GetTopParent() const;

    // Backgrounds; a null or empty name does nothing.
    void DelSpr();
    void SetSprByFrameName(const char* frame);
    void SetSprByPath(const char* path);
    void SetSprByPathThread(const char* path);
    void SetSprByPathAutoScale(const char* path);
    void SetSprByFrameNameAutoScale(const char* frame);
    void SetScale9ByFrame(const char* frame, float x, float y, float w, float h);
    void SetScale9ByPath(const char* path, float x, float y, float w, float h);

    void ResetAttr();

    // Where the window's own corner is drawn for a parent drawn at (x, y): a
    // window of a UI layer at its unscaled position, any other scaled.
    eng::Vec2 GetDrawOrigin(float x, float y, float scale) const;

    // The effect animation.
    void SetEffect(uint16_t id);
    void SetLoopEffect(uint16_t id);
    void SetBackEffect(uint16_t id);
    void SetBackLoopEffect(uint16_t id);
    void CreateEffect(uint16_t id);
    void CreateLoopEffect(uint16_t id);
    void CreateBackEffect(uint16_t id);
    void CreateBackLoopEffect(uint16_t id);
    // One frame of the effect animation, as OnFrame runs it; a container's
    // tick tells the scripts of no ended effect.
    void OnEffectFrame(bool bRaiseEnd);
    void PlayerEffect();
    // Holds a playing effect without rewinding it.
    void StopEffect();
    int DelEffect();

    // The fade and scale window effects.
    void SetWEFadeInfo(uint8_t type, uint16_t frames, uint16_t hold);
    void SetWELoopFadeInfo(uint8_t type, uint16_t frames, uint16_t hold);
    void SetWEScaleInfo(uint8_t type, uint16_t frames, uint16_t hold);
    void SetWESpecScaleInfo(uint8_t type, uint16_t frames, uint16_t hold, float from, float to);
    void OnWEFrame();
    void OnWEFadeFrame();
    void OnWEScaleFrame();
    void RestFadeAttr();
    void RestScaleAttr();
    // Anchored scaling on about (ax * w, ay * h), and off again.
    void SetWEScaleAnchor(float ax, float ay);
    void ReSetWEScaleAnchor();

    uint8_t m_byTouchEnable;   // the window takes touches
    uint8_t m_byChildTouch;    // a child took the current touch
    uint8_t m_bySelfTouch;     // a control holds the touch itself
    XSprite* m_pBgSprite;      // background picture
    XScale9Sprite* m_pBgScale9;  // nine-slice background; drawn instead of the picture
    uint8_t m_byClip;          // clip the window and its subtree to its rectangle
    uint8_t m_byOpacity;       // of everything drawn inside; the fade's value
    XWindowRect m_stXmlRect;   // as read from the layout, y from the top
    uint8_t m_byEffectState;
    uint8_t m_byBackEffect;    // 255: drawn by the window itself, behind its children
    uint8_t m_byEffectPosType; // effect anchor: 0 left, 1 centre, 2 right
    float m_fEffectScale;
    float m_fEffectScaleX;
    float m_fEffectScaleY;
    uint16_t m_wEffectID;
    uint8_t m_byLoopEffect;    // 255: the effect never ends
    XEffect* m_pEffect;
    float m_fEffectW;          // set by the scripts only
    float m_fEffectH;
    uint8_t m_byFlag;          // FLAG_SHOWN
    float m_fX;                // bottom-left corner relative to the parent
    float m_fY;
    float m_fW;
    float m_fH;
    float m_fSprScaleX;        // applied to the background picture
    float m_fSprScaleY;
    int32_t m_nBaseWindowID;   // the scripts' own number
    XWindowColor m_stBgColor;  // tint of the background picture
    char m_szInstName[33];     // instance name from the layout
    int8_t m_cLayer;           // UI layer 0-11 of a top window, else NO_LAYER
    uint8_t m_byWEFadeState;
    uint8_t m_byWEFadeLoop;    // 255: repeat
    uint16_t m_wWEFadeFrames;
    uint16_t m_wWEFadeCount;
    uint16_t m_wWEFadeHold;
    uint8_t m_byWEFadeStep;
    uint8_t m_byWEScaleAnchor;
    float m_fWEAnchorX;
    float m_fWEAnchorY;
    uint8_t m_byWEScaleState;
    uint8_t m_byWEScaleLoop;
    uint16_t m_wWEScaleFrames;
    uint16_t m_wWEScaleCount;
    uint16_t m_wWEScaleHold;
    float m_fWEScaleFrom;
    float m_fWEScaleTo;
    float m_fWEScale;
    float m_fWEScaleStep;
    uint8_t m_byWEScaleEx;       // bounce steps of 0.01
    uint8_t m_byWEScaleExCount;
};
