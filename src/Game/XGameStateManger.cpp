#include "Game/XGameStateManger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/XTimerManger.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XBaseWindow.h"

namespace {

constexpr uint8_t kSet = 255;
constexpr uint8_t kNoCharge = 255;
constexpr int kChargeRowSize = 26;
constexpr int kChargeAmountAt = 18;

}  // namespace

std::atomic<uint8_t> XGameStateManger::m_bySDKLogin{0};
char XGameStateManger::m_szACID[512] = {};
char XGameStateManger::m_szToken[512] = {};
std::atomic<uint8_t> XGameStateManger::m_byNextFrameReLoadGame{0};
std::atomic<uint8_t> XGameStateManger::m_byNextFrameExitGame{0};
std::atomic<uint8_t> XGameStateManger::m_byInvite{0};
int XGameStateManger::m_nInviteState = 0;
std::atomic<uint8_t> XGameStateManger::m_byHongxin{0};
int XGameStateManger::m_nHongxinState = 0;
std::atomic<uint8_t> XGameStateManger::m_byONUNREGISTERSUC{0};
std::atomic<uint8_t> XGameStateManger::m_byChageID{kNoCharge};
std::atomic<uint8_t> XGameStateManger::m_byChageFaild{0};
uint16_t XGameStateManger::m_wServerID = 0;
uint8_t XGameStateManger::m_byState = 0;
eng::Layer* XGameStateManger::m_pHelloWorld = nullptr;
uint32_t XGameStateManger::m_dwInitStamp = 0;
uint32_t XGameStateManger::m_dwFrameStamp = 0;
uint32_t XGameStateManger::m_dwDrawStamp = 0;
uint32_t XGameStateManger::m_dwTouches[3] = {};
uint32_t XGameStateManger::m_dwNetCloses = 0;
uint8_t g_byLoadPerc = 0;

XMap* XGameStateManger::m_pCurrMap = nullptr;

XMap* XGameStateManger::GetCurrMap() { return m_pCurrMap; }

int XGameStateManger::Init() { return XCallStamp::Mark(m_dwInitStamp); }

void XGameStateManger::OnDraw() { m_dwDrawStamp = XCallStamp::Next(); }

bool XGameStateManger::ccTouchBegan(eng::Touch*, eng::Event*) {
    ++m_dwTouches[0];
    return false;
}

void XGameStateManger::ccTouchMoved(eng::Touch*, eng::Event*) { ++m_dwTouches[1]; }

void XGameStateManger::ccTouchEnded(eng::Touch*, eng::Event*) { ++m_dwTouches[2]; }

void XGameStateManger::OnNetClose() { ++m_dwNetCloses; }

