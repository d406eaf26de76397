#pragma once
// The application object: made by the first renderer init and kept until the
// process ends. Its launch fixes the screen and the design resolution for the
// whole system and starts the update scene.
#include "engine/base/Application.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    // Releases every registered pool, newest first.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    // The view's size, turned to landscape, sets the screen globals and the
    // design resolution.
    static void SetUpScreen();
    // Writes the start text into the debug shared memory when it is there.
    static void OpenDebugShm();
};
