#pragma once
// The check box and radio button: its background while not selected, a
// selected picture (sprite or nine-slice) in place of it while selected, and
// an optional caption. A tap toggles it, or, in a group, makes it the group's
// only selected button; a selected button with re-check off ignores taps.
// Every change of the selection raises SELECT_CHANGED.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XRadioButton;
class XRadioButtonGroup;
class XRenderString;
class XScale9Sprite;
class XSprite;

template <>
struct XMemPoolBlock<XRadioButton> {
    static constexpr uint16_t value = 16;
};

class XRadioButton : public XPooledWindow<XRadioButton> {
public:
    static constexpr const char* kControlName = "XRadioButton";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToRadioButton";
    static constexpr uint8_t DEFAULT_FONT_SIZE = 24;

    bool OnCreate() override;
    // The pressed flag is the base's holds-touch byte.
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    // Script captions: outlined, centred on an axis only where they fit.
    void setText(const char* utf8) override;
    void setTextByGB2132(const char* gbk) override;
    void setTextByUnicode(const char* utf16) override;

    // A changed value is stored and raises SELECT_CHANGED; an equal one does nothing.
    void SetSelect(bool bSelect);
    bool GetIsSelect() const { return m_bySelected != 0; }
    void SendSelectChangedEvent();

    // The group link; null removes it. The groups' member lists follow it.
    void SetGroup(XRadioButtonGroup* pGroup);
    XRadioButtonGroup* GetGroup() const { return m_pGroup; }

    void SetCanRecheck(bool bRecheck);

    // The selected picture; a null or empty name changes nothing, a failure
    // leaves the button without one.
    void SetSelSprByFrameName(const char* frame);
    void SetSelSprByPath(const char* path);
    void SetSelSprScale9ByFrame(const char* frame, float x, float y, float w, float h);
    // As above, then the picture is stretched over the window through the
    // base's sprite scale pair.
    void SetSelSprByFrameNameAS(const char* frame);
    void SetSelSprByPathAS(const char* path);
    void DelSelectedSpr();

    // The pictures and the caption go; a button going back to its pool leaves
    // no group linked to it or naming it as selected, so a reused button is
    // nobody's member.
    void ReleaseOwned();

private:
    uint8_t m_bySelected = 0;                 // 1 while selected
    XRadioButtonGroup* m_pGroup = nullptr;    // the group that handles taps, or none

public:
    XSprite* m_pSelSpr = nullptr;             // drawn instead of the background while selected
    XScale9Sprite* m_pSelScale9 = nullptr;    // used when there is no selected sprite
    uint8_t m_byReCheck = 1;                  // non-zero: a selected button still takes taps
    uint8_t m_byFontSize = DEFAULT_FONT_SIZE;  // of captions made later
    uint8_t m_byCapB = 255;                   // colour of captions made later
    uint8_t m_byCapG = 255;
    uint8_t m_byCapR = 255;
    uint8_t m_byCapA = 255;                   // kept, never applied
    XRenderString* m_pCaption = nullptr;
    float m_fCapX = 0.0f;                     // the caption's place inside the window
    float m_fCapY = 0.0f;

private:
    // A caption of UTF-16 `units` in the given outline and wrap width; false
    // when none could be made (the old one is gone either way).
    bool MakeCaption(const char* units, unsigned short width, bool outline);
    void ReleaseCaption();
    // The selected sprite from `make`, anchored at its corner; logged on failure.
    void MakeSelSpr(XSprite* (*make)(const char*), const char* name, const char* setter);
    // The selected sprite stretched over the window, when there is one.
    void StretchSelSpr();
    void DrawSelected(float x, float y, float scale, uint8_t alpha);
    // The point lies in the window and the button takes taps now.
    bool Tappable(eng::Touch* touch) const;
};
