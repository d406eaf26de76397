#pragma once
// The game-state machine: owns the five states, forwards the game layer's tick,
// drawing and touches to the current one, and once per logic tick turns the
// flags the Java side and the network leave behind into script events, runs
// the script timers and keeps the heartbeat, waiting and disconnect timers.
// Static members only. GL thread, but for the Java side's flag bytes.
#include <atomic>
#include <cstdint>

#include "XNet/XOffLine.h"

class XBaseWindow;
class XGameSateBase;
class XLabel;
class XMap;
class XProssBar;
class XScreen;

namespace eng {
class Event;
class Layer;
class Touch;
}  // namespace eng

// The current state's loading progress: 0 to 100, 255 when fully loaded.
extern uint8_t g_byLoadPerc;
// The shared loading window and its children; each goes back to null when its
// window returns to its pool.
extern XBaseWindow* g_pLoading;
extern XProssBar* g_pProgressbar;  // the bar, all editions but 100
extern XScreen* g_pScreen;         // the clipped screen used as the bar in edition 100
extern XLabel* g_pLabel;           // the percentage

class XGameStateManger {
public:
    static constexpr uint8_t STATE_COUNT = 5;
    // The state numbers, as the scripts' GS_ globals hold them.
    enum : uint8_t { GS_LOGIN = 0, GS_SELECTROLE = 1, GS_CITY = 2, GS_INSTZONE = 3, GS_EVENTSIZ = 4 };

    XGameStateManger() = delete;

    // Builds state object n (0-4) once; any other n is ignored.
    static void Create(uint8_t n);
    // Builds the five states, then the current state's OnInit; its result.
    static int Init();
    // Leaves the current state and enters state n (n > 4 is ignored). Asked for
    // while the current state ticks, draws or handles a touch, the change waits
    // until that call has returned, so nothing it still uses is let go under it.
    static void ChangeState(uint8_t n);
    static XGameSateBase* GetGameState(uint8_t n);

    // One logic tick: the Java side's requests, the state's tick, the script
    // timers, heartbeat, waiting watch, disconnect and charge results.
    static void OnFrame();
    static void OnDraw();
    static bool ccTouchBegan(eng::Touch* touch, eng::Event* event);
    static void ccTouchMoved(eng::Touch* touch, eng::Event* event);
    static void ccTouchEnded(eng::Touch* touch, eng::Event* event);

    // The town's, instance dungeon's or events dungeon's map; null otherwise.
    static XMap* GetCurrMap();
    // The controlled role dodges on the next two ticks.
    static void OnJump();
    // 8: the controlled role's skill 8 unless its AI drives it; 1-5: the
    // gesture pad's key; anything else is ignored.
    static void UseSkillByDir(uint8_t dir);
    // which 0: the stick (and the controlled role stops); else the gesture pad.
    static void SetJoyStickStates(uint8_t which, bool on);
    static void SetShowJoystick(uint8_t which, bool on);
    // The town map's touch switch.
    static void SetCityTouch(uint8_t v);
    // 0xFFFF is no effect.
    static void CameraEffect(uint16_t id);
    // The dungeon's monsters start acting.
    static void SetIZStart();
    // The network-wait watch: 1,500 ms checks (event 42) and a 10,000 ms limit
    // (event 43) counted from the first call since the last switch-off.
    static void SetCheckWaiting(uint8_t on);

    // The connection states: an open connection closed, a requested close,
    // the scripts' reconnect result.
    static void OnNetClose();
    static void NetClose();
    static void OnNetReLoadSucc();
    static void OnNetReLoadFaild();

    // Back to the login screen's state: maps emptied, UI reloaded, connection
    // closed, every state's OnReLoad, event 46. The state number stays.
    static void OnResetLoadInfo(bool flag);
    // Asks for a reload: at once in editions 3 and 100, else through the SDK.
    static void OnReLoadGame();
    // Ends the game: pauses all sound; the director purges on its next frame
    // and the GL view's end has the Java side terminate the process. 1, or 0
    // when no director could be had or an exception was caught.
    static int ExitGame();
    // The game went to the background / came back: each raises event 0.
    static void OnEnterBackground();
    static void OnEnterForeground();

