// Link stand-in for the playing animation and the bodies of the animation and
// texture tables while their own sources are not in the tree: the animation
// steps and references as its header says; the tables load and draw nothing.
// The build drops this file as soon as Role/Animation/XAnimation.cpp exists.
#include "Role/Animation/XAnimation.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XFrameInfo.h"

namespace {

// kNone is tested before it can index m_oapAni. An entry may itself be null, so callers test the
// result.
XDrawAnimation* Table(uint16_t id) { return id == XAnimation::kNone ? nullptr : XDrawAnimation::m_oapAni[id]; }

// Copies what the current frame dictates into the animation. m_wFrame must be below the table's
// m_wFrameCount, because it indexes m_pFrames unchecked.
void Refresh(XAnimation& ani, XDrawAnimation& table) {
    table.GetSize(ani.m_wFrame, ani.m_wFrameW, ani.m_wFrameH);
    XFrameInfo& frame = table.m_pFrames[ani.m_wFrame];
    ani.m_pFrameInfo = &frame;
    // Only ever raised here, so a break frame's 255 outlasts the frame, while m_byHurtBreak is
    // replaced at each frame.
    if (frame.m_byBreak) ani.m_byBreak = 255;
    ani.m_byHurtBreak = frame.m_byHurtBreak;
}

}  // namespace

XAnimation::~XAnimation() = default;

// OnRelease looks the table up by m_wAniID again, so the id must stay the same between the two
// calls or the reference is taken from another table.
void XAnimation::OnLoad() {
    if (XDrawAnimation* table = Table(m_wAniID)) table->AddRef();
}

void XAnimation::OnRelease() {
    if (XDrawAnimation* table = Table(m_wAniID)) table->DelRef();
}

void XAnimation::OnDraw(float x, float y, float scale, const eng::Color3B& color, uint8_t alpha, bool flip) {
    XDrawAnimation* table = Table(m_wAniID);
    if (!table) return;
    // A once-frame replaces the current frame for a single draw and leaves m_wFrame alone. With no
    // table the method has already returned, and the request stays pending.
    const uint16_t frame = m_wOnceFrame != kNone ? m_wOnceFrame : m_wFrame;
    m_wOnceFrame = kNone;
    if (frame != kNone) table->OnDraw(frame, x, y, scale, color, alpha, flip);
}

void XAnimation::OnDrawEx(float x, float y, float scaleX, float scaleY, const eng::Color3B& color, uint8_t alpha,
                          const eng::BlendFunc& blend, bool flip, XGLProgram* program) {
    XDrawAnimation* table = Table(m_wAniID);
    if (!table) return;
    const uint16_t frame = m_wOnceFrame != kNone ? m_wOnceFrame : m_wFrame;
    m_wOnceFrame = kNone;
    if (frame != kNone) table->OnDrawEx(frame, x, y, scaleX, scaleY, color, alpha, blend, flip, program);
}

// Returns 0 while the first frame is set up or a hold lasts, otherwise 1. With three frames,
// successive calls from kNone show 0, 1, 2, then 0 again with kEnded set; only kStopped halts the
// stepping.
int XAnimation::OnFrame() {
    if (m_byEndState == kStopped) return 1;
    XDrawAnimation* table = Table(m_wAniID);
    if (m_wFrame == kNone) {
        m_wFrame = 0;
        if (table && table->m_wFrameCount) Refresh(*this, *table);
        return 0;
    }
    // A hold of 2 keeps the frame for two calls and the third advances; kHoldForever is never
    // counted down.
    if (m_wHold) {
        if (m_wHold != kHoldForever) --m_wHold;
        return 0;
    }
    ++m_wFrame;
    if (!table || m_wFrame >= table->m_wFrameCount) {
        m_wFrame = 0;
        m_byEndState = kEnded;
        // Refresh would read frame 0 of an empty table. Returning here still reports the end, so
        // an animation without frames finishes too.
        if (!table || !table->m_wFrameCount) return 1;
    }
    Refresh(*this, *table);
    return 1;
}

void XDrawAnimation::OnLoad() {}

void XDrawAnimation::OnRelease() {}

void XDrawAnimation::OnDraw(uint16_t, float, float, float, const eng::Color3B&, uint8_t, bool) {}

void XDrawAnimation::OnDrawEx(uint16_t, float, float, float, float, const eng::Color3B&, uint8_t,
                              const eng::BlendFunc&, bool, XGLProgram*) {}

void XDrawAnimation::GetSize(uint16_t frame, uint16_t& w, uint16_t& h) const {
    w = h = 0;
    // The range test comes first so that m_pFrames is not read past its end; a frame without a
    // texture keeps the size 0 x 0.
    if (frame >= m_wFrameCount || m_pFrames[frame].m_wTexID == XFrameInfo::kNone) return;
    if (const XDrawTex* tex = XDrawTex::m_oapTex[m_pFrames[frame].m_wTexID]) {
        w = tex->m_wWidth;
        h = tex->m_wHeight;
    }
}

void XDrawTex::OnLoad() {}

void XDrawTex::OnRelease() {}

void XDrawTex::Draw(float, float, float, const eng::Color3B&, uint8_t, bool) {}

void XDrawTex::Draw(float, float, float, float, const eng::Color3B&, uint8_t, bool) {}

void XDrawTex::DrawEx(float, float, float, float, const eng::Color3B&, uint8_t, const eng::BlendFunc&, bool,
                      XGLProgram*) {}
