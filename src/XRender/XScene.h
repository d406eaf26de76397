#pragma once
// A scene of the logic tree: the director ticks it once per logic tick, and it
// ticks the XLayer objects that entered it as direct children, in the order
// they entered (not their z order). Drawing stays with the engine's node tree.
#include "XBase/XLogicObjMgr.h"
#include "XRender/XLayer.h"
#include "engine/2d/Scene.h"

class XScene : public eng::Scene, public XLogicObjMgr<XLayer> {
public:
    // An initialised, autoreleased scene; null when the initialisation failed.
    static XScene* create();

    XScene();
    ~XScene() override;

    // Content size = the director's window size; false without a director.
    bool init() override;

    // One logic tick through the entered layers: their count after the walk + 1,
    // or -1 after an exception.
    virtual int OnFrame();

    // The first entered layer, or null when none has entered.
    XLayer* getRunLayer();
};
