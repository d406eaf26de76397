#pragma once
// The extended button: the shared button whose press shrinks its up sprite,
// its nine-slice frame and its caption to the touch scale, centred in the
// button. It draws under its children and ignores touch moves.
#include "XUI/Control/XButtonBase.h"
#include "XUI/Control/XPooledWindow.h"

class XButtonEx;
class XScale9Sprite;

template <>
struct XMemPoolBlock<XButtonEx> {
    static constexpr uint16_t value = 8;
};

class XButtonEx : public XPooledWindow<XButtonEx, XButtonBase> {
public:
    static constexpr const char* kControlName = "XButtonEx";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToButtonEx";
    static constexpr float kTouchScale = 0.9f;

    bool OnCreate() override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;
    // The frame goes with the up sprite: set it after the up sprite.
    void DelUpSpr() override;

    // The frame, sized to the button as it is now.
    void SetUpScale9ByFrame(const char* name, float x, float y, float w, float h);
    void DelBtnSpr();
    void SetTouchScale(float scale);

    void ReleaseOwned();

    XScale9Sprite* m_pFrame = nullptr;  // over the up sprite while enabled
    float m_fPressOffX = 0.0f;          // centres the shrunken picture
    float m_fPressOffY = 0.0f;
    float m_fTouchScale = kTouchScale;  // of the pressed picture and caption

private:
    void DrawFrame(const eng::Vec2& at, float scale, uint8_t alpha);
};
