#include "UpdateScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XHelper/XTable/XEdition.h"
#include "XRender/XDirector.h"
#include "XRender/XScene.h"
#include "engine/FileUtils.h"
#include "engine/XPFFileApi.h"

uint16_t g_wAppver = 0;

namespace {

// A [Config] value into a 16-bit global, only when present and not empty.
void SetFromValue(ZUNP::XFileIni::XIniSection* pConfig, const char* key, uint16_t& global) {
    const char* value = pConfig->GetValue(key);
    if (value && *value) global = uint16_t(std::strtoul(value, nullptr, 10));
}

}  // namespace

UpdateScene::UpdateScene() { XMemLog::m_dwNew += sizeof(*this); }

UpdateScene::~UpdateScene() { XMemLog::m_dwNew -= sizeof(*this); }

XScene* UpdateScene::scene() {
    try {
        XScene* pScene = XScene::create();
        if (!pScene) return nullptr;
        UpdateScene* pLayer = UpdateScene::create();
        if (pLayer) pScene->addChild(pLayer);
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
        return ReadPackagedIni();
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
    bool bParsed = pData && dwSize > 0 && dwSize < 0x7FFFFFFF &&
                   stIni.LoadBuffer(reinterpret_cast<const char*>(pData), int(dwSize));
    if (pData) pFiles->delFileData(pData);
    if (!bParsed) {
        XDirector::DebugLog("【错误】加载APP配置文件失败！");
        return 0;
    }
    ZUNP::XFileIni::XIniSection* pConfig = stIni.GetSection("Config");
    if (!pConfig) {
        XDirector::DebugLog("【错误】未发现APP的版本号！");
        return 0;
    }
    SetFromValue(pConfig, "channel", g_wChannelNum);
    SetFromValue(pConfig, "charge", g_wCharge);
    SetFromValue(pConfig, "appver", g_wAppver);
    return 1;
}
