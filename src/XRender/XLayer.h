#pragma once
// A layer of the logic tree: while it is on the stage as a direct child of an
// XScene, it sits in that scene's list and is ticked once per logic tick, in the
// order the layers entered. Layers deeper in the node tree (maps on the game
// layer) are ticked by their owners instead.
#include "XBase/XLinkItem.h"
#include "XBase/XLogicObj.h"
#include "engine/2d/Layer.h"

class XLayer : public eng::Layer, public XLinkItem<XLayer>, public XLogicObj {
public:
    XLayer();
    ~XLayer() override;

    // Content size = the director's window size, touch and accelerometer off;
    // false without a director.
    bool init() override;
    // Joins the parent's list when the parent is an XScene, then enters.
    void onEnter() override;
    // Exits, then leaves the parent scene's list.
    void onExit() override;

    // The layer's work of one logic tick; nothing here.
    int OnFrame() override;
    // The platform's signal to leave the waiting layer for the update scene;
    // only the waiting layer takes it, every other layer ignores it.
    virtual void OnJumpToUpdate();
};
