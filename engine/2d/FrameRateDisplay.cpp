/*
 * Counts frames and sums their deltas, and once enough time has gathered turns both into a rate
 * and a new label text. The label is retained here until releaseLabels(); the next draw() then
 * makes another.
 */
#include "engine/2d/FrameRateDisplay.h"

#include <cstdio>

#include "engine/text/LabelTTF.h"

namespace eng {

FrameRateDisplay* FrameRateDisplay::getInstance() {
    static FrameRateDisplay* s_pDisplay = new FrameRateDisplay();
    return s_pDisplay;
}

FrameRateDisplay::~FrameRateDisplay() {
    releaseLabels();
}

void FrameRateDisplay::update(float deltaSeconds) {
    if (deltaSeconds > 0.0f) m_fAccumulated += deltaSeconds;
    ++m_dwFrames;
    if (m_fAccumulated < kUpdateInterval) return;
    // 31 frames in 0.51 s give 60.8; both sums then restart from 0, carrying nothing over.
    m_fFrameRate = float(m_dwFrames) / m_fAccumulated;
    m_fAccumulated = 0.0f;
    m_dwFrames = 0;
    refreshText();
}

void FrameRateDisplay::refreshText() {
    if (!m_pLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f fps", double(m_fFrameRate));
    m_pLabel->setString(text);
}

void FrameRateDisplay::draw() {
    if (!m_pLabel) {
        m_pLabel = LabelTTF::create("", "Arial", 16.0f);
        if (!m_pLabel) return;
        m_pLabel->retain();
        m_pLabel->setAnchorPoint(Vec2(0.0f, 0.0f));
        m_pLabel->setPosition(Vec2(0.0f, 0.0f));
        // Shows a rate measured before the label was made.
        refreshText();
    }
    m_pLabel->visit();
}

void FrameRateDisplay::releaseLabels() {
    if (m_pLabel) m_pLabel->release();
    m_pLabel = nullptr;
}

}  // namespace eng
