#pragma once
// The engine's frame statistics: a small label in the lower-left corner with
// the frame rate averaged over half a second of frames. The director draws it
// while display statistics are on (install it with Director::setStatsDisplay).
// GL thread only.
#include "engine/2d/StatsDisplay.h"

namespace eng {

class LabelTTF;

class FrameRateDisplay : public StatsDisplay {
public:
    static constexpr float kUpdateInterval = 0.5f;

    // The engine's display, made on first use and kept.
    static FrameRateDisplay* getInstance();

    FrameRateDisplay() = default;
    ~FrameRateDisplay() override;
    FrameRateDisplay(const FrameRateDisplay&) = delete;
    FrameRateDisplay& operator=(const FrameRateDisplay&) = delete;

    void update(float deltaSeconds) override;
    // Makes the label on first use.
    void draw() override;
    void releaseLabels() override;

    // Frames per second of the last completed interval; 0 before the first.
    float getFrameRate() const { return m_fFrameRate; }
    // NULL until the first draw and after releaseLabels.
    LabelTTF* getLabel() const { return m_pLabel; }

private:
    void refreshText();

    LabelTTF* m_pLabel = nullptr;
    float m_fAccumulated = 0.0f;
    unsigned m_dwFrames = 0;
    float m_fFrameRate = 0.0f;
};

}  // namespace eng
