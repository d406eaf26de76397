/*
 * Runs the game through one current state object at a time: ticks, draws and touches go to the
 * state that m_byState picks out of m_GameState. Calls into a state are wrapped in XDispatch, so a
 * state change or reload asked for inside one waits until the outermost call has returned. A tick
 * first takes requests left in atomic flags, then runs the state and the timers, then checks
 * heartbeat, waiting, lost connection and charge, and reports to the scripts through Raise. The
 * online condition is shared by m_byHEARTBEAT_REQ, g_byOffLine and m_dwNetCloseTick, which have to
 * change together. The loading window is driven separately, by g_byLoadPerc.
 */
#include "Game/XGameStateManger.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "Game/GameScriptManger.h"
#include "Game/XCityState.h"
#include "Game/XEventsIZState.h"
#include "Game/XInstZoneState.h"
#include "Game/XLoginState.h"
#include "Game/XSelRoleState.h"
#include "Game/XTimerManger.h"
#include "Role/XRole.h"
#include "Role/XRoleCmd.h"
#include "SDK/XSdkManager.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XCamera/XCamera.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventID.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XPackFile.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTable.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"
#include "XMap/XMapT.h"
#include "XMap/XWeather.h"
#include "XNet/XNetWork.h"
#include "XRender/XDirector.h"
#include "XSound/XSoundManager.h"
#include "XUI/Control/XLabel.h"
#include "XUI/Control/XProssBar.h"
#include "XUI/Control/XScreen.h"
#include "XUI/XBaseWindow.h"
#include "XUI/XUIManger.h"
#include "engine/2d/Layer.h"
#include "engine/gl/TextureCache.h"

namespace {

// The one value TakeFlag accepts; a flag holding 1, for instance, is neither taken nor cleared.
constexpr uint8_t kSet = 255;
// Can't collide with a parked state, because ChangeState turns away numbers from STATE_COUNT up
// before it parks one.
constexpr uint8_t kNone = 255;
constexpr uint8_t kNoCharge = 255;
constexpr int kChargeRowSize = 26;
// Byte offset of a 4-byte amount, so bytes 18 to 21 of the 26-byte row; 18 is no multiple of 4,
// hence the memcpy in RunCharge.
constexpr int kChargeAmountAt = 18;
constexpr uint32_t kHeartbeatMs = 30000;
constexpr uint32_t kWaitCheckMs = 1500;
constexpr uint32_t kWaitLimitMs = 10000;
constexpr uint32_t kReconnectMs = 3000;
// This and the next two are values of g_byOffLine. Any nonzero value stops the waiting checks and
// makes OnNetClose ignore a close.
constexpr uint8_t kReconnecting = 254;
constexpr uint8_t kClosing = 238;
constexpr uint8_t kOffline = 255;
constexpr int kActivityRowSize = 25;
constexpr uint8_t kActivityRows = 8;
constexpr uint16_t kNoID = 0xFFFF;
constexpr uint8_t kSkillDir = 8;
constexpr uint8_t kLoadingSteps = 20;

uint32_t s_dwHeartbeatTick = 0;  // the last heartbeat event, ms
// Calls into the current state under way, and what they asked for meanwhile.
uint8_t s_byDepth = 0;
// Holds one number only: if a state asks for 2 and then 3 within the same call, just 3 is entered.
uint8_t s_byPendingState = kNone;
bool s_bPendingReload = false;
// This entry's drawn frames have seen the progress at 100 or more.
bool s_bLoadSeen = false;

// The game clock, as the configuration gives it to every game timer.
uint32_t Now() { return XSingleton<XDirector>::InstancePtr()->GetGameClock(); }

// now is strictly later than since + interval, in unsigned arithmetic.
bool Later(uint32_t now, uint32_t since, uint32_t interval) { return now > since + interval; }

// If the constructor throws, the assignment never happens: the slot stays null and nothing is
// counted.
template <typename T>
void Build(XGameSateBase*& slot) {
    slot = new T;
    XMemLog::m_dwNew += uint32_t(sizeof(T));
}

// The map of a state of class T; null for another state or none.
template <typename T>
XMap* MapOf(XGameSateBase* state) {
    // A null state gives a null cast, so callers needn't test the slot first.
    T* pState = dynamic_cast<T*>(state);
    return pState ? pState->m_pMap : nullptr;
}

}  // namespace

