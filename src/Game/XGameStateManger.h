#pragma once
// The game-state machine, in its least form: the entries the application shell
// calls, the fields the Java bridge's natives write, and the per-tick steps
// that turn those fields into script events. The states themselves come later.
#include <atomic>
#include <cstdint>

class XMap;

namespace eng {
class Event;
class Layer;
class Touch;
}  // namespace eng

// The current state's loading progress: 0 to 100, 255 when fully loaded.
extern uint8_t g_byLoadPerc;

class XGameStateManger {
public:
    XGameStateManger() = delete;

    // Least form: creates no state yet and gives 1; the states' own issue
    // completes it with the five states and the current one's set-up.
    static int Init();
    // Least form: counts the drawn frames; the states draw their maps and the
    // UI manager's windows once they exist.
    static void OnDraw();
    // Least forms: a touch is counted and not claimed; the states offer it to
    // the UI manager and then to themselves once they exist.
    static bool ccTouchBegan(eng::Touch* touch, eng::Event* event);
    static void ccTouchMoved(eng::Touch* touch, eng::Event* event);
    static void ccTouchEnded(eng::Touch* touch, eng::Event* event);

    // One logic tick on the GL thread: the Java side's flags become events
    // (53 invitation, 54 heart gift, 52 unregistration), an exit or reload
    // request is carried out, the script timers run, then the charge results
    // become event 45.
    static void OnFrame();
    // The map of the current state, null for none. Least form: the map put in
    // m_pCurrMap; the states' issue gives each state its own.
    static XMap* GetCurrMap();
    static XMap* m_pCurrMap;

    // The game went to the background / came back: each raises event 0.
    static void OnEnterBackground();
    static void OnEnterForeground();
    // Ends the game: pauses all sound; the director purges on its next frame
    // and the GL view's end has the Java side terminate the process. 1, or 0
    // when no director could be had or an exception was caught.
    static int ExitGame();
    // The game-server connection went from open to closed. Least form: counts
    // the closes; the states' own issue turns them into the disconnect handling.
    static void OnNetClose();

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
    static uint16_t m_wServerID;              // zone id, set on the GL thread
    static uint8_t m_byState;                 // the current state, 0 to 4
    // The game layer, stored when the game scene is made; the states switch
    // its key handling on and off.
    static eng::Layer* m_pHelloWorld;

    // What the least forms above were given, for the game scene's tests.
    static uint32_t m_dwInitStamp;   // XCallStamp of the last Init
    static uint32_t m_dwFrameStamp;  // XCallStamp of the last OnFrame
    static uint32_t m_dwDrawStamp;   // XCallStamp of the last OnDraw
    static uint32_t m_dwTouches[3];  // touches began, moved, ended
    static uint32_t m_dwNetCloses;   // calls of OnNetClose

private:
    // Takes a set flag (255) and clears it; false when it was not set.
    static bool TakeFlag(std::atomic<uint8_t>& flag);
    // The flags that come before the state number is looked at.
    static void RunRequests();
    // Event 45 for a failed charge (1) and for a paid one (its row's amount).
    static void RunCharge();
    // A script event with parameter param, no class name and filter 0.
    static void Raise(int id, int32_t param);

    // What the login state needs of the manager (least form, until the
    // manager's own completion brings them).
public:
    static uint8_t m_byLoginFlag;   // 255: the login state raised its login event
    static uint8_t m_bySDKSurface;  // 255: the login state still starts the publisher's login
};

// What the login state needs of the manager (least form, as above): the shared
// loading window and its three children, found by the login state.
class XBaseWindow;
class XLabel;
class XProssBar;
class XScreen;
extern XBaseWindow* g_pLoading;
extern XProssBar* g_pProgressbar;
extern XScreen* g_pScreen;
extern XLabel* g_pLabel;
