#pragma once
// What the Java side's calls do, without JNI: the library's natives call these,
// and so do the desktop host and the tests. The renderer calls run on the GL
// thread; OnLoad, OnInitSuc and OnExitGame come from Java threads.
#include <cstdint>
#include <string>

#include "platform/JavaSide.h"

class AppDelegate;

class XAppEntry {
public:
    // The JNI version the load hook reports: 1.4.
    static constexpr int XJNI_VERSION = 0x00010004;

    XAppEntry() = delete;

    // The library was loaded: javaSide answers the library's calls from now on.
    // Returns XJNI_VERSION.
    static int OnLoad(plat::JavaSide& javaSide);
    // The GL surface was created (width x height physical pixels): the first
    // call starts the application, a later one (the surface was made again)
    // only posts the engine's come-to-foreground notification, and, when the GL
    // context itself is new (its generation differs from the one seen at the
    // last init), requests the game layer's rebuild of GL resources. False when
    // the application did not start (GetLaunchFailure says why).
    static bool RendererInit(int width, int height);
    // Why the application did not start: the file and the reason when the first
    // scene could not be made; empty once it started.
    static const std::string& GetLaunchFailure() { return m_szFailure; }
    // One GL frame: what the Java side's threads handed over (events for
    // scripts, an exit request) is carried out in arrival order, then the
    // director's frame runs.
    static void RendererFrame();
    // The activity paused / resumed: the application goes to the background /
    // comes back. Nothing before the application exists.
    static void OnPause();
    static void OnResume();
    // The publisher SDK has finished its set-up: the director starts ticking
    // and drawing.
    static void OnInitSuc();
    // The Java side asks to end the game; it ends on the GL thread's next frame.
    static void OnExitGame();
    // A finger (by its id) at a frame point (physical pixels, y from the top)
    // went down, moved, lifted or was taken away by the system: the GL view
    // turns the point into design units and the director's touch dispatcher
    // hands it on. GL thread; nothing before the application exists.
    static void TouchBegan(int id, float x, float y);
    static void TouchMoved(int id, float x, float y);
    static void TouchEnded(int id, float x, float y);
    static void TouchCancelled(int id, float x, float y);
    // The device's back and menu keys: the director's keypad dispatcher hands
    // them to the layers that take keys. GL thread; nothing before the
    // application exists.
    static void KeyBack();
    static void KeyMenu();

    // The one application object, null until the first renderer init.
    static AppDelegate* GetApp() { return m_pApp; }

private:
    enum class TouchPhase : unsigned char { Began, Moved, Ended, Cancelled };

    static void Touch(TouchPhase ePhase, int id, float x, float y);
    static void Key(bool bBack);
    // Keeps why the application did not start (and logs it when asked); false.
    static bool Refuse(const char* szReason, bool bLog);

    static AppDelegate* m_pApp;
    static uint32_t m_dwGLGeneration;  // the GL context's generation at the last init
    static std::string m_szFailure;
};
