#pragma once
// The engine's frame-statistics display (a frame-rate label), drawn by the
// director while display statistics are on. The GL side implements it and
// installs it with Director::setStatsDisplay.

namespace eng {

class StatsDisplay {
public:
    virtual ~StatsDisplay() = default;

    // Once per drawn frame with display statistics on, with the frame's delta.
    virtual void update(float deltaSeconds) = 0;
    // Draws the statistics over the scene, inside the director's matrix push.
    virtual void draw() = 0;
    // Lets go of its labels (the director's purge); a later draw may make them
    // again.
    virtual void releaseLabels() = 0;
};

}  // namespace eng
