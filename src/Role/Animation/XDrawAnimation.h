#pragma once
// One animation of the animation table: its frames, read at start-up from
// "Animation.xml" (roles) and "EffectAnimation.xml" (effects) off the GL
// thread. The first reference takes references on the frames' textures and on
// the animations of the effects the frames spawn (with their follow-ups); the
// last reference releases the same. GL thread, but Initialize.
#include <cstdint>

#include "XRender/XLoader/XResObj.h"
#include "engine/base/Types.h"
#include "engine/gl/VertexTypes.h"

class XFrameInfo;
class XGLProgram;

class XDrawAnimation : public XResObj {
public:
    static constexpr uint32_t kTables = 65536;  // entries of m_oapAni and m_oawCD, by id

    XDrawAnimation();
    ~XDrawAnimation() override;
    XDrawAnimation(const XDrawAnimation&) = delete;
    XDrawAnimation& operator=(const XDrawAnimation&) = delete;

    void OnLoad() override;
    void OnRelease() override;
    virtual void setChildrenScaleY(float y);
    virtual void OnDraw(uint16_t frame, float x, float y, float scale, const eng::Color3B& color, uint8_t alpha,
                        bool flip);
    virtual void OnDrawEx(uint16_t frame, float x, float y, float scaleX, float scaleY, const eng::Color3B& color,
                          uint8_t alpha, const eng::BlendFunc& blend, bool flip, XGLProgram* program);

    // The size of the frame's texture; 0, 0 when the frame, its texture id or
    // its texture object is missing.
    void GetSize(uint16_t frame, uint16_t& w, uint16_t& h) const;

    // The animation of `id` for the GL thread: null for 0xFFFF, for an id
    // without one, and while the loader is still filling the table.
    static XDrawAnimation* Find(uint16_t id);

    // Fills m_oapAni and m_oawCD from the edition's two animation files.
    // Loader thread, once.
    static void Initialize();

    XFrameInfo* m_pFrames = nullptr;  // array of m_wFrameCount records
    uint16_t m_wFrameCount = 0;
    uint16_t m_wFlyH = 0;             // "flyH"
    uint16_t m_wFlySpd = 0;           // "flySpd"
    float m_fChildScaleY = 1.0f;
    uint8_t m_byAdditive = 0;         // 255: drawn with (source alpha, one)

    static XDrawAnimation* m_oapAni[kTables];
    static uint16_t m_oawCD[kTables];  // "cd" of each animation id

    // Deletes every animation and empties m_oapAni and m_oawCD: for tests and
    // fuzzers that fill the tables many times in one process. No loader may run.
    static void ClearTable();
};
