/*
 * Ties a layer's place in its parent scene's tick list to its time on the stage: onEnter links it
 * and onExit unlinks it.
 */
#include "XRender/XLayer.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "XBase/XMemLog.h"
#include "XRender/XScene.h"

XLayer::XLayer() { XMemLog::m_dwNew += sizeof(XLayer); }

XLayer::~XLayer() {
    // A layer deleted while still linked would leave its owner's list with a dangling pointer.
    if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
    XMemLog::m_dwNew -= sizeof(XLayer);
}

bool XLayer::init() {
    try {
        XDirector* director = XDirector::sharedDirector();
        if (!director) return false;
        setContentSize(director->getWinSize());
        setTouchEnabled(false);
        setAccelerometerEnabled(false);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLayer::onEnter() {
    try {
        if (XScene* scene = dynamic_cast<XScene*>(getParent())) scene->XLM_AddLinkItem(this);
        eng::Layer::onEnter();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLayer::onExit() {
    try {
        eng::Layer::onExit();
        XScene* scene = dynamic_cast<XScene*>(getParent());
        // Under a parent that is no XScene, onEnter made no link, so there is nothing to remove.
        if (m_pLinkOwner && scene) scene->XLM_DelLinkItem(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XLayer::OnFrame() { return 0; }

void XLayer::OnJumpToUpdate() {}
