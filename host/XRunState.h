#pragma once
// The state a host run is in, as the library itself holds it, read between
// frames: the update scene's step while it runs, then the game-state
// manager's current state once the game layer exists.
#include <string>

class XRunState {
public:
    XRunState() = delete;

    // "START" before any scene, "UPDATE_..." for the update's steps, then the
    // game states' script names (GS_LOGIN to GS_EVENTSIZ).
    static std::string Current();
    // Whether Current can ever give szName.
    static bool IsName(const std::string& szName);
    // Whether a run in szCurrent has reached szWanted: the same state, or, as
    // the start and the update only go forward, a later one than a step of
    // theirs (a step may last less than a frame and never be seen). The
    // application-update dialog ends the update: only itself reaches it. The
    // game states come after the update, in no order of their own.
    static bool HasReached(const std::string& szWanted, const std::string& szCurrent);
    // The names, comma-separated, for messages.
    static std::string NameList();
};
