#pragma once
// The layer of the first scene. Its creation reads the edition ini that ships in
// the application package, sets the edition globals from it and builds the
// update screen, which the layer draws itself on every drawn frame.
#include <cstdint>
#include <string>

#include "XRender/XLayer.h"

class XScene;
class XSprite;

// Application version from the packaged ini's [Config] appver, a plain number.
extern uint16_t g_wAppver;

class UpdateScene : public XLayer {
public:
    UpdateScene();
    ~UpdateScene() override;

    // A new scene holding a new update layer; null when the layer cannot be
    // made (GetFailure says why) or after an exception.
    static XScene* scene();
    // The layer (autoreleased), or null when its initialisation fails.
    static UpdateScene* create();

    // The engine layer's initialisation, then the set-up.
    bool init() override;
    // 1 when the scene may run, 0 when the set-up failed.
    int OnUpdateScene();

    // Why the last set-up failed: the file and what is wrong with it ("Core/
    // XRFVer.ini: empty"); empty after a set-up that succeeded.
    static const std::string& GetFailure() { return m_szFailure; }

    // The update screen: the background, then the bar at the length of the
    // last shown percentage (full while none is shown).
    void draw() override;

private:
    // Reads the packaged "Core/XRFVer.ini" into the edition globals.
    static int ReadPackagedIni();
    // The background scaled to the screen and, outside edition 100, the bar
    // sprite over the background's groove. 0 when the background cannot be
    // made; a bar that cannot be made is left out.
    int BuildScreen();
    // Keeps and logs why the set-up failed.
    static void Fail(const char* szFile, const char* szReason);

    static std::string m_szFailure;

    uint8_t m_byShowPercent = 255;  // percentage last shown; above 100: drawn as complete
    float m_fBarScaleX = 1.0f;      // the bar sprite's scale when full
    float m_fBarScaleY = 1.0f;
    XSprite* m_pBg = nullptr;
    XSprite* m_pBar = nullptr;
};
