#pragma once
// What the push button and the extended button share: the up sprite and its
// scale, the caption built once from its size, colour and outline, the touch
// rectangle raised to the button's size, the press and its events, the
// hold-repeat counted in the draw, the timed move and the timed rotation, and
// the gray up sprite of a disabled button. Each button adds its second
// picture, its drawing and its own touch move.
#include <cstdint>

#include "XUI/XBaseWindow.h"
#include "engine/base/Types.h"

class XRenderString;
class XSprite;

class XButtonBase : public XBaseWindow {
public:
    static constexpr uint8_t kFirstHold = 15;   // drawn frames before the first repeat
    static constexpr uint8_t kNextHold = 2;     // and between later ones
    static constexpr uint8_t kAnchorRotate = 1; // m_byWEScaleAnchor: turn about the anchor

    XButtonBase();
    ~XButtonBase() override;

    bool OnCreate() override;
    void SetTouchEnable(bool enable) override;
    int ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void setFlipX(bool flip) override;
    void setFlipY(bool flip) override;
    bool InitByXml(tinyxml2::XMLElement* element) override;
    void OnFrame() override;
    void setText(const char* utf8) override;
    void setTextByGB2132(const char* gbk) override;
    void setTextByUnicode(const char* utf16) override;

    void SetUpSprFrameName(const char* name);
    void SetUpSprByPath(const char* path);
    // The extended button's frame goes with its up sprite.
    virtual void DelUpSpr();
    void setFontSize(uint8_t size);
    void setTextColor(uint8_t red, uint8_t green, uint8_t blue);
    void SetMoveInfo(uint32_t frames, float x, float y);
    void RestInfo();
    void OnMoveFrame();
    void SetRotationInFo(float angle, uint16_t frames);
    void OnWERotationFrame();
    void SetTouchHeight(float w, float h);
    void SetWERotationAnchor(float x, float y);
    void ReleaseCaption();

    bool IsPressed() const { return m_bySelfTouch != 0; }
    // The touch rectangle after raising it to the button's size.
    XWindowRect TouchRect();

    XSprite* m_pUpSpr;            // drawn released and disabled
    uint8_t m_byFontSize;         // of captions made later
    uint8_t m_byBlue;             // caption colour of captions made later
    uint8_t m_byGreen;
    uint8_t m_byRed;
    uint8_t m_byAlpha;            // stored, never used
    XRenderString* m_pText;       // the caption
    float m_fTextOffX;            // caption place inside the button
    float m_fTextOffY;
    float m_fTouchW;              // raised to the button's size on use
    float m_fTouchH;
    uint8_t m_byAuto;             // non-zero: the up sprite is stretched to the button
    float m_fUpScaleX;            // of the pictures
    float m_fUpScaleY;
    uint8_t m_byMB;               // captions made later are outlined
    uint8_t m_byTouchEvent;       // BUTTON_TOUCH repeats while held
    uint8_t m_byTouchCount;       // drawn frames counted while held
    uint8_t m_byTouchMax;         // frames before the next BUTTON_TOUCH
    float m_fMoveStepX;
    float m_fMoveStepY;
    uint8_t m_byMoving;           // 255 while a timed move runs
    eng::Vec2 m_stMoveStart;
    eng::Vec2 m_stMoveTarget;
    float m_fRotation;            // degrees, of the pictures
    float m_fRotationStep;
    uint16_t m_wRotationFrames;   // ticks left of a timed rotation

protected:
    // The push button's down sprite; true when the element may go on.
    virtual bool ReadSecondPicture(tinyxml2::XMLElement* element);
    // One drawn frame of a held button; most-pre-touch fires every frame.
    void HoldRepeat(bool everyFrame);
    // The picture at `at`, scaled, faded and turned.
    void DrawPicture(XSprite* sprite, const eng::Vec2& at, float scaleX, float scaleY, uint8_t alpha);
    // The caption at the button's place plus (dx, dy), unanchored and unturned.
    void DrawCaption(float a, float b, float s, float dx, float dy, float captionScale, uint8_t alpha);
    // Where the pictures go: anchored about the rotation anchor in anchor mode
    // 1, at the corner otherwise; the sprites' anchor points follow.
    eng::Vec2 PicturePlace(float a, float b, float s, XSprite* const* sprites, int count);
    void Raise(int id);
    // A picture anchored at its corner; null, logged as
    // "[ERROR]<class>::<setter> create bg is faild!", when it cannot be made.
    XSprite* MakePicture(const char* name, XSprite* (*make)(const char*), const char* setter);

private:
    bool ReadAttributes(tinyxml2::XMLElement* element);
    bool ReadCaption(tinyxml2::XMLElement* element);
    void SetUpSprite(const char* name, XSprite* (*make)(const char*), const char* setter);
    // The up sprite's scale that fills the button.
    void StretchUpSprite();
    bool InsideTouch(eng::Touch* touch);
};
