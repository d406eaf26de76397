#include "Game/XGameStateManger.h"

#include <cstring>

#include "Game/XTimerManger.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"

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

// What the login state needs of the manager (least form).
uint8_t XGameStateManger::m_byLoginFlag = 0;
uint8_t XGameStateManger::m_bySDKSurface = 255;
XBaseWindow* g_pLoading = nullptr;
XProssBar* g_pProgressbar = nullptr;
XScreen* g_pScreen = nullptr;
XLabel* g_pLabel = nullptr;
