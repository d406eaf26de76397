#pragma once
// The game-state machine's entries that the application shell calls: the
// switches to the background and back, and the end of the game.

class XGameStateManger {
public:
    XGameStateManger() = delete;

    // The game went to the background / came back to the foreground.
    static void OnEnterBackground();
    static void OnEnterForeground();
    // Ends the game: the director purges on its next frame and the GL view's
    // end has the Java side terminate the process. 1, or 0 when no director
    // could be had or an exception was caught.
    static int ExitGame();
};
