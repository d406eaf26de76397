#pragma once
// The push button: the shared button with a down sprite shown while pressed,
// the move-out check and most-pre-touch. It draws over its children.
#include "XUI/Control/XButtonBase.h"
#include "XUI/Control/XPooledWindow.h"

class XButton;

template <>
struct XMemPoolBlock<XButton> {
    static constexpr uint16_t value = 64;
};

class XButton : public XPooledWindow<XButton, XButtonBase> {
public:
    static constexpr const char* kControlName = "XButton";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToButton";

    bool OnCreate() override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void setFlipX(bool flip) override;
    void setFlipY(bool flip) override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    void SetDownSprFrameName(const char* name);
    void SetDownSprByPath(const char* path);
    void DelDownSpr();
    // The disabled look is the gray up sprite: these take their argument and do nothing.
    void SetDisabledSprFrameName(const char* name);
    void SetDisabledSprByPath(const char* path);
    void DelDiabledSpr();
    void DelBtnSpr();
    void SetMostPreTouch(bool every);
    void SetCheckMove(uint8_t check);

    void ReleaseOwned();

    XSprite* m_pDownSpr = nullptr;  // drawn while pressed
    uint8_t m_byMostPreTouch = 0;   // BUTTON_TOUCH on every drawn frame while held
    uint8_t m_byCheckMove = 0;      // leaving the touch rectangle ends the press

protected:
    bool ReadSecondPicture(tinyxml2::XMLElement* element) override;

private:
    void SetDownSprite(const char* name, XSprite* (*make)(const char*), const char* setter);
};
