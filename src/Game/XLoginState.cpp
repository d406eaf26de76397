/*
 * Shows the start screen until the network protocol and then the start script are loaded, then
 * gives way to the UI and the login event. OnInit builds the pictures, labels and version strings;
 * OnFrame moves m_byStep from the protocol to the script to done, and OnDraw picks what to draw by
 * that step. m_byCounter feeds the displayed percentage and is counted in ticks, not measured.
 * OnRealse drops the start screen but leaves step and counter, so a visit after a finished start
 * goes straight to the UI.
 */
#include "Game/XLoginState.h"

#include <cstdio>
#include <cstring>

#include "Game/GameScriptManger.h"
#include "Game/XGameStateManger.h"
#include "Role/XRole.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XControl/XJSControl.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XStrConvert.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XNet/XProtocol.h"
#include "XNumEffect/XComboEffect.h"
#include "XNumEffect/XNumEffect.h"
#include "XNumEffect/XSupplyNum.h"
#include "XRender/XScale9Sprite.h"
#include "XRender/XSprite.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XFont/XFontData.h"
#include "XUI/XFont/XFontManager.h"
#include "XUI/XFont/XRenderString.h"
#include "XUI/XStartScreenParts.h"
#include "XUI/XUIManger.h"
#include "engine/2d/Layer.h"
#include "engine/text/LabelTTF.h"

namespace {

constexpr uint8_t kCounterHeld = 90;       // the counter waits here for the protocol
constexpr uint8_t kCounterProtocol = 95;   // the protocol is ready
// Failed loads of the start script count up to here: 254 and 255 would read
// as the start script's mark, and 255 + 1 would show 0 %.
constexpr uint8_t kCounterMaxFailed = 253;
constexpr unsigned long kVersionRow = 200;
constexpr int kVersionRowSize = 12;
constexpr unsigned long kTipRow = 21;
constexpr size_t kTokenBytes = 128;
constexpr uint16_t kBarEffect = 26066;
constexpr uint8_t kEffectAtRight = 2;
// The bar fills this area of the background when full, (x, y) from its lower left.
constexpr float kBarX = 142.0f, kBarY = 71.0f, kBarW = 240.0f, kBarH = 24.0f;

// A picture loaded at once, its lower left at (x, y); null when it cannot be made.
XSprite* Place(const char* path, float x, float y) {
    XSprite* pSprite = XSprite::create(path, false);
    if (!pSprite) return nullptr;
    pSprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    pSprite->setPosition(eng::Vec2(x, y));
    pSprite->setOpacity(255);
    return pSprite;
}

// A white engine label in the edition's font, retained; null when it cannot be made.
eng::LabelTTF* MakeLabel(const char* utf8) {
    eng::LabelTTF* pLabel = eng::LabelTTF::create(utf8, XEditionFont(), XFontData::obyFontSize);
    if (!pLabel) return nullptr;
    pLabel->retain();
    pLabel->setColor(eng::Color3B(255, 255, 255));
    pLabel->setOpacity(255);
    return pLabel;
}

void PlaceLabel(eng::LabelTTF* pLabel, float x, float y) {
    if (!pLabel) return;
    pLabel->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    pLabel->setPosition(eng::Vec2(x, y));
}

// A white render string of the UTF-16 text; null for none.
XRenderString* MakeString(const char* utf16) {
    // UTF-16 text ends with two zero bytes; one alone may be half of a character, as in 41 00 for
    // A.
    if (!utf16 || (!utf16[0] && !utf16[1])) return nullptr;
    XFontManager* pFonts = XSingleton<XFontManager>::InstancePtr();
    pFonts->SetFormat(SCR_W, false, false);
    return pFonts->CreateRenderString(utf16, XFontData::obyFontSize, 255, 255, 255, 0);
}

void SetPercent(eng::LabelTTF* pLabel, int nPercent) {
    if (!pLabel) return;
    char szText[8];
    std::snprintf(szText, sizeof szText, "%d%%", nPercent);
    pLabel->setString(szText);
}

}  // namespace

