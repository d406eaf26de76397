#pragma once
// Animations of the animation table made by hand for the effect and window
// tests: a few frames each, writing down their references and their draws.
// A table scope puts them into XDrawAnimation::m_oapAni and takes them out
// (and deletes them) when it ends.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "support/TablesLoadedScope.h"

namespace xtest {

class RecordingAnimation : public XDrawAnimation {
public:
    struct Drawn {
        uint16_t frame;
        float x, y, sx, sy;
        uint8_t alpha;
        eng::BlendFunc blend;
        bool flip;
        int serial;  // the draw's place among the draws of every animation
    };

    explicit RecordingAnimation(uint16_t frames) {
        m_pFrames = new XFrameInfo[frames];
        m_wFrameCount = frames;
    }

    void OnLoad() override { ++m_nLoads; }
    void OnRelease() override { ++m_nReleases; }
    void OnDrawEx(uint16_t frame, float x, float y, float scaleX, float scaleY, const eng::Color3B&, uint8_t alpha,
                  const eng::BlendFunc& blend, bool flip, XGLProgram*) override {
        m_aDraws.push_back({frame, x, y, scaleX, scaleY, alpha, blend, flip, ++s_nSerial});
        if (m_fnDraw) m_fnDraw(x, y, scaleX, scaleY, alpha);
    }

    int m_nLoads = 0;
    int m_nReleases = 0;
    std::vector<Drawn> m_aDraws;
    // Run by each draw, to put pixels on the screen.
    std::function<void(float x, float y, float sx, float sy, uint8_t alpha)> m_fnDraw;

private:
    static inline int s_nSerial = 0;
};

class AnimationTableScope {
public:
    AnimationTableScope() = default;
    ~AnimationTableScope() {
        for (auto& [id, ani] : m_mapAni) {
            XDrawAnimation::m_oapAni[id] = nullptr;
            delete ani;
        }
    }
    AnimationTableScope(const AnimationTableScope&) = delete;
    AnimationTableScope& operator=(const AnimationTableScope&) = delete;

    // Animation `id` of `frames` frames, put into the table.
    RecordingAnimation& Add(uint16_t id, uint16_t frames) {
        RecordingAnimation* ani = new RecordingAnimation(frames);
        XDrawAnimation::m_oapAni[id] = ani;
        m_mapAni[id] = ani;
        return *ani;
    }
    RecordingAnimation& operator[](uint16_t id) { return *m_mapAni.at(id); }

private:
    TablesLoadedScope m_oGate;
    std::map<uint16_t, RecordingAnimation*> m_mapAni;
};

}  // namespace xtest
