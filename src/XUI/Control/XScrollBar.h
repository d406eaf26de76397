#pragma once
// The scrolling viewport: it clips its children to its rectangle and shows a
// part of its content, the first shown child (a grid or a list, kept at
// least as large as the scroll bar). The finger drags the content along one
// axis, at a fraction of its travel beyond either end; released, the content
// flings on and slows down, and content left beyond an end glides back. A
// vertical scroll bar in page mode also turns pages on a sideways swipe.
// Scripts glide the content to a place or a page, lay it to an edge and ask
// for a window to be brought into view; the last two wait for the next draw.
// Edition 100 also draws a thumb on a track beside the content.
#include <cstdint>
#include <vector>

#include "XUI/Control/XPooledWindow.h"
#include "engine/base/Types.h"

class XScale9Sprite;
class XScrollBar;

template <>
struct XMemPoolBlock<XScrollBar> {
    static constexpr uint16_t value = 16;
};

class XScrollBar : public XPooledWindow<XScrollBar> {
public:
    static constexpr const char* kControlName = "XScrollBar";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToScrollBar";
    static constexpr const char* kBarFailText = "[ERROR]XScrollBar::InitByXml create bar is faild, img is[%s]!";

    // m_byDirection
    static constexpr uint8_t VERTICAL = 0;
    static constexpr uint8_t HORIZONTAL = 1;
    // m_byAxisLock: page mode's choice for the current touch
    static constexpr uint8_t LOCK_NONE = 0;
    static constexpr uint8_t LOCK_SCROLL = 238;
    static constexpr uint8_t LOCK_PAGE = 255;
    // CheckLimit's codes and m_byLayto's requests
    static constexpr uint8_t LIMIT_START_V = 0;
    static constexpr uint8_t LIMIT_END_V = 1;
    static constexpr uint8_t LIMIT_START_H = 2;
    static constexpr uint8_t LIMIT_END_H = 3;
    static constexpr uint8_t LIMIT_NONE = 4;
    static constexpr uint8_t LAYTO_TOP = 0;
    static constexpr uint8_t LAYTO_BOTTOM = 1;
    static constexpr uint8_t LAYTO_LEFT = 2;
    static constexpr uint8_t LAYTO_RIGHT = 3;
    static constexpr uint8_t LAYTO_NONE = 4;

    // The indicator's default images in edition 100, per direction.
    static const char* m_szBarV;
    static eng::Rect m_stBarRectV;
    static const char* m_szBarBgV;
    static eng::Rect m_stBarBgRectV;
    static const char* m_szBarH;
    static eng::Rect m_stBarRectH;
    static const char* m_szBarBgH;
    static eng::Rect m_stBarBgRectH;

    XScrollBar() = default;
    ~XScrollBar() override;

    bool OnCreate() override;
    // Appends a child in no list, then makes it at least as large as the
    // scroll bar.
    bool AddChild(XBaseWindow* child) override;
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    // The page size follows the scroll axis; every child gets the size as
    // its least.
    void SetSize(float w, float h) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // The content: the first shown child from the head, or null.
    XBaseWindow* GetControlWindow();
    // Where a content position (x, y) of size (cw, ch) lies: LIMIT_*.
    uint8_t CheckLimit(float x, float y, float cw, float ch);
    // Glides the content to `position` (kept within its range) in `frames` ticks.
    void MoveTo(float position, uint16_t frames);
    // Goes to `page`, at once with 0 frames; nothing without such a page.
    void SetCurrPage(uint8_t page, uint16_t frames);
    void TurnOver();
    void LaytoTop();
    void LaytoBottom();
    void LaytoLeft();
    void LaytoRight();
    // Edition 100: the indicator images of the direction from the defaults
    // where missing.
    void InitBar();

    // The images and the registry entry; may run more than once.
    void ReleaseOwned();
    // A window going back to its pool is no scroll bar's stay window any more.
    static void ForgetEverywhere(const XBaseWindow* window);

    uint8_t m_byDirection = VERTICAL;
    uint8_t m_byPageMode = 0;
    uint8_t m_byAxisLock = LOCK_NONE;
    uint8_t m_byCurrPage = 0;
    uint8_t m_byMaxPage = 1;
    uint8_t m_byLayto = LAYTO_NONE;
    float m_fPageSize = 0.0f;
    float m_fSpeed = 0.0f;        // per tick along the scroll axis
    float m_fCrossSpeed = 0.0f;   // per tick of a vertical bar's sideways return
    float m_fDragX = 0.0f;        // finger travel since the touch began
    float m_fDragY = 0.0f;
    uint8_t m_byGliding = 0;      // 255 while gliding to m_stTarget
    uint8_t m_byDragStart = 0;    // 255 once the finger travelled over 10 along the axis
    XScale9Sprite* m_pBarV = nullptr;
    XScale9Sprite* m_pBarBgV = nullptr;
    XScale9Sprite* m_pBarH = nullptr;
    XScale9Sprite* m_pBarBgH = nullptr;
    uint8_t m_byShowBar = 1;
    uint32_t m_dwHeldTicks = 0;
    eng::Vec2 m_stLastTouch;
    eng::Vec2 m_stContentStart;
    eng::Vec2 m_stTarget;
    eng::Size m_stBarVSize;       // least sizes of the indicator images
    eng::Size m_stBarBgVSize;
    eng::Size m_stBarHSize;
    eng::Size m_stBarBgHSize;
    XBaseWindow* m_pStayWindow = nullptr;
    float m_fLimitScale = 5.0f;

private:
    // The scroll bars handed out and not cleaned up since.
    static std::vector<XScrollBar*>& InUse();
    void Register();
    void Unregister();

    void ResetFields();
    // The finger's step applied to the content; false when nothing moves
    // and the children hear nothing of it.
    bool MoveContent(XBaseWindow& content, float dx, float dy);
    void Layto(uint8_t request);
    void EndPages(float cx, float w);
    void EndVertical(XBaseWindow& content);
    void EndHorizontal(XBaseWindow& content);
    // Content released beyond an end (`at` above 0 or below `low` along the
    // axis) glides back at a fifth of the distance per tick.
    void Bounce(float at, float low, float& target);
    void Fling(float d);
    void FrameMotion(XBaseWindow& content);
    bool FlingStep(eng::Vec2& pos, const eng::Size& size);
    void GlideStep(eng::Vec2& pos);
    void StayWindow(XBaseWindow& content);
    void LayContent(XBaseWindow& content);
    void DrawIndicator(XBaseWindow& content, float px, float py, float scale, uint8_t alpha);
    bool ReadBar(tinyxml2::XMLElement* element, const char* frameAttr, const char* rectAttr,
                 XScale9Sprite*& bar, eng::Size& size, const char* defFrame, const eng::Rect& defRect);
};
