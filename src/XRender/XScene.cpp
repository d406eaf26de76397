#include "XRender/XScene.h"

#include <vector>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"

namespace {

// Holds one reference on each layer of a walk: a layer may leave the stage, and
// be let go by its parent, inside its own tick, and the walk still reads its
// links afterwards.
class XKeepLayers {
public:
    explicit XKeepLayers(const XLogicObjMgr<XLayer>& list) {
        m_aLayers.reserve(list.m_dwCount);
        for (XLayer* layer = list.m_pHead; layer; layer = layer->m_pLinkNext) {
            layer->retain();
            m_aLayers.push_back(layer);
        }
    }
    ~XKeepLayers() {
        for (XLayer* layer : m_aLayers) layer->release();
    }
    XKeepLayers(const XKeepLayers&) = delete;
    XKeepLayers& operator=(const XKeepLayers&) = delete;

private:
    std::vector<XLayer*> m_aLayers;
};

}  // namespace

XScene* XScene::create() {
    try {
        return eng::createAutoreleased<XScene>();
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

XScene::XScene() { XMemLog::m_dwNew += sizeof(XScene); }

XScene::~XScene() {
    // Layers that never left the stage must not point at a scene that is gone.
    while (m_pHead) XLM_DelLinkItem(m_pHead);
    XMemLog::m_dwNew -= sizeof(XScene);
}

bool XScene::init() {
    try {
        XDirector* director = XDirector::sharedDirector();
        if (!director) return false;
        setContentSize(director->getWinSize());
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int XScene::OnFrame() {
    try {
        XKeepLayers keep(*this);
        return ChildrenOnFrame() + 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return -1;
}

XLayer* XScene::getRunLayer() {
    try {
        if (!m_pHead || !m_dwCount) return nullptr;
        XDirector::DebugLog("XScene::getRunLayer %p", static_cast<void*>(m_pHead));
        return m_pHead;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