// 255 means no loading is under way; lower values are the progress, with 100 or more standing for
// finished until the next tick sets 255.
uint8_t g_byLoadPerc = 255;
// These four pointers are borrowed from the UI. ForgetWindow must clear them before a window dies,
// since the loading functions use them whenever they are not null.
XBaseWindow* g_pLoading = nullptr;
XProssBar* g_pProgressbar = nullptr;
XScreen* g_pScreen = nullptr;
XLabel* g_pLabel = nullptr;

XGameSateBase* XGameStateManger::m_GameState[STATE_COUNT] = {};
uint8_t XGameStateManger::m_byState = 0;
uint8_t XGameStateManger::m_byLastState = 0;
// Nonzero means the connection counts as up: it enables the heartbeat, and without it OnNetClose
// and NetClose have no effect on the connection.
uint8_t XGameStateManger::m_byHEARTBEAT_REQ = 0;
uint8_t XGameStateManger::m_byCheckWaiting = 0;
uint32_t XGameStateManger::m_dwWaitingTick = 0;
// Start of the whole wait; 0 means no wait has started, which is how SetCheckWaiting tells a first
// call from a repeated one.
uint32_t XGameStateManger::m_dwWaitingTotalTick = 0;
// When the connection was lost; 0 means no reconnect is being waited for.
uint32_t XGameStateManger::m_dwNetCloseTick = 0;
std::atomic<uint8_t> XGameStateManger::m_bySDKLogin{0};
char XGameStateManger::m_szACID[512] = {};
char XGameStateManger::m_szToken[512] = {};
// The atomic members leave requests for the next tick, so the work itself happens inside OnFrame
// and not in the code that sets them.
std::atomic<uint8_t> XGameStateManger::m_byNextFrameReLoadGame{0};
std::atomic<uint8_t> XGameStateManger::m_byNextFrameExitGame{0};
std::atomic<uint8_t> XGameStateManger::m_byInvite{0};
int XGameStateManger::m_nInviteState = 0;
std::atomic<uint8_t> XGameStateManger::m_byHongxin{0};
int XGameStateManger::m_nHongxinState = 0;
std::atomic<uint8_t> XGameStateManger::m_byONUNREGISTERSUC{0};
std::atomic<uint8_t> XGameStateManger::m_byChageID{kNoCharge};
std::atomic<uint8_t> XGameStateManger::m_byChageFaild{0};
uint8_t XGameStateManger::m_byLoginFlag = 0;
uint8_t XGameStateManger::m_bySDKSurface = 255;
char XGameStateManger::m_szAccount[64] = {};
uint16_t XGameStateManger::m_wServerID = 0;
eng::Layer* XGameStateManger::m_pHelloWorld = nullptr;
uint32_t XGameStateManger::m_dwInitStamp = 0;
uint32_t XGameStateManger::m_dwFrameStamp = 0;
uint32_t XGameStateManger::m_dwDrawStamp = 0;
// Began, moved and ended touches, counted even when no state is there to receive them.
uint32_t XGameStateManger::m_dwTouches[3] = {};
uint32_t XGameStateManger::m_dwNetCloses = 0;

// Scope guard around a call into a state. Nested guards only count; the outermost one carries out
// what was put off. Its destructor can call ChangeState and OnResetLoadInfo because both catch
// their own exceptions.
class XGameStateManger::XDispatch {
public:
    XDispatch() { ++s_byDepth; }
    ~XDispatch() {
        if (--s_byDepth) return;
        // A handler inside the state's call asked for these; the call is over now.
        while (s_byPendingState != kNone) {
            // Copied and cleared before the change: otherwise the loop would enter the same state
            // for ever, and a guard opened during the change would find the old request again.
            const uint8_t n = s_byPendingState;
            s_byPendingState = kNone;
            ChangeState(n);
        }
        // Comes after the state change, so when both were asked for, the reload clears the map of
        // the state just entered.
        if (s_bPendingReload) {
            s_bPendingReload = false;
            OnResetLoadInfo(false);
        }
    }
    XDispatch(const XDispatch&) = delete;
    XDispatch& operator=(const XDispatch&) = delete;
};

