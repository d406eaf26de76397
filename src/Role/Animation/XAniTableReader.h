#pragma once
// Builds the animation table at start-up from the edition's "Animation.xml"
// (role animations, with cool-downs and flying) and "EffectAnimation.xml"
// (effect animations, with additive drawing). Loader thread.
#include <cstdint>

namespace tinyxml2 {
class XMLDocument;
}

class XAniTableReader {
public:
    XAniTableReader() = delete;

    enum Pass : uint8_t { PASS_ROLE = 0, PASS_EFFECT = 1 };

    // Both files of the edition's table folder, read through the packs.
    static void Read();
    // One parsed document into XDrawAnimation::m_oapAni and m_oawCD; false
    // when the pass ended early (a fault in the document). `file` is the name
    // the log lines give.
    static bool ReadPass(const tinyxml2::XMLDocument& doc, Pass pass, const char* file);
};