// OnRealse leaves the version strings alone, so they are released here. The catch matters because
// an exception leaving a destructor would end the process.
XLoginState::~XLoginState() {
    try {
        OnRealse();
        if (m_pVersion) m_pVersion->Release();
        if (m_pResVersion) m_pResVersion->Release();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XLoginState::OnInit() {
    try {
        InitRes();
        if (g_wChannelNum == EDITION_TW) InitRes();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 1;
}

void XLoginState::InitRes() {
    try {
        if (m_byCounter == COUNTER_DONE) {
            HideLoading();
            return;
        }
        if (!XEditionIs100() && !m_pVersion) MakeVersions();
        if (!m_pPercent) {
            m_pPercent = MakeLabel("0%");
            if (m_pPercent) m_pPercent->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        }
        // The background stands for the whole set: once it exists, nothing below is built again.
        if (m_pBg) return;
        m_pBg = Place("Core/bg.png", 0.0f, 0.0f);
        float sx = 1.0f, sy = 1.0f;
        const eng::Size stBg = m_pBg ? m_pBg->getContentSize() : eng::Size(0.0f, 0.0f);
        // A background without a size would mean a division by zero; it keeps scale 1 and gets no
        // bar. A picture 1024 wide on a screen 1280 wide gives sx 1.25.
        const bool bSized = stBg.width > 0.0f && stBg.height > 0.0f;
        if (bSized) {
            sx = float(SCR_W) / stBg.width;
            sy = float(SCR_H) / stBg.height;
            m_pBg->setScaleX(sx);
            m_pBg->setScaleY(sy);
        }
        MakeTip();
        if (XEditionIs100())
            Layout100();
        else
            Layout(sx, sy, bSized);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The SDK's version text comes first; without it three 32-bit numbers from the config row are
// used, so 1, 2 and 3 give App Version 1.2.3.
void XLoginState::MakeVersions() {
    const char* szApp = XSdkManager::getVersion();
    if (szApp && *szApp) {
        char szText[600];
        std::snprintf(szText, sizeof szText, "App Version %s", szApp);
        MakeVersionsFrom(szText, true);
        return;
    }
    const auto* pRow = static_cast<const unsigned char*>(XTableFile::stConfig.GetRowData(kVersionRow, kVersionRowSize));
    if (!pRow) return;
    int32_t anPart[3];
    // Copied rather than cast, since the row's bytes need not be aligned for int32_t.
    std::memcpy(anPart, pRow, sizeof anPart);
    char szText[64];
    std::snprintf(szText, sizeof szText, "App Version %d.%d.%d", anPart[0], anPart[1], anPart[2]);
    MakeVersionsFrom(szText, false);
}

void XLoginState::MakeVersionsFrom(const char* text, bool utf8) {
    m_pVersion = MakeString(utf8 ? _stXStrCnvMainTh.XUTF8_TO_UNICODE(text) : _stXStrCnvMainTh.XGB2312_TO_UNICODE(text));
    if (!m_pVersion || m_pResVersion) return;
    // The number packs three parts: 100020003 gives 1 from the hundred millions, then 20003 /
    // 10000 = 2, and the last four digits give 3, so 1.2.3.
    const uint32_t v = g_dwResVersion;
    char szText[64];
    std::snprintf(szText, sizeof szText, "Resources Version %d.%d.%d", int(v / 100000000u), int(v % 100000000u / 10000u),
                  int(v % 10000u));
    m_pResVersion = MakeString(_stXStrCnvMainTh.XGB2312_TO_UNICODE(szText));
}

void XLoginState::MakeTip() {
    if (m_pTip) return;
    auto* pNode = XTableFile::hshTable.Find("InitLang");
    const XTable* pTable = pNode ? pNode->m_pValue : nullptr;
    if (!pTable) return;
    const char* szText = pTable->GetString(kTipRow, 0);
    const char* szUtf8 = szText ? _stXStrCnvMainTh.XUNICODE_TO_UTF8(szText) : nullptr;
    m_pTip = MakeLabel(szUtf8 ? szUtf8 : "");
}

void XLoginState::Layout100() {
    m_pBarWnd = XStartScreenParts::MakeBarWindow();
    m_pBarBg = XScale9Sprite::createWithSpritePath("Core/progress_bg.png", eng::Rect(60.0f, 0.0f, 2.0f, 54.0f));
    if (m_pBarBg) {
        m_pBarBg->setSize(float(SCR_W - 40), 66.0f);
        m_pBarBg->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        m_pBarBg->setPosition(eng::Vec2(20.0f, 0.0f));
    }
    m_pLeft = Place("Core/nm.png", 0.0f, 70.0f);
    if (m_pLeft) m_pLeft->setFlipX(true);
    m_pRight = Place("Core/hm.png", float(SCR_W - 453), 70.0f);
    m_pLoadLabel = Place("Core/loadlabel.png", float((SCR_W - 190) / 2), 100.0f);
    PlaceLabel(m_pPercent, float(SCR_W) / 2.0f, 40.0f);
    PlaceLabel(m_pTip, float(SCR_W) / 2.0f, 68.0f);
}

// The two scales are those of a full bar. With sx 1.25 and a picture 120 wide, 1.25 * 240 / 120 =
// 2.5, which DrawBarSprite multiplies by the fill; a size of zero leaves the scale as it was.
void XLoginState::Layout(float sx, float sy, bool withBar) {
    if (withBar) m_pBar = Place("Core/bar.png", sx * kBarX, sy * kBarY);
    if (m_pBar) {
        const eng::Size stBar = m_pBar->getContentSize();
        if (stBar.width > 0.0f) m_fBarScaleX = sx * kBarW / stBar.width;
        if (stBar.height > 0.0f) m_fBarScaleY = sy * kBarH / stBar.height;
    }
    PlaceLabel(m_pPercent, float(SCR_W) / 2.0f, sy * 74.0f);
    PlaceLabel(m_pTip, float(SCR_W) / 2.0f, sy * 40.0f);
}

// Returns 0 in every case. While the protocol loads, the counter climbs one a tick and waits at
// 90; once the protocol is done it jumps to 95 and the script is tried in the same tick. After a
// failure the step stays STEP_SCRIPT, so the next tick tries again.
int XLoginState::OnFrame() {
    try {
        if (m_pBarWnd) m_pBarWnd->OnFrame();
        bool bTryScript = m_byStep == STEP_SCRIPT;
        if (m_byStep != STEP_SCRIPT) {
            if (m_byCounter < kCounterHeld) ++m_byCounter;
            XProtocol* pProto = XSingleton<XProtocol>::InstancePtr();
            if (m_byStep == STEP_PROTOCOL && pProto &&
                pProto->m_byLoadState.load(std::memory_order_acquire) == XProtocol::LOAD_DONE) {
                m_byStep = STEP_SCRIPT;
                m_byCounter = kCounterProtocol;
                bTryScript = true;
            }
        }
        if (bTryScript && !RunStartScript()) return 0;
        XUIManger::OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// A failure adds one to the counter, giving 96 after the first, until it stops at 253. On success
// STEP_DONE comes last, because OnDraw leaves the start screen for the UI as soon as it is set,
// and by then the images and the loading window have been looked up.
bool XLoginState::RunStartScript() {
    if (!XSingleton<GameScriptManger>::InstancePtr()->LoadScript(GameScriptManger::StartScript(g_wChannelNum))) {
        if (m_byCounter < kCounterMaxFailed) ++m_byCounter;
        return false;
    }
    m_byCounter = COUNTER_DONE;
    if (XGameStateManger::m_pHelloWorld) XGameStateManger::m_pHelloWorld->setKeypadEnabled(true);
    SetUpImages();
    FindLoading();
    m_byStep = STEP_DONE;
    return true;
}

void XLoginState::SetUpImages() {
    XNumEffect::InitByImagePath("System_ko/NumImage.png");
    XNumEffect::InitSelfByImagePath("System_ko/SelfNumImage.png");
    XNumEffect::InitCritByImagePath("System_ko/CritNum.png", "");
    XNumEffect::InitSelfCritByImagePath("System_ko/CritNum.png", "");
    XSupplyNum::InitByImagePath("System_ko/Supplynumber.png");
    XComboEffect* pCombo = XSingleton<XComboEffect>::InstancePtr();
    pCombo->InitByImagePath("System_ko/ComboBack.png", "", "System_ko/ComboNum.png", 0);
    // Edition 100 adds looks 1 to 4 beside look 0, such as ComboBack2.png with ComboNum2.png for
    // 2; elsewhere the condition ends the loop at once.
    for (unsigned char byLook = 1; XEditionIs100() && byLook <= 4; ++byLook) {
        char szBack[64], szNum[64];
        std::snprintf(szBack, sizeof szBack, "System_ko/ComboBack%d.png", byLook);
        std::snprintf(szNum, sizeof szNum, "System_ko/ComboNum%d.png", byLook);
        pCombo->InitByImagePath(szBack, "", szNum, byLook);
    }
    XRole::InitializeShodow("shadow.png");
    XSingleton<XJSControl>::InstancePtr()->SetPointSpr("111_6.png", "111_7.png", "111_5.png");
}

// Fills only those globals that are still null, so a control found earlier is kept. Without the
// window nothing more is looked up, and users of the globals must test for null.
void XLoginState::FindLoading() {
    if (!g_pLoading) g_pLoading = XUIManger::GetWindow("loading");
    if (!g_pLoading) return;
    if (XEditionIs100()) {
        if (!g_pScreen) g_pScreen = static_cast<XScreen*>(g_pLoading->GetChildByName(XScreen::kControlName));
    } else if (!g_pProgressbar) {
        auto* pBar = static_cast<XProssBar*>(g_pLoading->GetChildByName(XProssBar::kControlName));
        if (pBar) {
            // The effect first: a new effect resets the anchor.
            pBar->SetLoopEffect(kBarEffect);
            pBar->m_byEffectPosType = kEffectAtRight;
            g_pProgressbar = pBar;
        }
    }
    if (!g_pLabel) g_pLabel = static_cast<XLabel*>(g_pLoading->GetChildByName(XLabel::kControlName));
}

void XLoginState::OnDraw() {
    try {
        if (m_byStep == STEP_DONE)
            DrawRunning();
        else
            DrawStarting();
        DrawVersions();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLoginState::DrawRunning() {
    // Cleared after the call, so the SDK login starts once each time the flag is set; in the two
    // excluded editions the flag stays as it is.
    if (XGameStateManger::m_bySDKSurface != 0 && g_wChannelNum != EDITION_KO && g_wChannelNum != EDITION_TH) {
        XSdkManager::StartSDKLogin();
        XGameStateManger::m_bySDKSurface = 0;
    }
    // The Java side stores m_szACID and m_szToken before the flag, so the acquire load makes both
    // visible here. The flag is not cleared; m_byLoginFlag keeps the event from being raised on
    // each frame.
    if (XGameStateManger::m_byLoginFlag == 0 &&
        XGameStateManger::m_bySDKLogin.load(std::memory_order_acquire) != 0)
        RaiseLogin();
    HideLoading();
    XUIManger::OnDraw(0.0f, 0.0f, 1.0f, 255);
}

void XLoginState::RaiseLogin() {
    char szToken[kTokenBytes + 1];
    // strncpy writes no terminator when the token has 128 bytes or more: of a 200-byte token the
    // first 128 are passed, closed by the next line.
    std::strncpy(szToken, XGameStateManger::m_szToken, kTokenBytes);
    szToken[kTokenBytes] = '\0';
    // Marked first: a handler that draws again must not raise it twice.
    XGameStateManger::m_byLoginFlag = 255;
    XEventManger::ExecuteEvent(EVENT_SDKLOGIN_SUC, XGameStateManger::m_szACID, szToken, "", false, 0, 0);
}

// Pieces drawn later cover earlier ones, so the background comes first and the texts last. BarFill
// also writes the percentage and so must run before m_pPercent is drawn.
void XLoginState::DrawStarting() {
    for (eng::Node* pPiece : {static_cast<eng::Node*>(m_pBg), static_cast<eng::Node*>(m_pLeft),
                              static_cast<eng::Node*>(m_pRight), static_cast<eng::Node*>(m_pLoadLabel)})
        Visit(pPiece);
    if (m_pBar) DrawBarSprite(BarFill());
    Visit(m_pBarBg);
    if (m_pBarWnd) DrawBarWindow(BarFill());
    Visit(m_pPercent);
    Visit(m_pTip);
}

// Turns the counter into a fill of 0 to 1 and writes the label to match: 95 gives 0.95 and 95%,
// while 120 is capped at 1 and 100%.
float XLoginState::BarFill() {
    if (m_byCounter == STEP_SCRIPT) m_byCounter = kCounterMaxFailed;
    const float fFill = float(m_byCounter) / 100.0f;
    if (fFill > 1.0f) {
        SetPercent(m_pPercent, 100);
        return 1.0f;
    }
    SetPercent(m_pPercent, m_byCounter);
    return fFill;
}

void XLoginState::DrawBarSprite(float fill) {
    // The picture's anchor is its lower left, so a smaller scale shortens it from the right: at
    // fill 0.5 a full scale of 2.5 becomes 1.25.
    m_pBar->setScaleX(fill * m_fBarScaleX);
    m_pBar->setScaleY(m_fBarScaleY);
    m_pBar->visit();
}

void XLoginState::DrawBarWindow(float fill) {
    if (fill < m_pBarWnd->GetCurRatio())
        m_pBarWnd->ShowSeto(fill);
    else
        m_pBarWnd->ShowGotoF(fill, 0);
    m_pBarWnd->OnDraw(0.0f, 0.0f, 1.0f, 255);
}

// Drawn over the start screen and over the UI alike. InitRes makes neither string in edition 100,
// so nothing appears there.
void XLoginState::DrawVersions() {
    if (m_pVersion) m_pVersion->OnDraw(10.0f, 40.0f, 1.0f, 255);
    if (m_pResVersion) m_pResVersion->OnDraw(10.0f, 10.0f, 1.0f, 255);
}

void XLoginState::Visit(eng::Node* node) {
    if (node) node->visit();
}

void XLoginState::HideLoading() {
    // DrawRunning comes here on each frame; the test keeps an already hidden window from being
    // hidden again.
    if (g_pLoading && g_pLoading->IsShown()) g_pLoading->ShowWindow(false);
}

void XLoginState::OnRealse() {
    try {
        XStartScreenParts::DropLabel(m_pPercent);
        XStartScreenParts::DropLabel(m_pTip);
        XStartScreenParts::DropPiece(m_pBg);
        XStartScreenParts::DropPiece(m_pLoadLabel);
        XStartScreenParts::DropPiece(m_pBarBg);
        XStartScreenParts::DropPiece(m_pLeft);
        XStartScreenParts::DropPiece(m_pRight);
        XStartScreenParts::DropPiece(m_pBar);
        if (m_pBarWnd) m_pBarWnd->Cleanup();
        // Null again so that OnFrame and DrawStarting skip the bar window.
        m_pBarWnd = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// A reload changes nothing here: the step stays as it was, so a start script that has already run
// is not loaded again by this state.
void XLoginState::OnReLoad() {}

bool XLoginState::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        return XUIManger::ccTouchBegan(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLoginState::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        XUIManger::ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLoginState::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        XUIManger::ccTouchEnded(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}
