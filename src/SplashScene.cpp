#include "SplashScene.h"

#include "UpdateScene.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XLayerCreate.h"
#include "XRender/XScene.h"
#include "engine/base/Director.h"

SplashScene::SplashScene() { XMemLog::m_dwNew += sizeof(*this); }

SplashScene::~SplashScene() { XMemLog::m_dwNew -= sizeof(*this); }

SplashScene* SplashScene::create() { return XLayerCreate<SplashScene>(); }

bool SplashScene::init() {
    try {
        m_byStart.store(0, std::memory_order_release);
        return eng::Layer::init();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int SplashScene::OnFrame() {
    try {
        uint8_t bySignalled = GO_SIGNALLED;
        // Only the tick that sees the signal first hands over.
        if (!m_byStart.compare_exchange_strong(bySignalled, GO_DONE, std::memory_order_acq_rel)) return 0;
        XScene* pNext = UpdateScene::scene();
        // The engine's director instance is the game's director.
        if (pNext) eng::Director::getInstance()->replaceScene(pNext);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void SplashScene::OnJumpToUpdate() {
    try {
        // Taken once: a signal after the hand-over was asked for changes nothing.
        uint8_t byWaiting = 0;
        m_byStart.compare_exchange_strong(byWaiting, GO_SIGNALLED, std::memory_order_acq_rel);
    } catch (...) {
        X_LOG_CATCH();
    }
}
