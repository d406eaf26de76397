#include "UpdateScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XFileIni.h"
#include "XBase/XScreenGlobals.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XRender/XDirector.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XScene.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XFont/XFontData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/XPFFileApi.h"
#include "engine/text/LabelTTF.h"

uint16_t g_wAppver = 0;
std::string UpdateScene::m_szFailure;

namespace {

// A [Config] value into a 16-bit global, only when present and not empty.
void SetFromValue(ZUNP::XFileIni::XIniSection* pConfig, const char* key, uint16_t& global) {
    const char* value = pConfig->GetValue(key);
    if (value && *value) global = uint16_t(std::strtoul(value, nullptr, 10));
}

// The bar fills this area of the background, (x, y) from its lower left, when
// full (editions but 100).
const float kBarX = 142.0f, kBarY = 71.0f, kBarW = 240.0f, kBarH = 24.0f;
// Edition 100's bar window moves to a higher ratio over this many ticks.
const uint32_t kBarTicks = 20;

// A whole picture of the packaged "Core" folder, loaded at once; null when it
// cannot be made.
XSprite* MakePiece(const char* name) {
    char szPath[360];
    std::snprintf(szPath, sizeof szPath, "%s/%s", "Core", name);
    return XSprite::create(szPath, false);
}

// The picture with its lower left at (x, y); null when it cannot be made.
XSprite* PlacePiece(const char* name, float x, float y) {
    XSprite* pPiece = MakePiece(name);
    if (!pPiece) return nullptr;
    pPiece->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    pPiece->setPosition(eng::Vec2(x, y));
    return pPiece;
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
template <class T>
void DropPiece(T*& pPiece) {
    if (pPiece) pPiece->cleanup();
    pPiece = nullptr;
}

void DropLabel(eng::LabelTTF*& pLabel) {
    if (pLabel) pLabel->release();
    pLabel = nullptr;
}

void PlaceLabel(eng::LabelTTF* pLabel, const eng::Vec2& stAnchor, const eng::Vec2& stAt) {
    if (!pLabel) return;
    pLabel->setAnchorPoint(stAnchor);
    pLabel->setPosition(stAt);
}

// Edition 100's bar: a screen window from its pool at (56, 24), SCR_W - 108
// wide and 16 high, showing nothing yet; null without its picture.
XScreen* MakeBarWindow() {
    XScreen* pBar = XMemPool<XScreen>::TakeFromPool();
    if (!pBar) return nullptr;
    // Sized first: the picture is stretched to the size the window has.
    pBar->SetSize(float(SCR_W - 108), 16.0f);
    pBar->SetSprByPathAutoScale("Core/bar.png");
    if (!pBar->m_pBgSprite) {
        pBar->Cleanup();
        return nullptr;
    }
    pBar->m_fX = 56.0f;
    pBar->m_fY = 24.0f;
    pBar->ShowWindow(true);
    pBar->ShowSeto(0.0f);
    return pBar;
}

void VisitPiece(eng::Node* pPiece) {
    if (pPiece) pPiece->visit();
}

}  // namespace

UpdateScene::UpdateScene() { XMemLog::m_dwNew += sizeof(*this); }

UpdateScene::~UpdateScene() {
    try {
        DropPieces();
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
    m_pPercentLabel = MakeLabel("0%");
    if (m_pPercentLabel) m_pPercentLabel->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    SetStatusText(RowText(0));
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
    if (XEditionIs100())
        BuildLayout100();
    else
        BuildLayout(sx, sy);
    return 1;
}

void UpdateScene::BuildLayout100() {
    m_pScreenBar = MakeBarWindow();
    m_pProgressBg = XScale9Sprite::createWithSpritePath("Core/progress_bg.png", eng::Rect(60.0f, 0.0f, 2.0f, 54.0f));
    if (m_pProgressBg) {
        m_pProgressBg->setSize(float(SCR_W - 40), 66.0f);
        m_pProgressBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pProgressBg->setPosition(eng::Vec2(20.0f, 0.0f));
    }
    m_pLeftDeco = PlacePiece("nm.png", 0.0f, 70.0f);
    if (m_pLeftDeco) m_pLeftDeco->setFlipX(true);
    m_pRightDeco = PlacePiece("hm.png", float(SCR_W - 453), 70.0f);
    m_pLoadLabel = PlacePiece("loadlabel.png", float((SCR_W - 190) / 2), 100.0f);
    PlaceLabel(m_pPercentLabel, eng::Vec2(0.5f, 0.0f), eng::Vec2(float(SCR_W / 2), 40.0f));
    PlaceLabel(m_pTextLabel, eng::Vec2(0.5f, 0.0f), eng::Vec2(float(SCR_W / 2), 68.0f));
}

void UpdateScene::BuildLayout(float sx, float sy) {
    m_pBar = PlacePiece("bar.png", sx * kBarX, sy * kBarY);
    if (m_pBar) {
        const eng::Size stBar = m_pBar->getContentSize();
        if (stBar.width > 0.0f) m_fBarScaleX = sx * kBarW / stBar.width;
        if (stBar.height > 0.0f) m_fBarScaleY = sy * kBarH / stBar.height;
    }
    PlaceLabel(m_pPercentLabel, eng::Vec2(0.0f, 0.0f), eng::Vec2(float(SCR_W / 2), sy * 74.0f));
    PlaceLabel(m_pTextLabel, eng::Vec2(0.5f, 0.5f), eng::Vec2(float(SCR_W / 2), sy * 40.0f));
}

eng::LabelTTF* UpdateScene::MakeLabel(const char* szUtf8) {
    eng::LabelTTF* pLabel = eng::LabelTTF::create(szUtf8, XEditionFont(), XFontData::obyFontSize);
    if (!pLabel) return nullptr;
    pLabel->retain();
    pLabel->setColor(eng::Color3B(255, 255, 255));
    pLabel->setOpacity(255);
    return pLabel;
}

void UpdateScene::SetStatusText(const char* szUtf8) {
    try {
        if (m_pTextLabel)
            m_pTextLabel->setString(szUtf8);
        else
            m_pTextLabel = MakeLabel(szUtf8);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void UpdateScene::ShowPercent(int nPercent) {
    try {
        const int nShown = std::min(std::max(nPercent, 1), 99);
        if (nShown == m_byShowPercent) return;
        m_byShowPercent = uint8_t(nShown);
        char szText[8];
        std::snprintf(szText, sizeof szText, "%d%%", nShown);
        if (m_pPercentLabel) m_pPercentLabel->setString(szText);
    } catch (...) {
        X_LOG_CATCH();
    }
}

const char* UpdateScene::RowText(int nRow) {
    try {
        const char* szText = m_pLangTable && nRow >= 0 && m_pLangTable->IsRowValid(static_cast<unsigned long>(nRow))
                                 ? m_pLangTable->GetString(static_cast<unsigned long>(nRow), 0)
                                 : nullptr;
        if (!szText) return "";
        const char* szUtf8 = m_pLangTable->IsUnicode() ? _stXStrCnvMainTh.XUNICODE_TO_UTF8(szText)
                                                       : _stXStrCnvMainTh.XGB2312_TO_UTF8(szText);
        return szUtf8 ? szUtf8 : "";
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}

void UpdateScene::DropPieces() {
    DropLabel(m_pPercentLabel);
    DropLabel(m_pTextLabel);
    DropPiece(m_pBg);
    DropPiece(m_pLoadLabel);
    DropPiece(m_pProgressBg);
    DropPiece(m_pLeftDeco);
    DropPiece(m_pRightDeco);
    DropPiece(m_pBar);
    if (m_pScreenBar) m_pScreenBar->Cleanup();
    m_pScreenBar = nullptr;
}

void UpdateScene::Fail(const char* szFile, const char* szReason) {
    m_szFailure = std::string(szFile) + ": " + szReason;
    XDirector::DebugLog("[UpdateScene] the update screen cannot start: %s", m_szFailure.c_str());
}

// The update steps come with the worker; until then a tick does nothing.
int UpdateScene::OnFrame() { return 0; }

void UpdateScene::draw() {
    try {
        for (eng::Node* pPiece : {static_cast<eng::Node*>(m_pBg), static_cast<eng::Node*>(m_pLeftDeco),
                                  static_cast<eng::Node*>(m_pRightDeco), static_cast<eng::Node*>(m_pLoadLabel)})
            VisitPiece(pPiece);
        const float r = BarRatio();
        if (m_pBar) {
            m_pBar->setScaleX(r * m_fBarScaleX);
            m_pBar->setScaleY(m_fBarScaleY);
            m_pBar->visit();
        }
        VisitPiece(m_pProgressBg);
        if (m_pScreenBar) DrawBarWindow(r);
        VisitPiece(m_pPercentLabel);
        VisitPiece(m_pTextLabel);
    } catch (...) {
        X_LOG_CATCH();
    }
}

float UpdateScene::BarRatio() {
    const float r = float(m_byShowPercent) / 100.0f;
    if (r <= 1.0f) return r;
    // Between two steps (nothing shown) the bar is full.
    char szText[8];
    std::snprintf(szText, sizeof szText, "%d%%", 100);
    if (m_pPercentLabel) m_pPercentLabel->setString(szText);
    return 1.0f;
}

void UpdateScene::DrawBarWindow(float r) {
    // A drop (a new file starts) shows at once; a rise moves there over ticks,
    // one tick per drawn frame.
    if (r < m_pScreenBar->GetCurRatio())
        m_pScreenBar->ShowSeto(r);
    else if (r != m_pScreenBar->GetTargetRatio())
        m_pScreenBar->ShowGotoF(r, kBarTicks);
    m_pScreenBar->OnFrame();
    m_pScreenBar->OnDraw(0.0f, 0.0f, 1.0f, 255);
}