void XGameStateManger::Create(uint8_t n) {
    try {
        // A filled slot is left alone, so calling this twice for one number neither leaks nor
        // replaces a state.
        if (n >= STATE_COUNT || m_GameState[n]) return;
        XGameSateBase*& slot = m_GameState[n];
        switch (n) {
            case 0: Build<XLoginState>(slot); break;
            case 1: Build<XSelRoleState>(slot); break;
            case 2: Build<XCityState>(slot); break;
            case 3: Build<XInstZoneState>(slot); break;
            default: Build<XEventsIZState>(slot); break;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XGameStateManger::Init() {
    try {
        XCallStamp::Mark(m_dwInitStamp);
        for (uint8_t n = 0; n < STATE_COUNT; ++n) Create(n);
        // All states are built, but only the current one is initialised; the others get OnInit
        // when EnterState reaches them. With m_byState at its initial 0 that is the login state.
        XGameSateBase* pState = Current();
        return pState ? pState->OnInit() : 0;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

XGameSateBase* XGameStateManger::GetGameState(uint8_t n) { return n < STATE_COUNT ? m_GameState[n] : nullptr; }

XGameSateBase* XGameStateManger::Current() { return GetGameState(m_byState); }

void XGameStateManger::ChangeState(uint8_t n) {
    try {
        if (n >= STATE_COUNT) return;
        // The running state must not be released under its own feet, so the number is parked and
        // the guard enters it later.
        if (s_byDepth) {
            s_byPendingState = n;
            return;
        }
        EnterState(n);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// There is no shortcut for the state already current: entering it again releases and initialises
// it, and m_byLastState then equals m_byState.
void XGameStateManger::EnterState(uint8_t n) {
    if (XEditionIs100()) XJSControl::Instance()->ReSetPos();
    // Must run while m_byState still names the old state, as Current() goes by that number.
    if (XGameSateBase* pOld = Current()) pOld->OnRealse();
    ShowLoading();
    XUIManger::m_byTouchBegin = 0;
    XUIManger::ResetGuild();
    m_byLastState = m_byState;
    // Set before OnInit, so that code called from there and asking for the current state or map
    // gets the new one.
    m_byState = n;
    if (XGameSateBase* pNew = Current()) pNew->OnInit();
    XDirector::DebugLog("ChangeState byState is %d", n);
    if (GameScriptManger* pScripts = GameScriptManger::InstancePtr()) pScripts->LuaGC();
    // Left until the new state has initialised, so textures it has taken up by then count as used.
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void XGameStateManger::OnFrame() {
    try {
        m_dwFrameStamp = XCallStamp::Next();
        // An exit or reload ends the tick here, and neither the state nor the timers run after it.
        if (!RunRequests() || m_byState >= STATE_COUNT) return;
        RunStateFrame();
        XTimerManger::OnFrame();
        // One reading serves all three checks, so they judge the same moment.
        const uint32_t now = Now();
        RunHeartbeat(now);
        RunWaiting(now);
        RunDisconnect(now);
        RunCharge();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XGameStateManger::TakeFlag(std::atomic<uint8_t>& flag) {
    // Acquire makes the plain result stored beside a flag, such as m_nInviteState, visible here if
    // the setter wrote it first and set the flag with release order.
    if (flag.load(std::memory_order_acquire) != kSet) return false;
    // Cleared before the caller acts, so a request made again while the event is handled survives
    // for the next tick.
    flag.store(0, std::memory_order_relaxed);
    return true;
}

bool XGameStateManger::RunRequests() {
    if (TakeFlag(m_byInvite)) {
        Raise(ONINVITEFRISUC, m_nInviteState);
        m_nInviteState = 0;
    }
    if (TakeFlag(m_byHongxin)) {
        Raise(ONHONGXINSUC, m_nHongxinState);
        m_nHongxinState = 0;
    }
    // Exit goes before reload: with both set, only the exit is taken. The unregister flag below
    // likewise stays set when either of them ends the tick.
    if (TakeFlag(m_byNextFrameExitGame)) {
        ExitGame();
        return false;
    }
    if (TakeFlag(m_byNextFrameReLoadGame)) {
        OnResetLoadInfo(false);
        return false;
    }
    if (TakeFlag(m_byONUNREGISTERSUC)) Raise(ONUNREGISTERSUC, 0);
    return true;
}

void XGameStateManger::RunStateFrame() {
    XGameSateBase* pState = Current();
    if (!pState) return;
    XDispatch oCall;
    // The count drops only when a command was sent. OnJump sets 2, so one jump sends DODGE on two
    // successive ticks.
    if (XRole* pRole = XJoystick::m_opCtrlRole; pRole && XJoystick::m_byJump) {
        pRole->SendCmd(XRoleCmd{XRoleCmd::DODGE, 0, 0, 0});
        --XJoystick::m_byJump;
    }
    pState->OnFrame();
}

void XGameStateManger::RunHeartbeat(uint32_t now) {
    if (!m_byHEARTBEAT_REQ || !Later(now, s_dwHeartbeatTick, kHeartbeatMs)) return;
    // Restarted from now rather than advanced by the interval, so a long pause leads to one
    // heartbeat and not a burst of them.
    s_dwHeartbeatTick = now;
    Raise(HEARTBEAT_REQ, 0);
}

// Two clocks run side by side. For a wait begun at 1000, the check event comes on the first tick
// past 2500 and repeats at that spacing; the first tick past 11000 gives up and clears the waiting
// display.
void XGameStateManger::RunWaiting(uint32_t now) {
    if (!m_byCheckWaiting || g_byOffLine) return;
    if (Later(now, m_dwWaitingTick, kWaitCheckMs)) {
        m_dwWaitingTick = now;
        Raise(NET_WAITING_CHECK, 0);
    }
    if (Later(now, m_dwWaitingTotalTick, kWaitLimitMs)) {
        m_byCheckWaiting = 0;
        XUIManger::m_byWaiting = 0;
        Raise(NET_WAITING_CLEAR, 0);
    }
}

void XGameStateManger::RunDisconnect(uint32_t now) {
    // For a connection lost at 5000, the first tick past 8000 goes offline. GoOffline zeroes the
    // tick, so this happens once per loss.
    if (m_dwNetCloseTick && Later(now, m_dwNetCloseTick, kReconnectMs)) GoOffline();
}

void XGameStateManger::RunCharge() {
    // Unlike TakeFlag, any nonzero value counts here.
    if (m_byChageFaild.load(std::memory_order_acquire)) {
        m_byChageFaild.store(0, std::memory_order_relaxed);
        Raise(CHARGE_EVENT, 1);
    }
    const uint8_t byCharge = m_byChageID.load(std::memory_order_acquire);
    if (byCharge == kNoCharge) return;
    const auto* pRow = static_cast<const unsigned char*>(XTableFile::stCharge.GetRowData(byCharge, kChargeRowSize));
    if (!pRow) return;  // asked again next tick
    int32_t nAmount = 0;
    std::memcpy(&nAmount, pRow + kChargeAmountAt, sizeof nAmount);
    // Cleared only once the amount has been read, so a row not yet available doesn't lose the
    // charge, and before the event, so a new charge set by a handler isn't wiped.
    m_byChageID.store(kNoCharge, std::memory_order_relaxed);
    Raise(CHARGE_EVENT, nAmount);
}

void XGameStateManger::OnDraw() {
    try {
        m_dwDrawStamp = XCallStamp::Next();
        XGameSateBase* pState = Current();
        if (!pState) return;
        // Opened after the null test, so it covers just the state's own drawing; a state change
        // asked for there waits until the frame is drawn.
        XDispatch oCall;
        pState->OnDraw();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XGameStateManger::ccTouchBegan(eng::Touch* touch, eng::Event* event) {
    try {
        ++m_dwTouches[0];
        XGameSateBase* pState = Current();
        if (!pState) return false;
        XDispatch oCall;
        // The result is fixed before oCall is destroyed, so a state change carried out at that
        // point doesn't alter the answer for this touch.
        return pState->ccTouchBegan(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XGameStateManger::ccTouchMoved(eng::Touch* touch, eng::Event* event) {
    try {
        ++m_dwTouches[1];
        XGameSateBase* pState = Current();
        if (!pState) return;
        XDispatch oCall;
        pState->ccTouchMoved(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::ccTouchEnded(eng::Touch* touch, eng::Event* event) {
    try {
        ++m_dwTouches[2];
        XGameSateBase* pState = Current();
        if (!pState) return;
        XDispatch oCall;
        pState->ccTouchEnded(touch, event);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// States 0 and 1 give null, as does a slot whose object isn't of the class expected for its
// number, so callers must test the result.
XMap* XGameStateManger::GetCurrMap() {
    try {
        // Checked casts: a slot may hold any state (the tests' own among them).
        XGameSateBase* pState = Current();
        switch (m_byState) {
            case 2: return MapOf<XCityState>(pState);
            case 3: return MapOf<XInstZoneState>(pState);
            case 4: return MapOf<XEventsIZState>(pState);
            default: return nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}

void XGameStateManger::OnJump() {
    try {
        if (XJoystick::m_opCtrlRole) XJoystick::m_byJump = 2;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Direction 8 sends a skill command straight to the controlled role, unless it has AI data; 1 to 5
// go through the gesture control. Other values, such as 0, 6 or 7, do nothing.
void XGameStateManger::UseSkillByDir(uint8_t dir) {
    try {
        if (dir == kSkillDir) {
            XRole* pRole = XJoystick::m_opCtrlRole;
            if (pRole && !pRole->m_pAIData) pRole->SendCmd(XRoleCmd{XRoleCmd::SKILL, kSkillDir, 0, 0});
        } else if (dir >= 1 && dir <= 5) {
            XJSGesture::Instance()->UpdateRole(true, dir);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Zero selects the joystick, anything else the gesture control. Only the joystick branch makes the
// controlled role wait, and it does so when switching on as well as off.
void XGameStateManger::SetJoyStickStates(uint8_t which, bool on) {
    try {
        if (which) {
            XJSGesture::Instance()->m_byEnable = on;
            return;
        }
        XJSControl::Instance()->m_byEnable = on;
        if (XRole* pRole = XJoystick::m_opCtrlRole) pRole->ForceWait();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::SetShowJoystick(uint8_t which, bool on) {
    try {
        if (which)
            XJSGesture::Instance()->m_byShow = on;
        else
            XJSControl::Instance()->m_byShow = on;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::SetCityTouch(uint8_t v) {
    try {
        // Goes to slot 2 directly, so the setting reaches the city's map even while another state
        // is current.
        if (XMap* pMap = MapOf<XCityState>(m_GameState[2])) pMap->m_byTouchEnable = v;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::CameraEffect(uint16_t id) {
    try {
        if (id != kNoID) XCamera::Instance()->Effect(id);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::SetIZStart() {
    try {
        XRole::m_obyIZStart = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Switching on again restarts the short check but not the overall limit. On at 1000 and again at
// 5000: the next check is due past 6500, yet the limit still ends past 11000. Switching off zeroes
// the total so that the next wait gets its full time.
void XGameStateManger::SetCheckWaiting(uint8_t on) {
    try {
        m_byCheckWaiting = on;
        if (!on) {
            m_dwWaitingTotalTick = 0;
            return;
        }
        m_dwWaitingTick = Now();
        if (!m_dwWaitingTotalTick) m_dwWaitingTotalTick = m_dwWaitingTick;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::OnNetClose() {
    try {
        ++m_dwNetCloses;
        // Only the first unexpected loss counts: not one while offline, not one the game caused
        // itself, and not a second while a reconnect is pending.
        if (!m_byHEARTBEAT_REQ || g_byOffLine || m_dwNetCloseTick) return;
        g_byOffLine = kReconnecting;
        m_byHEARTBEAT_REQ = 0;
        m_dwNetCloseTick = Now();
        Raise(RECONNECT_EVENT, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::NetClose() {
    try {
        if (!m_byHEARTBEAT_REQ) return;
        // Set first, so that the close this causes is not taken for a lost connection.
        g_byOffLine = kClosing;
        XNetWork::Instance()->Close();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Undoes what OnNetClose set. Zeroing the tick matters most, or RunDisconnect would still go
// offline after the successful reconnect.
void XGameStateManger::OnNetReLoadSucc() {
    try {
        g_byOffLine = 0;
        m_dwNetCloseTick = 0;
        m_byHEARTBEAT_REQ = 255;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Goes offline at once instead of letting the reconnect time run out.
void XGameStateManger::OnNetReLoadFaild() {
    try {
        GoOffline();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The fields are set before the event, so handlers already see the game as offline.
void XGameStateManger::GoOffline() {
    g_byOffLine = kOffline;
    m_byHEARTBEAT_REQ = 0;
    m_dwNetCloseTick = 0;
    Raise(DISCONNECT_EVENT, 0);
}

// Puts the game back to before login; the parameter is ignored. Inside a state's call it only
// leaves a note for XDispatch.
void XGameStateManger::OnResetLoadInfo(bool) {
    try {
        if (s_byDepth) {
            // The maps go below; not while one of them is still running.
            s_bPendingReload = true;
            return;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        XSoundManager::PauseAllSound();
        if (XMap* pMap = GetCurrMap()) pMap->ClearAllMapobj();
        XUIManger::ReLoadScript();
        m_byHEARTBEAT_REQ = 0;
        m_dwWaitingTick = 0;
        m_dwWaitingTotalTick = 0;
        // Set before Close, as in NetClose, so the resulting close isn't answered with a
        // reconnect.
        g_byOffLine = kOffline;
        XNetWork::Instance()->Close();
        m_dwNetCloseTick = 0;
        m_byLoginFlag = 0;
        m_bySDKLogin.store(0, std::memory_order_relaxed);
        m_bySDKSurface = 255;
        // Every filled slot is told, not just the current state, since the others may hold data
        // from the ended session too.
        for (XGameSateBase* pState : m_GameState)
            if (pState) pState->OnReLoad();
        Raise(RELOADGAME_CHANGESTATE, 0);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::OnReLoadGame() {
    try {
        if (m_pHelloWorld) m_pHelloWorld->setKeypadEnabled(false);
        // These two editions reset directly; for the others the SDK bridge is asked to handle the
        // reload.
        if (g_wChannelNum == EDITION_TW || XEditionIs100())
            OnResetLoadInfo(false);
        else
            XSdkManager::OnReLoadGame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Returns 1 once the director was told to end, and 0 if there is none or an exception was caught.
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

void XGameStateManger::OnEnterBackground() {
    try {
        // Raised whether or not the heartbeat is enabled, and without moving s_dwHeartbeatTick, so
        // the regular rhythm stays as it was.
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

// Returns the first two bytes of the first usable row the mask selects, or 0xFFFF if there is
// none. The top bit stands for row 0: mask 0x20 matches 0x80 >> 2 and so picks row 2.
uint16_t XGameStateManger::GetActivityRoleID(const char* path, uint8_t mask) {
    try {
        if (!path || !*path) return kNoID;
        if (!XPackFile::StaysInDataDir(path, std::strlen(path))) {
            XDirector::DebugLog("[XGameStateManger::GetActivityRoleID] refused the table path %s", path);
            return kNoID;
        }
        XTable oTable;
        if (!oTable.LoadTableFromFile(path)) return kNoID;
        const uint32_t dwBound = oTable.GetMaxRowID() % 256;
        for (uint8_t i = 0; i < kActivityRows && i < dwBound; ++i) {
            if (!(mask & (0x80u >> i))) continue;
            const auto* pRow = static_cast<const unsigned char*>(oTable.GetRowData(i, kActivityRowSize));
            // A selected row that is absent is passed over, and the next selected one is tried.
            if (!pRow) continue;
            uint16_t wID = 0;
            std::memcpy(&wID, pRow, sizeof wID);
            return wID;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    return kNoID;
}

// Hands out the member buffer itself, not a copy, so the text changes with later writes to it.
const char* XGameStateManger::GetPalluID() { return m_szACID; }

void XGameStateManger::SetRoleName(const char* name) {
    try {
        // Clearing everything first supplies the terminator that strncpy omits for long names; at
        // most 63 bytes are kept. A null name leaves the account empty.
        std::memset(m_szAccount, 0, sizeof m_szAccount);
        if (name) std::strncpy(m_szAccount, name, sizeof m_szAccount - 1);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::ShowLoading() {
    try {
        SetShown(g_pLoading, true);
        // Lets DrawLoading report the end of loading once more for the state being entered.
        s_bLoadSeen = false;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::SetMapWeather(XMap& map) {
    try {
        XWeather& weather = *XSingleton<XWeather>::InstancePtr();
        weather.SetType(map.GetWeatherID());
        if (map.m_pMapT) weather.Lightning(map.m_pMapT->m_wLightning);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::HideLoading() {
    try {
        SetShown(g_pLoading, false);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Progress at 100 or above lasts one tick: if the map reports 100 now, the next call sets 255
// without asking it again.
void XGameStateManger::TickLoading(XMap* map) {
    try {
        if (!map || g_byLoadPerc == 255) return;
        g_byLoadPerc = g_byLoadPerc < 100 ? map->GetLoadPerc() : 255;
        if (g_pLoading) g_pLoading->OnFrame();
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Returns true once per state entry, on the first draw that finds loading finished. The caller
// keeps byShown, the percentage last written to the label, so text and bar are updated only on a
// change.
bool XGameStateManger::DrawLoading(uint8_t& byShown) {
    try {
        if (g_byLoadPerc != 255 && g_pLoading) {
            if (g_byLoadPerc != byShown && g_pLabel) {
                ShowLoadPerc(g_byLoadPerc > 100 ? 100 : g_byLoadPerc);
                byShown = g_byLoadPerc;
            }
            g_pLoading->OnDraw(0, 0, 1.0f, 255);
            if (g_byLoadPerc >= 100) {
                // The finished window was drawn once more above before it is hidden; 255 makes the
                // next loading write its first percentage whatever it is.
                byShown = 255;
                SetShown(g_pLoading, false);
            }
        }
        if (g_byLoadPerc == 255) SetShown(g_pLoading, false);
        // Ticks that caught up may have jumped past 100 to 255 before any draw.
        if (g_byLoadPerc < 100 || s_bLoadSeen) return false;
        s_bLoadSeen = true;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

// Needs g_pLabel, which DrawLoading tests before calling.
void XGameStateManger::ShowLoadPerc(uint8_t perc) {
    if (XEditionIs100()) {
        if (g_pScreen) {
            const float fRatio = perc / 100.0f;
            // A fall in progress, as when a new loading starts, is set at once; a rise is animated
            // over 20 steps. At a current ratio of 0.8, 10 percent jumps and 90 percent glides.
            if (perc < g_pScreen->GetCurRatio() * 100.0f)
                g_pScreen->ShowSeto(fRatio);
            else
                g_pScreen->ShowGotoF(fRatio, kLoadingSteps);
        }
    } else if (g_pProgressbar) {
        g_pProgressbar->CalPross(perc);
    }
    char szText[8];
    std::snprintf(szText, sizeof szText, "%d%%", perc);
    g_pLabel->setText(szText);
}

void XGameStateManger::SetShown(XBaseWindow* window, bool show) {
    // DrawLoading asks for hiding on every idle frame; comparing first keeps ShowWindow to real
    // changes.
    if (window && window->IsShown() != show) window->ShowWindow(show);
}

// Call this before a window is destroyed. The controls are compared as base pointers because the
// argument is one; a window the loading display doesn't use changes nothing.
void XGameStateManger::ForgetWindow(const XBaseWindow* window) {
    try {
        if (!window) return;
        if (window == g_pLoading) g_pLoading = nullptr;
        if (window == static_cast<const XBaseWindow*>(g_pProgressbar)) g_pProgressbar = nullptr;
        if (window == static_cast<const XBaseWindow*>(g_pScreen)) g_pScreen = nullptr;
        if (window == static_cast<const XBaseWindow*>(g_pLabel)) g_pLabel = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XGameStateManger::Raise(int id, int32_t param) {
    // The parameter travels as the 32-bit word it always was: -1 reaches the
    // scripts as 4294967295.
    XEventManger::ExecuteEvent(id, static_cast<uint32_t>(param), "", 0);
}
