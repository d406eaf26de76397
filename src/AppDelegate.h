#pragma once
// The application object: made by the first renderer init and kept until the
// process ends. Its launch fixes the screen and the design resolution for the
// whole system and starts the update scene.
#include <string>

#include "engine/base/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    // Releases every registered pool, newest first, then the sound.
    ~AppDelegate() override;

    // The launch; false (GetFailure says why) when the first scene cannot be made.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Why the launch failed; empty after a launch that succeeded.
    const std::string& GetFailure() const { return m_szFailure; }

private:
    // Keeps and logs why the launch failed; false.
    bool Refuse(const char* szReason);
    // The view's size, turned to landscape, sets the screen globals and the
    // design resolution.
    static void SetUpScreen();
    // Writes the start text into the debug shared memory when it is there.
    static void OpenDebugShm();

    std::string m_szFailure;
};
