/*
 * Plays one animation by keeping its id, frame index and hold counter, and looking the table entry
 * up again at each step and draw. Steps move the index and copy the new frame's size, record and
 * flags; draws only read the index, or use up the one-shot frame. The reference is kept apart from
 * the id, in m_pHeld, so load and release stay paired when the id changes.
 */
#include "Role/Animation/XAnimation.h"

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XCatch.h"

namespace {

// The table entry of the animation's id (none before the loader is done).
XDrawAnimation* Drawn(const XAnimation& ani) { return XDrawAnimation::Find(ani.m_wAniID); }

// The frame this draw shows: the one-shot frame (used up), else the current
// one; none before the first step.
uint16_t TakeDrawFrame(XAnimation& ani) {
    const uint16_t once = ani.m_wOnceFrame;
    if (once == XAnimation::kNone) return ani.m_wFrame;
    ani.m_wOnceFrame = XAnimation::kNone;
    return once;
}

// The current frame's size, record and flags. A frame past the count (an
// animation without frames) has neither size nor record.
void Refresh(XAnimation& ani, const XDrawAnimation& drawn) {
    drawn.GetSize(ani.m_wFrame, ani.m_wFrameW, ani.m_wFrameH);
    if (ani.m_wFrame >= drawn.m_wFrameCount) {
        ani.m_pFrameInfo = nullptr;
        return;
    }
    XFrameInfo& frame = drawn.m_pFrames[ani.m_wFrame];
    ani.m_pFrameInfo = &frame;
    if (frame.m_byBreak) ani.m_byBreak = 255;
    ani.m_byHurtBreak = frame.m_byHurtBreak;
}

}  // namespace

XAnimation::~XAnimation() = default;

void XAnimation::OnLoad() {
    try {
        m_pHeld = Drawn(*this);
        if (m_pHeld) m_pHeld->AddRef();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAnimation::OnRelease() {
    try {
        // Emptied before the drop, so a second release finds nothing to drop again.
        XDrawAnimation* held = m_pHeld;
        m_pHeld = nullptr;
        if (held) held->DelRef();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XAnimation::OnFrame() {
    try {
        // Only a stop blocks the step; an animation that has ended goes round again.
        if (m_byEndState == kStopped) return 1;
        return Step();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 1;
}

// With 3 frames and no hold, four calls from the unstarted state give frames 0, 1, 2 and 0; the
// first returns 0, the last sets kEnded. A hold of 2 makes two calls return 0 before the third
// advances.
int XAnimation::Step() {
    try {
        XDrawAnimation* drawn = Drawn(*this);
        if (m_wFrame == kNone) {
            m_wFrame = 0;
            if (drawn && drawn->m_wFrameCount) Refresh(*this, *drawn);
            return 0;
        }
        if (m_wHold) {
            if (m_wHold != kHoldForever) --m_wHold;
            return 0;
        }
        ++m_wFrame;
        if (!drawn || m_wFrame >= drawn->m_wFrameCount) {
            m_wFrame = 0;
            m_byEndState = kEnded;
            if (!drawn) return 1;
        }
        Refresh(*this, *drawn);
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 1;
}

void XAnimation::ToEndFrame(bool stop) {
    try {
        const XDrawAnimation* drawn = Drawn(*this);
        // Without frames, the count less one would wrap to 65535, which is kNone.
        if (!drawn || !drawn->m_wFrameCount) return;
        m_wFrame = uint16_t(drawn->m_wFrameCount - 1);
        if (stop) m_byEndState = kStopped;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAnimation::Clear() {
    m_wAniID = kNone;
    m_wFrame = kNone;
    ClearPlay();
    m_byEndState = 0;
}

void XAnimation::ClearPlay() {
    m_wHold = 0;
    m_wOnceFrame = kNone;
    m_byEndState = 0;
    m_wFrameW = 0;
    m_wFrameH = 0;
    m_byBreak = 0;
    m_byHurtBreak = 0;
    m_pFrameInfo = nullptr;
}

void XAnimation::StartAtFirst() {
    try {
        m_wFrame = 0;
        // Cleared before Refresh, since frame 0 may itself be a break frame and set it again. Hold
        // and end state stay, so a stopped animation remains stopped.
        m_byBreak = 0;
        XDrawAnimation* drawn = Drawn(*this);
        if (drawn && drawn->m_wFrameCount) Refresh(*this, *drawn);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAnimation::ChangeID(uint16_t id) {
    try {
        if (id == m_wAniID) return;
        m_wAniID = id;
        if (!m_dwRef) return;
        XDrawAnimation* before = m_pHeld;
        m_pHeld = Drawn(*this);
        // Taking the new reference first keeps a texture that both animations use from being
        // unloaded and loaded again.
        if (m_pHeld) m_pHeld->AddRef();
        if (before) before->DelRef();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAnimation::OnDraw(float x, float y, float scale, const eng::Color3B& color, uint8_t alpha, bool flip) {
    try {
        XDrawAnimation* drawn = Drawn(*this);
        if (!drawn) return;
        // Taken only once the entry is found, so a draw without an animation does not use up the
        // one-shot frame.
        const uint16_t frame = TakeDrawFrame(*this);
        if (frame != kNone) drawn->OnDraw(frame, x, y, scale, color, alpha, flip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XAnimation::OnDrawEx(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                          const eng::BlendFunc& blend, bool flip, XGLProgram* program) {
    try {
        XDrawAnimation* drawn = Drawn(*this);
        if (!drawn) return;
        const uint16_t frame = TakeDrawFrame(*this);
        // An additive animation overrides the caller's `blend` with its own.
        if (frame != kNone) drawn->OnDrawEx(frame, x, y, scaleX, scaleY, color, alpha, blend, flip, program);
    } catch (...) {
        X_LOG_CATCH();
    }
}
