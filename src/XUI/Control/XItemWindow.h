#pragma once
// The item slot: an icon inset by a margin and scaled to fill the slot, a
// count text in a corner and a cooldown overlay that shrinks toward one edge
// while a cooldown runs. The cooldown runs on the director's time and only
// advances while the slot is drawn. Raises ITEMWINDOW_DOWN, _UP and _CLICK on
// touches and ITEMWINDOW_CDOUT once when a cooldown ends.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XItemWindow;
class XRenderString;
class XSprite;

template <>
struct XMemPoolBlock<XItemWindow> {
    static constexpr uint16_t value = 16;
};

class XItemWindow : public XPooledWindow<XItemWindow> {
public:
    static constexpr const char* kControlName = "XItemWindow";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToItemWindow";
    static constexpr uint8_t CD_RUNNING = 255;
    static constexpr float DEFAULT_MARGIN = 6.0f;
    static constexpr uint8_t DEFAULT_TEXT_SIZE = 24;

    bool OnCreate() override;
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // A new icon drops the old one and the count text; an empty name leaves
    // the slot empty. The threaded form is told the image's size, since its
    // texture is not there yet.
    void SetItemImg(const char* path);
    void SetItemImgByFrame(const char* frame);
    void SetItemImgThread(const char* path, float width, float height);
    void SetItemSizeAutoScale();
    void SetItemCenter();
    void SetItemOffset(float x, float y);
    void DelItem();

    void SetItemCDImg(const char* path);
    void SetCDTimer(float ms, uint8_t type);
    void SetCDBegin();
    void ResetCD();

    // align: 0 left, 1 centre, 2 right. A count of 0 or 1 shows nothing
    // unless the x form is asked for.
    void SetCount(uint16_t count);
    void SetCountEx(uint16_t count, uint8_t align, uint8_t withX);
    void SetCountExByUnicode(uint16_t count, uint8_t align, uint8_t withX);
    void SetTextColor(uint8_t r, uint8_t g, uint8_t b);
    uint16_t GetCount() const { return m_wCount; }
    void SetPos(uint16_t pos) { m_wPos = pos; }
    uint16_t GetPos() const { return m_wPos; }

    // The icon, the count text and the overlay. The window's clean-up has
    // already dropped every handler filtered by the slot, 163 included.
    void ReleaseOwned();

    uint8_t m_byTextB = 255;  // count text colour, blue first
    uint8_t m_byTextG = 255;
    uint8_t m_byTextR = 255;
    uint8_t m_byTextSize = DEFAULT_TEXT_SIZE;
    float m_fItemOffX = DEFAULT_MARGIN;  // the icon's inset, also the count's corner margin
    float m_fItemOffY = DEFAULT_MARGIN;
    float m_fTextX = 0.0f;  // the count text's place in the slot
    float m_fTextY = 0.0f;
    float m_fItemScaleX = 1.0f;  // of the icon and the overlay
    float m_fItemScaleY = 1.0f;
    uint16_t m_wCount = 0;  // 0 while no text is shown
    uint16_t m_wPos = 0;    // the scripts' slot index; creation leaves it
    XSprite* m_pItemSpr = nullptr;
    XSprite* m_pCDSpr = nullptr;
    XRenderString* m_pCountStr = nullptr;
    float m_fCDLast = 0.0f;  // milliseconds of the director's time
    float m_fCDEnd = 0.0f;
    float m_fCDTime = 0.0f;
    uint8_t m_byCDRunning = 0;  // 0 or CD_RUNNING
    uint8_t m_byCDType = 0;     // the edge the overlay shrinks toward
    uint8_t m_byCountX = 0;     // the count is written with a leading x

private:
    // Steps shared by the icon setters: the old icon and the count go; true
    // when a new icon is to be made from `name`.
    bool DropIcon(const char* name);
    // The icon from `make`, anchored at its corner; false, logged, on failure.
    bool MakeIcon(XSprite* (*make)(const char*), const char* name, const char* error);
    // The icon scale stretching a picture of `icon` over the window inside its margins.
    void FitIcon(const eng::Size& icon);
    void DropCountText();
    void PlaceCountText(uint8_t align);
    void DrawOverlay(float x, float y, float s, uint8_t alpha);
};
