#include "Role/Animation/XDrawAnimation.h"

#include <cstring>

#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XDrawTex.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/Animation/XTexInitThread.h"
#include "Role/XEffect.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"

XDrawAnimation* XDrawAnimation::m_oapAni[kTables] = {};
uint16_t XDrawAnimation::m_oawCD[kTables] = {};

XDrawAnimation::XDrawAnimation() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XDrawAnimation::~XDrawAnimation() {
    delete[] m_pFrames;
    XMemLog::m_dwNew -= uint32_t(sizeof(*this));
}

XDrawAnimation* XDrawAnimation::Find(uint16_t id) {
    if (id == XFrameInfo::kNone || !XTexInitThread::IsLoaded()) return nullptr;
    return m_oapAni[id];
}

void XDrawAnimation::Initialize() {
    try {
        XAniTableReader::Read();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::setChildrenScaleY(float y) { m_fChildScaleY = y; }

namespace {

using RefStep = void (XResObj::*)();

constexpr eng::BlendFunc kAdditive(GL_SRC_ALPHA, GL_ONE);
constexpr int kSkillRowSize = XEffect::kSkillRowSize;
constexpr int kFollowUpOffset = 31;  // the follow-up effect id of a Skill.xls row

// The animation an effect id shows, when the id has a record and the record's
// animation exists.
XDrawAnimation* EffectAnimation(uint16_t effectID) {
    const XEffect::tagEffInfo* info = XEffect::GetEffInfo(effectID);
    return info ? XDrawAnimation::Find(info->m_wAniID) : nullptr;
}

// The effect that follows `effectID` by its Skill.xls row; none without a row.
uint16_t FollowUp(uint16_t effectID) {
    const auto* row = static_cast<const uint8_t*>(XTableFile::stTblSkill.GetRowData(effectID, kSkillRowSize));
    if (!row) return XFrameInfo::kNone;
    uint16_t next;
    std::memcpy(&next, row + kFollowUpOffset, sizeof next);  // rows are little-endian and unaligned
    return next;
}

void StepEffect(uint16_t effectID, RefStep step) {
    if (XDrawAnimation* drawn = EffectAnimation(effectID)) (drawn->*step)();
}

// One reference taken (or dropped) by each frame that has a picture: on its
// texture, on the animation of each effect it spawns and on that of the
// effect's follow-up.
void StepFrames(const XDrawAnimation& ani, RefStep step) {
    for (uint16_t i = 0; i < ani.m_wFrameCount; ++i) {
        const XFrameInfo& frame = ani.m_pFrames[i];
        XDrawTex* tex = frame.m_wTexID == XFrameInfo::kNone ? nullptr : XDrawTex::m_oapTex[frame.m_wTexID];
        if (!tex) continue;
        if (step == &XResObj::AddRef) tex->setChildrenScaleY(ani.m_fChildScaleY);
        (tex->*step)();
        for (uint16_t effectID : frame.m_awEffID) {
            if (effectID == XFrameInfo::kNone) continue;
            StepEffect(effectID, step);
            const uint16_t next = FollowUp(effectID);
            if (next != XFrameInfo::kNone) StepEffect(next, step);
        }
    }
}

// The frame's texture for a draw; null after the draw's log line when the
// frame or its texture object is missing, null silently for a frame without a
// picture.
XDrawTex* FrameTexture(const XDrawAnimation& ani, uint16_t frame, const char* draw) {
    if (frame >= ani.m_wFrameCount) {
        XDirector::DebugLog("[ERROR]XDrawAnimation::%s frame %d must be less than num %d!", draw, int(frame),
                            int(ani.m_wFrameCount));
        return nullptr;
    }
    const uint16_t texID = ani.m_pFrames[frame].m_wTexID;
    if (texID == XFrameInfo::kNone) return nullptr;
    XDrawTex* tex = XDrawTex::m_oapTex[texID];
    if (!tex)
        XDirector::DebugLog("[ERROR]XDrawAnimation::%s XDrawTex::m_oapTex[%d] Frame[%d]!", draw, int(texID), int(frame));
    return tex;
}

// Where a frame's picture goes: its offset on the side the draw faces, and
// flipped when one, and only one, of the draw and the frame asks for it.
struct Placed {
    Placed(const XFrameInfo& info, float x, float y, float scaleX, float scaleY, bool flip)
        : m_fX(flip ? x - info.m_sOffX * scaleX : x + info.m_sOffX * scaleX),
          m_fY(y + info.m_sOffH * scaleY),
          m_bFlip(flip != (info.m_byFlipX != 0)) {}
    float m_fX;
    float m_fY;
    bool m_bFlip;
};

}  // namespace

void XDrawAnimation::OnLoad() {
    try {
        StepFrames(*this, &XResObj::AddRef);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::OnRelease() {
    try {
        StepFrames(*this, &XResObj::DelRef);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::GetSize(uint16_t frame, uint16_t& w, uint16_t& h) const {
    try {
        w = h = 0;
        if (frame >= m_wFrameCount) return;
        const uint16_t texID = m_pFrames[frame].m_wTexID;
        const XDrawTex* tex = texID == XFrameInfo::kNone ? nullptr : XDrawTex::m_oapTex[texID];
        if (!tex) return;
        w = tex->m_wWidth;
        h = tex->m_wHeight;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::OnDraw(uint16_t frame, float x, float y, float scale, const eng::Color3B& color, uint8_t alpha,
                            bool flip) {
    try {
        XDrawTex* tex = FrameTexture(*this, frame, "OnDraw");
        if (!tex) return;
        const Placed at(m_pFrames[frame], x, y, scale, scale, flip);
        if (m_byAdditive)
            tex->DrawEx(at.m_fX, at.m_fY, scale, scale, color, alpha, kAdditive, at.m_bFlip, nullptr);
        else
            tex->Draw(at.m_fX, at.m_fY, scale, color, alpha, at.m_bFlip);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::OnDrawEx(uint16_t frame, float x, float y, float scaleX, float scaleY, const eng::Color3B& color,
                              uint8_t alpha, const eng::BlendFunc& blend, bool flip, XGLProgram* program) {
    try {
        XDrawTex* tex = FrameTexture(*this, frame, "OnDrawEx");
        if (!tex) return;
        const Placed at(m_pFrames[frame], x, y, scaleX, scaleY, flip);
        tex->DrawEx(at.m_fX, at.m_fY, scaleX, scaleY, color, alpha, m_byAdditive ? kAdditive : blend, at.m_bFlip,
                    program);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::ClearTable() {
    try {
        for (XDrawAnimation*& ani : m_oapAni) {
            delete ani;
            ani = nullptr;
        }
        for (uint16_t& cd : m_oawCD) cd = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}
