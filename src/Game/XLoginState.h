#pragma once
// The game state of the login and start-up loading screen (state 0): a
// background, a progress bar, the percentage, a tip and the version texts
// while the protocol description loads on its thread; then the edition's
// start script, the images that roles, numbers and the stick need, and the
// shared loading window the other states fill. From then on it draws the
// scripts' UI, starts the publisher's login and raises the login event for
// the scripts once that login arrives. GL thread only.
#include <cstdint>

#include "Game/XGameSateBase.h"

class XRenderString;
class XScale9Sprite;
class XScreen;
class XSprite;
namespace eng {
class LabelTTF;
class Node;
}  // namespace eng

class XLoginState : public XGameSateBase {
public:
    // m_byStep
    enum : uint8_t { STEP_PROTOCOL = 0, STEP_SCRIPT = 254, STEP_DONE = 255 };
    // The counter once the start script ran.
    static constexpr uint8_t COUNTER_DONE = 255;

    XLoginState() = default;
    ~XLoginState() override;
    XLoginState(const XLoginState&) = delete;
    XLoginState& operator=(const XLoginState&) = delete;

    int OnInit() override;
    int OnFrame() override;
    void OnDraw() override;
    void OnRealse() override;
    void OnReLoad() override;
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Builds what is missing of the screen; after the start script ran, only
    // hides the loading window.
    void InitRes();

    uint8_t m_byStep = STEP_PROTOCOL;
    uint8_t m_byCounter = 0;  // the shown percentage while starting (above 100 shows 100)
    XRenderString* m_pVersion = nullptr;
    XRenderString* m_pResVersion = nullptr;
    eng::LabelTTF* m_pPercent = nullptr;
    eng::LabelTTF* m_pTip = nullptr;
    float m_fBarScaleX = 0.0f;  // the bar sprite's full-width x scale
    float m_fBarScaleY = 0.0f;
    XSprite* m_pBg = nullptr;
    XSprite* m_pLoadLabel = nullptr;    // edition 100
    XScale9Sprite* m_pBarBg = nullptr;  // edition 100
    XSprite* m_pLeft = nullptr;         // edition 100's ornaments
    XSprite* m_pRight = nullptr;
    XScreen* m_pBarWnd = nullptr;  // edition 100's bar
    XSprite* m_pBar = nullptr;     // the other editions' bar

private:
    void MakeVersions();
    // The two version texts from the text, UTF-8 or GBK.
    void MakeVersionsFrom(const char* text, bool utf8);
    void MakeTip();
    void Layout100();
    // The bar only with a background to scale it by.
    void Layout(float sx, float sy, bool withBar);
    // Step 3 and 4 of a tick: false while the start script fails.
    bool RunStartScript();
    void SetUpImages();
    void FindLoading();
    // The start-up screen with the bar at the counter.
    void DrawStarting();
    // The bar's fill (0 to 1), the percentage label set to match.
    float BarFill();
    void DrawBarSprite(float fill);
    void DrawBarWindow(float fill);
    // The scripts' screen: the publisher's login and its event.
    void DrawRunning();
    void RaiseLogin();
    void DrawVersions();
    static void Visit(eng::Node* node);
    static void HideLoading();
};
