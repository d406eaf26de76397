#pragma once
// The game layer, the only layer of the game scene. Its set-up prepares
// everything the game needs in a fixed order (packs, the Lua state and its
// globals, the tables, the protocol, the states, the window types, camera,
// animations, roles, effects, the on-screen controls and the monitor); its
// tick drives the states, the network poll, the glyph refill and the rebuild of
// GL resources after a context loss with its progress overlay; its drawing puts
// the current state under the node tree; it takes the touches and the back and
// menu keys.
#include <cstdint>

#include "Game/XThreadCheck.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XLayer.h"

class XScene;

namespace eng {
class LabelTTF;
class Ref;
}  // namespace eng

// The GL rebuild request: 0 idle, 254 requested, 255 armed by a draw (the next
// tick rebuilds).
extern uint8_t g_byReload;

class HelloWorld : public XLayer {
public:
    enum : uint8_t { RELOAD_IDLE = 0, RELOAD_REQUESTED = 254, RELOAD_ARMED = 255 };

    HelloWorld();
    // Stops the monitor and waits for its end before the layer goes.
    ~HelloWorld() override;

    // A new scene holding a new game layer; null when the layer cannot be made.
    static XScene* scene();
    // The layer (autoreleased, touch on, stored as the states' game layer), or
    // null when its set-up fails.
    static HelloWorld* create();

    // The engine layer's initialisation, then the set-up; false on failure.
    bool init() override;
    int OnFrame() override;
    void visit() override;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // Debug-menu handlers (no menu makes items for them yet): the debug
    // overlay's mode through 1, 2, 3, 0; the screen effect through 0, 1, 2 in
    // simple mode; the controls' debug circles on and off; the weather type
    // through 0, 1, 2, 3; and a close that does nothing.
    void menuDebugCallback(eng::Ref* sender);
    void menuEffectCallback(eng::Ref* sender);
    void menuCameraCallback(eng::Ref* sender);
    void menuWeatherCallback(eng::Ref* sender);
    void menuCloseCallback(eng::Ref* sender);

    // 255 for a name of at least two characters beginning with "MI", else 0.
    static uint8_t MIOf(const char* szDevice);

    // The overlay's state, for the tests: 0 while no overlay is shown.
    uint32_t GetReloadBase() const { return m_dwReloadBase; }
    float GetReloadPercent() const { return m_fReloadPercent; }
    eng::LabelTTF* GetPercentLabel() const { return m_pPercentLabel; }
    eng::LabelTTF* GetLoadingLabel() const { return m_pLoadingLabel; }

private:
    // The set-up's steps after the engine layer's own initialisation.
    int OnInit();
    // Steps 3 to 7: packs, device name, Lua state and globals, tables.
    int InitScript();
    // Steps 9 to 16: protocol, states, window types, camera, animations,
    // roles, effects and the two controls.
    void InitGame();
    static void InitControls();

    // The GL rebuild and the start of its overlay.
    void Rebuild();
    // One tick of the overlay's progress.
    void StepOverlay();
    // The labels go once the overlay has ended.
    void DropLabels();
    static eng::LabelTTF* MakeLabel(const char* text, int y);
    // The dimmed screen and the two labels.
    void DrawOverlay();
    // Event id when the current state is loaded and no guide window is shown.
    static void RaiseIfFree(int id);

    uint32_t m_dwReloadBase = 0;  // 0 while no overlay; else progress starts here
    float m_fReloadPercent = 0.0f;
    eng::LabelTTF* m_pPercentLabel = nullptr;
    eng::LabelTTF* m_pLoadingLabel = nullptr;
    uint32_t m_dwShownPercent = 0;  // the percent the label last showed
    uint8_t m_byLineDrawn = 0;
    uint8_t m_byDebugMode = 0;    // the debug handler's counter
    uint8_t m_byWeatherType = 0;  // the weather handler's next type
    XThreadCheck m_oMonitor;
};
