#pragma once
// One playing animation, embedded in every owner that shows one (a role's
// acts, an effect). It steps through the frames of the XDrawAnimation of its
// id and draws the current one. An owner's reference loads the animation with
// its textures; the last release unloads them. GL thread only.
#include <cstdint>

#include "XRender/XLoader/XResObj.h"
#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

class XDrawAnimation;
class XFrameInfo;
class XGLProgram;

class XAnimation : public XResObj {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint16_t kHoldForever = 0xFFFF;
    static constexpr uint8_t kStopped = 254;
    static constexpr uint8_t kEnded = 255;

    XAnimation() = default;
    ~XAnimation() override;

    void OnLoad() override;
    void OnRelease() override;
    virtual void OnDraw(float x, float y, float scale, const eng::Color3B& color, uint8_t alpha, bool flip);
    virtual void OnDrawEx(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                          const eng::BlendFunc& blend, bool flip, XGLProgram* program);

    // One step: 0 when it did not advance (first call, holding), 1 when it did
    // or when it is stopped.
    int OnFrame();
    // The same step whatever the end state, so a looping owner (a marker)
    // goes on past a stop: first frame, hold, next frame, back to the first.
    int Step();
    // On the last frame when it has an id, an animation and frames; with
    // `stop` it stays there.
    void ToEndFrame(bool stop);
    // Back to no animation at all (the reference count stays: it belongs to
    // whoever took it).
    void Clear();
    // Not started: hold, end state, frame record, one-shot frame, size and
    // break flags cleared; the id and the frame stay.
    void ClearPlay();
    // On frame 0 with its size, record and flags, the break flag cleared first.
    void StartAtFirst();
    // Shows animation `id` from now on; while referenced, the new animation's
    // reference is taken before the old one's is dropped, so the counts of
    // both stay balanced.
    void ChangeID(uint16_t id);

    uint16_t m_wAniID = kNone;     // index into XDrawAnimation::m_oapAni
    uint16_t m_wFrame = kNone;     // current frame; none: not started
    uint16_t m_wHold = 0;          // frames to wait before the next step
    uint16_t m_wOnceFrame = kNone; // drawn once instead of the current frame
    uint8_t m_byEndState = kEnded; // kStopped, or kEnded once past the last frame
    uint16_t m_wFrameW = 0;        // size of the current frame's texture
    uint16_t m_wFrameH = 0;
    uint8_t m_byBreak = 0;         // 255 once a "break" frame became current; the owner clears it
    uint8_t m_byHurtBreak = 0;     // "hurtbreak" of the current frame
    XFrameInfo* m_pFrameInfo = nullptr;  // the current frame's record
    // The table entry this animation's reference is on: the release goes back
    // to it whatever the id has become since, or whether the table was still
    // closed when the reference was taken.
    XDrawAnimation* m_pHeld = nullptr;
};
