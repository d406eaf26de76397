#include "UpdateScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"
#include "XRender/XSprite.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XPFFileApi.h"

uint16_t g_wAppver = 0;
std::string UpdateScene::m_szFailure;

namespace {

// A [Config] value into a 16-bit global, only when present and not empty.
void SetFromValue(ZUNP::XFileIni::XIniSection* pConfig, const char* key, uint16_t& global) {
    const char* value = pConfig->GetValue(key);
    if (value && *value) global = uint16_t(std::strtoul(value, nullptr, 10));
}

// The bar fills this area of the background, (x, y) from its lower left, when full.
const float kBarX = 142.0f, kBarY = 71.0f, kBarW = 240.0f, kBarH = 24.0f;

// A whole picture of the packaged "Core" folder, loaded at once; null when it
// cannot be made.
XSprite* MakePiece(const char* name) {
    char szPath[360];
    std::snprintf(szPath, sizeof szPath, "%s/%s", "Core", name);
    return XSprite::create(szPath, false);
}

// Whether a file of the package can be read at all.
bool IsReadable(const char* szName) {
    eng::FileUtils* pFiles = eng::FileUtils::getInstance();
    unsigned long dwSize = 0;
    unsigned char* pData = pFiles->getFileData(GetRealPath(szName), "rb", &dwSize);
    if (!pData) return false;
    pFiles->delFileData(pData);
    return true;
}

// Lets a piece go back to its pool.
void DropPiece(XSprite*& pPiece) {
    if (pPiece) pPiece->cleanup();
    pPiece = nullptr;
}

}  // namespace

UpdateScene::UpdateScene() { XMemLog::m_dwNew += sizeof(*this); }

UpdateScene::~UpdateScene() {
    try {
        DropPiece(m_pBg);
        DropPiece(m_pBar);
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemLog::m_dwNew -= sizeof(*this);
}

XScene* UpdateScene::scene() {
    try {
        UpdateScene* pLayer = UpdateScene::create();
        if (!pLayer) return nullptr;
        XScene* pScene = XScene::create();
        if (!pScene) {
            Fail("the first scene", "cannot be made");
            return nullptr;
        }
        pScene->addChild(pLayer);
        return pScene;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

UpdateScene* UpdateScene::create() {
    UpdateScene* pLayer = nullptr;
    try {
        pLayer = new UpdateScene;
        if (pLayer->init()) {
            pLayer->autorelease();
            return pLayer;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    delete pLayer;
    return nullptr;
}

bool UpdateScene::init() {
    try {
        return eng::Layer::init() && OnUpdateScene();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

int UpdateScene::OnUpdateScene() {
    try {
        m_byShowPercent = 255;
        m_szFailure.clear();
        return ReadPackagedIni() && BuildScreen() ? 1 : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

int UpdateScene::ReadPackagedIni() {
    char szName[360];
    std::snprintf(szName, sizeof szName, "%s/%s", "Core", "XRFVer.ini");
    eng::FileUtils* pFiles = eng::FileUtils::getInstance();
    unsigned long dwSize = 0;
    unsigned char* pData = pFiles->getFileData(GetRealPath(szName), "rb", &dwSize);
    ZUNP::XFileIni stIni;
    const char* szWrong = !pData ? "missing or unreadable"
                          : dwSize == 0 ? "empty"
                          : dwSize >= 0x7FFFFFFF ? "too large"
                          : !stIni.LoadBuffer(reinterpret_cast<const char*>(pData), int(dwSize)) ? "not an ini file"
                          : nullptr;
    if (pData) pFiles->delFileData(pData);
    if (szWrong) {
        XDirector::DebugLog("【错误】加载APP配置文件失败！");
        Fail(szName, szWrong);
        return 0;
    }
    ZUNP::XFileIni::XIniSection* pConfig = stIni.GetSection("Config");
    if (!pConfig) {
        XDirector::DebugLog("【错误】未发现APP的版本号！");
        Fail(szName, "has no [Config] section");
        return 0;
    }
    SetFromValue(pConfig, "channel", g_wChannelNum);
    SetFromValue(pConfig, "charge", g_wCharge);
    SetFromValue(pConfig, "appver", g_wAppver);
    return 1;
}

int UpdateScene::BuildScreen() {
    m_pBg = MakePiece("bg.png");
    if (!m_pBg) {
        Fail("Core/bg.png", IsReadable("Core/bg.png") ? "not a picture that can be shown" : "missing or unreadable");
        return 0;
    }
    const eng::Size stBg = m_pBg->getContentSize();
    if (stBg.width <= 0.0f || stBg.height <= 0.0f) {
        Fail("Core/bg.png", "has no area");
        return 0;
    }
    const float sx = float(SCR_W) / stBg.width, sy = float(SCR_H) / stBg.height;
    m_pBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    m_pBg->setPosition(eng::Vec2(0.0f, 0.0f));
    m_pBg->setScaleX(sx);
    m_pBg->setScaleY(sy);
    // Edition 100 shows its bar through a screen window instead.
    if (XEditionIs100()) return 1;
    m_pBar = MakePiece("bar.png");
    if (!m_pBar) return 1;
    const eng::Size stBar = m_pBar->getContentSize();
    m_pBar->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    m_pBar->setPosition(eng::Vec2(sx * kBarX, sy * kBarY));
    if (stBar.width > 0.0f) m_fBarScaleX = sx * kBarW / stBar.width;
    if (stBar.height > 0.0f) m_fBarScaleY = sy * kBarH / stBar.height;
    return 1;
}

void UpdateScene::Fail(const char* szFile, const char* szReason) {
    m_szFailure = std::string(szFile) + ": " + szReason;
    XDirector::DebugLog("[UpdateScene] the update screen cannot start: %s", m_szFailure.c_str());
}

// The update steps come with the worker; until then a tick does nothing.
int UpdateScene::OnFrame() { return 0; }

void UpdateScene::draw() {
    try {
        if (m_pBg) m_pBg->visit();
        if (!m_pBar) return;
        const float r = std::min(float(m_byShowPercent) / 100.0f, 1.0f);
        m_pBar->setScaleX(r * m_fBarScaleX);
        m_pBar->setScaleY(m_fBarScaleY);
        m_pBar->visit();
    } catch (...) {
        X_LOG_CATCH();
    }
}