    // The first 16-bit value of the first row (0-7) of the table at path
    // whose bit in mask is set (row 0 the top bit); 0xFFFF for none.
    static uint16_t GetActivityRoleID(const char* path, uint8_t mask);
    static const char* GetPalluID();
    static void SetRoleName(const char* name);

    // The loading window shared by states 1-4. Shown when it is not, at a
    // state's entry, which starts the entry's wait for "screen ready".
    static void ShowLoading();
    static void HideLoading();
    // One tick of a loading map state: below 100 the progress follows the
    // map, from 100 it becomes 255; then the window ticks.
    static void TickLoading(XMap* map);
    // The weather and lightning of a map's row, at a town's or dungeon's entry.
    static void SetMapWeather(XMap& map);
    // One drawn frame of it: the bar and label follow the progress (byShown is
    // the state's last shown percentage, 255 at first), the window is drawn
    // alone while loading and hidden from 100 on. True on the first drawn
    // frame of this entry that sees the progress at 100 or more, however far
    // the ticks ran ahead: the state's "screen ready" moment.
    static bool DrawLoading(uint8_t& byShown);
    // A window going back to its pool: the loading globals that name it go.
    static void ForgetWindow(const XBaseWindow* window);

    static XGameSateBase* m_GameState[STATE_COUNT];
    static uint8_t m_byState;      // the current state, 0 to 4
    static uint8_t m_byLastState;  // the one before the last ChangeState
    static uint8_t m_byHEARTBEAT_REQ;
    static uint8_t m_byCheckWaiting;
    static uint32_t m_dwWaitingTick;       // the last check, ms
    static uint32_t m_dwWaitingTotalTick;  // start of the wait, 0 none
    static uint32_t m_dwNetCloseTick;      // an unexpected close, 0 none

    // Written by the Java bridge's natives on Java threads: the value first,
    // the flag (255) last; the GL thread reads the flag first and clears it.
    static std::atomic<uint8_t> m_bySDKLogin;
    static char m_szACID[512];
    static char m_szToken[512];
    static std::atomic<uint8_t> m_byNextFrameReLoadGame;
    static std::atomic<uint8_t> m_byNextFrameExitGame;
    static std::atomic<uint8_t> m_byInvite;
    static int m_nInviteState;
    static std::atomic<uint8_t> m_byHongxin;
    static int m_nHongxinState;
    static std::atomic<uint8_t> m_byONUNREGISTERSUC;
    static std::atomic<uint8_t> m_byChageID;  // charge id, 255 = none
    static std::atomic<uint8_t> m_byChageFaild;
    static uint8_t m_byLoginFlag;   // the login state raised its login event
    static uint8_t m_bySDKSurface;  // 255: the login state still starts the SDK login
    static char m_szAccount[64];
    static uint16_t m_wServerID;    // zone id, set on the GL thread
    // The game layer, stored when the game scene is made; the states switch
    // its key handling on and off.
    static eng::Layer* m_pHelloWorld;

    // What the manager was given, for the game scene's and network's tests.
    static uint32_t m_dwInitStamp;   // XCallStamp of the last Init
    static uint32_t m_dwFrameStamp;  // XCallStamp of the last OnFrame
    static uint32_t m_dwDrawStamp;   // XCallStamp of the last OnDraw
    static uint32_t m_dwTouches[3];  // touches began, moved, ended
    static uint32_t m_dwNetCloses;   // calls of OnNetClose

private:
    // Counts the calls into the current state; the outermost one's end
    // carries out a state change asked for meanwhile.
    class XDispatch;

    static XGameSateBase* Current();
    static void EnterState(uint8_t n);
    // Takes a set flag (255) and clears it; false when it was not set.
    static bool TakeFlag(std::atomic<uint8_t>& flag);
    // Steps 1-5 of the tick; false when the tick ends there.
    static bool RunRequests();
    static void RunStateFrame();
    static void RunHeartbeat(uint32_t now);
    static void RunWaiting(uint32_t now);
    static void RunDisconnect(uint32_t now);
    // Event 45 for a failed charge (1) and for a paid one (its row's amount).
    static void RunCharge();
    // The connection is lost for good: offline, heartbeat off, event 11.
    static void GoOffline();
    static void ShowLoadPerc(uint8_t perc);
    static void SetShown(XBaseWindow* window, bool show);
    // A script event with parameter param, no class name and filter 0.
    static void Raise(int id, int32_t param);
};
