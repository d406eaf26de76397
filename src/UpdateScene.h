#pragma once
// The layer of the first scene. Its creation reads the edition ini that ships in
// the application package and sets the edition globals from it.
#include <cstdint>

#include "XRender/XLayer.h"

class XScene;

// Application version from the packaged ini's [Config] appver, a plain number.
extern uint16_t g_wAppver;

class UpdateScene : public XLayer {
public:
    UpdateScene();
    ~UpdateScene() override;

    // A new scene holding a new update layer; the scene alone when the layer
    // cannot be made; null after an exception.
    static XScene* scene();
    // The layer (autoreleased), or null when its initialisation fails.
    static UpdateScene* create();

    // The engine layer's initialisation, then the set-up.
    bool init() override;
    // 1 when the scene may run, 0 when the set-up failed.
    int OnUpdateScene();

private:
    // Reads the packaged "Core/XRFVer.ini" into the edition globals.
    static int ReadPackagedIni();
};
