#pragma once
// The game-state machine, in its least form: the entries the application shell
// calls, the fields the Java bridge's natives write, and the per-tick steps
// that turn those fields into script events. The states themselves come later.
#include <atomic>
#include <cstdint>

class XGameStateManger {
public:
    XGameStateManger() = delete;

    // One logic tick on the GL thread: the Java side's flags become events
    // (53 invitation, 54 heart gift, 52 unregistration), an exit or reload
    // request is carried out, the script timers run, then the charge results
    // become event 45.
    static void OnFrame();
    // The game went to the background / came back: each raises event 0.
    static void OnEnterBackground();
    static void OnEnterForeground();
    // Ends the game: pauses all sound; the director purges on its next frame
    // and the GL view's end has the Java side terminate the process. 1, or 0
    // when no director could be had or an exception was caught.
    static int ExitGame();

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

private:
    // Takes a set flag (255) and clears it; false when it was not set.
    static bool TakeFlag(std::atomic<uint8_t>& flag);
    // The flags that come before the state number is looked at.
    static void RunRequests();
    // Event 45 for a failed charge (1) and for a paid one (its row's amount).
    static void RunCharge();
    // A script event with parameter param, no class name and filter 0.
    static void Raise(int id, int32_t param);
};