void XGameStateManger::OnFrame() {
    try {
        m_dwFrameStamp = XCallStamp::Next();
        RunRequests();
        if (m_byState > 4) return;
        XTimerManger::OnFrame();
        RunCharge();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XGameStateManger::TakeFlag(std::atomic<uint8_t>& flag) {
    if (flag.load(std::memory_order_acquire) != kSet) return false;
    flag.store(0, std::memory_order_relaxed);
    return true;
}

void XGameStateManger::RunRequests() {
    if (TakeFlag(m_byInvite)) {
        Raise(ONINVITEFRISUC, m_nInviteState);
        m_nInviteState = 0;
    }
    if (TakeFlag(m_byHongxin)) {
        Raise(ONHONGXINSUC, m_nHongxinState);
        m_nHongxinState = 0;
    }
    if (TakeFlag(m_byNextFrameExitGame)) {
        ExitGame();
    } else if (TakeFlag(m_byNextFrameReLoadGame)) {
        // The states' reset for a reload comes with the states themselves.
        XDirector::DebugLog("[XGameStateManger] reload requested");
    } else if (TakeFlag(m_byONUNREGISTERSUC)) {
        Raise(ONUNREGISTERSUC, 0);
    }
}

void XGameStateManger::RunCharge() {
    if (TakeFlag(m_byChageFaild)) Raise(CHARGE_EVENT, 1);
    uint8_t byCharge = m_byChageID.load(std::memory_order_acquire);
    if (byCharge == kNoCharge) return;
    const auto* pRow = static_cast<const unsigned char*>(XTableFile::stCharge.GetRowData(byCharge, kChargeRowSize));
    if (!pRow) return;
    int32_t nAmount = 0;
    std::memcpy(&nAmount, pRow + kChargeAmountAt, sizeof nAmount);
    Raise(CHARGE_EVENT, nAmount);
    m_byChageID.store(kNoCharge, std::memory_order_relaxed);
}

void XGameStateManger::Raise(int id, int32_t param) {
    // The parameter travels as the 32-bit word it always was: -1 reaches the
    // scripts as 4294967295.
    XEventManger::ExecuteEvent(id, static_cast<uint32_t>(param), "", 0);
}

void XGameStateManger::OnEnterBackground() {
    try {
        Raise(HEARTBEAT_REQ, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::OnEnterForeground() {
    try {
        Raise(HEARTBEAT_REQ, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XGameStateManger::ExitGame() {
    try {
        XSoundManager::PauseAllSound();
        XDirector* pDirector = XDirector::sharedDirector();
        if (!pDirector) return 0;
        pDirector->end();
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// ---- Least of the state machine that the role-selection and town states use ----

XGameSateBase* XGameStateManger::m_GameState[5] = {};
uint8_t XGameStateManger::m_byLastState = 0;
XBaseWindow* g_pLoading = nullptr;
XProssBar* g_pProgressbar = nullptr;
XScreen* g_pScreen = nullptr;
XLabel* g_pLabel = nullptr;

namespace {

constexpr uint8_t kLoaded = 255;
constexpr uint8_t kFull = 100;
constexpr uint32_t kScreenSteps = 20;

// The bar of the edition: the screen moves there (at once when it goes back),
// the progress bar is set.
void ShowOnBar(uint8_t perc) {
    if (g_wChannelNum == EDITION_100) {
        if (!g_pScreen) return;
        const float ratio = float(perc) / 100.0f;
        if (float(perc) < g_pScreen->GetCurRatio() * 100.0f)
            g_pScreen->ShowSeto(ratio);
        else
            g_pScreen->ShowGotoF(ratio, kScreenSteps);
    } else if (g_pProgressbar) {
        g_pProgressbar->CalPross(perc);
    }
}

}  // namespace

XGameSateBase* XGameStateManger::GetGameState(uint8_t n) {
    try {
        return n < 5 ? m_GameState[n] : nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XGameStateManger::ShowLoading() {
    try {
        if (g_pLoading && !g_pLoading->IsShown()) g_pLoading->ShowWindow(true);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::HideLoading() {
    try {
        if (g_pLoading && g_pLoading->IsShown()) g_pLoading->ShowWindow(false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::TickLoading(XMap* map) {
    try {
        if (!map || g_byLoadPerc == kLoaded) return;
        g_byLoadPerc = g_byLoadPerc < kFull ? map->GetLoadPerc() : kLoaded;
        if (g_pLoading) g_pLoading->OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XGameStateManger::DrawLoading(uint8_t& lastShown) {
    try {
        if (g_byLoadPerc == kLoaded || !g_pLoading) return false;
        if (g_byLoadPerc != lastShown && g_pLabel) {
            const uint8_t byShown = std::min(g_byLoadPerc, kFull);
            ShowOnBar(byShown);
            char szText[8];
            std::snprintf(szText, sizeof szText, "%d%%", int(byShown));
            g_pLabel->setText(szText);
            lastShown = g_byLoadPerc;
        }
        g_pLoading->OnDraw(0, 0, 1.0f, 255);
        if (g_byLoadPerc < kFull) return false;
        lastShown = kLoaded;
        g_pLoading->ShowWindow(false);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}
