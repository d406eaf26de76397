#pragma once
// The base of the application object. The platform side makes the one object and
// calls run(), which launches it; the background and foreground handlers are
// called when the activity pauses and resumes.

namespace eng {

class Application {
public:
    // The object made last (null when none lives).
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launch: set up the director and the first scene; false when that failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching; 0 when it succeeded, else 1.
    int run();

private:
    static Application* s_pInstance;
};

}  // namespace eng
