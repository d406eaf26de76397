/*
 * Plays pooled animations, either as skill effects described by a record or as bare animations
 * shown at a point. Records are read at start-up; binding an effect to an id takes over its
 * record, places it by its bind mode and tells the caller whether the owner's list or a map must
 * hold it. Each frame then advances the animation, moves the effect, acts on the frame's data and
 * registers an attack area. Reported hits are counted, and that count or the animation's end
 * decides removal. The animation reference taken on binding must be dropped before the pool gets
 * the effect back.
 */
#include "Role/XEffect.h"

#include <cstdio>
#include <cstring>

#include <tinyxml2.h>

#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XFrameInfo.h"
#include "Role/XRole.h"
#include "XBase/XLittleEndian.h"
#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XDebugLog.h"
#include "XBase/XMemLog.h"
#include "XCamera/XCamera.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XHelper/XXmlAttr.h"
#include "XMap/XMap.h"
#include "XSound/XSoundManager.h"

// The catch-all report names this source as the pool's does.
#define X_EFFECT_CATCH() X_LOG_CATCH_IN(kSource)

// Indexed by effect id. An id the XML leaves out stays all zero, so its hit limit is 0 and
// NeedRemove drops such an effect at the first check.
XEffect::tagEffInfo XEffect::m_oastEffInfo[kMaxEffectID + 1] = {};
uint32_t XEffect::m_dwInitStamp = 0;

namespace {

const char* const kSource = "Role/XEffect";
constexpr int kCleanupLine = 627;
constexpr size_t kPathSize = 512;

// Skill.xls row bytes an effect reads.
constexpr size_t kRowHold = 0;
constexpr size_t kRowAdditive = 18;
constexpr size_t kRowLightB = 19;
constexpr size_t kRowLightG = 20;
constexpr size_t kRowLightR = 21;
constexpr size_t kRowLightA = 23;
constexpr size_t kRowLight = 24;
constexpr size_t kRowCamera = 25;

const eng::BlendFunc kBlendNormal{770, 771};
const eng::BlendFunc kBlendAdditive{770, 1};

// Markers over roles and their like face the screen whatever their owner does.
bool NeverMirrored(uint16_t id) {
    if (XEditionIs100()) return id == 2601 || (id >= 2605 && id <= 2607);
    return id >= 2601 && id <= 2603;
}

// Bound effects are drawn relative to their owner; 0, 2 and 3 stand in the world.
bool IsRelative(uint8_t bind) { return bind == 1 || bind >= 4; }

// Bound effects live in their owner's list, the others on a map.
bool IsBound(uint8_t bind) { return bind != 0 && bind != 3; }

void ReadRecord(const tinyxml2::XMLElement& element, unsigned id) {
    XEffect::tagEffInfo& info = XEffect::m_oastEffInfo[id];
    XXmlAttr::ReadInto(element, "aniId", info.m_wAniID);
    XXmlAttr::ReadInto(element, "bind", info.m_byBind);
    XXmlAttr::ReadInto(element, "offsetX", info.m_sOffsetX);
    XXmlAttr::ReadInto(element, "offsetY", info.m_sOffsetY);
    XXmlAttr::ReadInto(element, "offsetH", info.m_sOffsetH);
    XXmlAttr::ReadInto(element, "maxHit", info.m_sMaxHit);
    XXmlAttr::ReadInto(element, "renderType", info.m_byRenderType);
    // The record keeps a pointer into the skill table instead of a copy, so that table has to be
    // loaded before Effect.xml is read and must stay in place as long as the records are used.
    info.m_pSkillRow = static_cast<const uint8_t*>(XTableFile::stTblSkill.GetRowData(id, XEffect::kSkillRowSize));
}

}  // namespace

XEffect::XEffect() {
    // Set here and not in Reset, which leaves both type bytes alone, so they last through every
    // reuse from the pool.
    m_byTypeA = 2;
    m_byTypeB = 1;
    Reset();
    XMemLog::m_dwNew += uint32_t(sizeof(XEffect));
}

XEffect::~XEffect() { XMemLog::m_dwNew -= uint32_t(sizeof(XEffect)); }

// Returns 1 on every path: a missing file or an exception shows only in the log, and the record
// table then keeps what it held.
int XEffect::Initialize() {
    try {
        XCallStamp::Mark(m_dwInitStamp);
        char path[kPathSize];
        tinyxml2::XMLDocument doc;
        if (!XTableFile::LoadFolderXml(doc, "Effect.xml", path, sizeof path)) {
            XDebugLog::Log("[ERROR]XEffect::Initialize load file %s failed!", path);
            return 1;
        }
        ReadEffectXml(doc, path);
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return 1;
}

void XEffect::ReadEffectXml(const tinyxml2::XMLDocument& doc, const char* name) {
    try {
        const tinyxml2::XMLElement* root = doc.RootElement();
        if (!root) {
            XDebugLog::Log("[ERROR]XEffect::Initialize load file %s with step[%d]!", name, 0);
            return;
        }
        // Cleared only after the root was found, so a document without one leaves the earlier
        // records standing.
        std::memset(static_cast<void*>(m_oastEffInfo), 0, sizeof m_oastEffInfo);
        // The name "Effect" selects the first element only; after that each sibling element is
        // read, whatever it is called.
        for (const tinyxml2::XMLElement* e = root->FirstChildElement("Effect"); e; e = e->NextSiblingElement()) {
            unsigned id = 0;
            // An element without a readable id, or with one above 4095, ends the scan. The records
            // read before it stay.
            if (e->QueryUnsignedAttribute("id", &id) != tinyxml2::XML_SUCCESS || id > kMaxEffectID) return;
            ReadRecord(*e, id);
        }
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

const XEffect::tagEffInfo* XEffect::GetEffInfo(uint16_t id) {
    return id > kMaxEffectID ? nullptr : &m_oastEffInfo[id];
}

void XEffect::Reset() {
    try {
        m_pNext = nullptr;
        m_wEffectID = kNone;
        m_fScale = 1.0f;
        m_bySkillSlot = 255;
        m_wHitCount = 0;
        m_pOwner = nullptr;
        m_byBind = 0;
        m_stAni.Clear();
        m_stColor = eng::Color3B{255, 255, 255};
        m_byDerived = 0;
        m_byFlip = 0;
        m_byDrawClass = 0;
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

bool XEffect::SetSkillID(unsigned short id, XRole* owner) {
    try {
        return BindTo(id, owner, nullptr);
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return false;
}

bool XEffect::SetDeriveSkillID(unsigned short id, XRole* owner, XRole* target) {
    try {
        return BindTo(id, owner, target);
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return false;
}

bool XEffect::BindTo(uint16_t id, XRole* owner, XRole* at) {
    const tagEffInfo* info = GetEffInfo(id);
    // An id above 4095 reports true, as a bound effect does. The caller then lists it with the
    // owner, and since m_wEffectID is still kNone, NeedRemove takes it out at the next check.
    if (!info) return true;
    m_wEffectID = id;
    m_fVH = 0.0f;
    m_pOwner = owner;
    m_byDrawClass = info->m_byRenderType;
    // Before Place, which multiplies the record's offsets by this scale.
    if (owner) m_fScale = owner->m_fRoleScale;
    m_stAni.m_wAniID = info->m_wAniID;
    if (XDrawAnimation* ani = XDrawAnimation::Find(info->m_wAniID)) ani->setChildrenScaleY(1.0f);
    // Only after the new id is set, because the reference is counted on that id and Release later
    // drops it there.
    m_stAni.AddRef();
    Place(*info, owner, at);
    if (owner) m_byCamp = owner->m_byCamp;
    m_byBind = info->m_byBind;
    return IsBound(info->m_byBind);
}

void XEffect::Place(const tagEffInfo& info, XRole* owner, XRole* at) {
    // A given role wins over the bind mode. Otherwise modes 0 and 2 start from the owner's point,
    // mode 3 from the camera, and the relative modes from zero, since drawing adds the owner's
    // position later.
    XMapObj* origin = at ? at : info.m_byBind == 0 || info.m_byBind == 2 ? owner : nullptr;
    if (origin) {
        m_fX = origin->m_fX;
        m_fY = origin->m_fY;
        m_fH = origin->m_fH;
    } else if (info.m_byBind == 3) {
        float x = 0.0f, y = 0.0f;
        XCamera::Instance()->PosRenderToScenen(x, y);
        m_fX = x + info.m_sOffsetX;
        m_fY = y + info.m_sOffsetY;
        m_fH = info.m_sOffsetH;
    } else if (IsRelative(info.m_byBind)) {
        m_fX = m_fY = m_fH = 0.0f;
    }
    // A screen-placed effect keeps its point and never mirrors.
    if (info.m_byBind == 3) return;
    m_byFlip = owner && !NeverMirrored(m_wEffectID) ? owner->m_byFlip : 0;
    // The horizontal offset turns with the facing: offset 40 at scale 1.5 moves the effect 60 to
    // the right, or 60 to the left when it is mirrored.
    const float dx = info.m_sOffsetX * m_fScale;
    m_fX += m_byFlip ? -dx : dx;
    // For these modes offsetY goes into the height; the depth m_fY keeps its starting value, so
    // the drawing order is not disturbed.
    m_fH += info.m_sOffsetY * m_fScale;
}

// Such an effect has no skill id: OnFrame and OnDraw do nothing for it and NeedRemove answers
// true. Whoever holds the pointer draws it with OnGameEffectDraw and ends it with DelGameEffect.
XEffect* XEffect::CreateGameEffect(float x, float y, unsigned short aniId) {
    try {
        if (aniId == kNone) return nullptr;
        XEffect* effect = TakeFromPool();
        if (!effect) return nullptr;
        effect->m_fX = x;
        effect->m_fY = y;
        effect->SetDrawAni(aniId);
        return effect;
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return nullptr;
}

void XEffect::SetDrawAni(unsigned short aniId) {
    try {
        // The reference belongs to the id it was taken on.
        m_stAni.DelRef();
        m_stAni.m_wAniID = aniId;
        m_stAni.AddRef();
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

// The short way back to the pool for effects from CreateGameEffect: unlike Cleanup it touches no
// attack areas and no owner's list.
void XEffect::DelGameEffect() {
    try {
        m_stAni.DelRef();
        XMap::ForgetObj(this);
        XEffect* self = this;
        ReleaseToPool(self, kSource, kCleanupLine);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::StopEffect() {
    try {
        m_stAni.m_wFrame = 0;
        m_stAni.m_wHold = 0;
        m_stAni.m_wOnceFrame = XAnimation::kNone;
        m_stAni.m_byEndState = 0;
        m_stAni.m_byBreak = 0;
        m_stAni.m_byHurtBreak = 0;
        // Dropped so that the data of the frame it stood on cannot act after the restart.
        m_stAni.m_pFrameInfo = nullptr;
        m_wHitCount = 0;
        m_stAni.m_wFrameW = m_stAni.m_wFrameH = 0;
        if (const XDrawAnimation* ani = XDrawAnimation::Find(m_stAni.m_wAniID))
            ani->GetSize(0, m_stAni.m_wFrameW, m_stAni.m_wFrameH);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::OnGameEffectDraw(float x, float y, float scale, unsigned char) {
    try {
        m_stAni.OnDrawEx(x, y, scale, scale, m_stColor, 255, kBlendNormal, m_byFlip != 0, nullptr);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::OnGameEffectDraw(float x, float y, float sx, float sy, unsigned char alpha) {
    try {
        m_stAni.OnDrawEx(x, y, sx, sy, m_stColor, alpha, kBlendNormal, m_byFlip != 0, nullptr);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::OnGameEffectDraw(float, unsigned char alpha) {
    try {
        float x = m_fX, y = m_fY;
        XCamera::Instance()->GetRenderPos(x, y, m_stAni.m_wFrameW, m_stAni.m_wFrameH, 1000);
        OnGameEffectDraw(x, y, 1.0f, alpha);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

int XEffect::OnFrame() {
    try {
        const tagEffInfo* info = GetEffInfo(m_wEffectID);
        if (!info) return 0;
        // In slow motion some ticks skip the animation, while the movement below still runs on
        // each tick with a shorter step.
        if (AnimateThisTick()) m_stAni.OnFrame();
        // Hit-stop: neither moves nor hits until the hold is over.
        if (m_stAni.m_wHold) return 0;
        RunMove(TickTime());
        const XFrameInfo* frame = m_stAni.m_wAniID == XAnimation::kNone ? nullptr : m_stAni.m_pFrameInfo;
        m_stAni.m_pFrameInfo = nullptr;  // each frame's data acts once
        if (frame) ApplyFrame(*frame);
        // Checked after the frame's data has acted: the last frame still spawns and sounds, but an
        // ended animation registers no attack area.
        if (IsAniEnded()) return 1;
        if (frame) RegisterArea(*frame);
        return 1;
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return 0;
}

void XEffect::ApplyFrame(const XFrameInfo& frame) {
    const float dx = frame.m_sMovX * m_fScale;
    m_fX += m_byFlip ? -dx : dx;
    m_fVH += frame.m_sSpdH;
    for (uint16_t id : frame.m_awEffID)
        if (id != XFrameInfo::kNone) Spawn(id);
    if (frame.m_wSoundID != XFrameInfo::kNone) XSoundManager::PlaySoundByID(frame.m_wSoundID);
    if (frame.m_wCameraID != XFrameInfo::kNone) XCamera::Instance()->Effect(frame.m_wCameraID);
}

// The sub-effect gets the same owner. A bound one joins the owner's list, a free one this effect's
// map. One that finds no place, through a missing owner or map or a refusal by the map, goes
// straight back to the pool.
void XEffect::Spawn(uint16_t id) {
    XEffect* effect = TakeFromPool();
    if (!effect) return;
    if (effect->SetSkillID(id, m_pOwner)) {
        if (m_pOwner) {
            m_pOwner->m_lstEffect.AddObj(effect);
            return;
        }
    } else if (m_pMap && m_pMap->AddMapObj(effect)) {
        return;
    }
    effect->Cleanup();
}

void XEffect::RegisterArea(const XFrameInfo& frame) {
    if (!frame.m_sRcX && !frame.m_sRcY && !frame.m_sRcW && !frame.m_sRcH && !frame.m_byRcTh) return;
    // Modes 0 and 3 use the effect's own map, the others the owner's. A relative effect without an
    // owner therefore ends here with no map, which is why the owner can be read below without
    // another test.
    XMap* map = m_byBind == 0 || m_byBind == 3 ? m_pMap : m_pOwner ? m_pOwner->m_pMap : nullptr;
    if (!map) return;
    // A screen-placed effect never mirrors.
    const float side = m_byBind != 3 && m_byFlip ? -1.0f : 1.0f;
    XCollisionArea area;
    area.m_fX1 = m_fX + side * frame.m_sRcX * m_fScale;
    area.m_fY1 = m_fH + frame.m_sRcY * m_fScale;
    area.m_fDepth = m_fY;
    if (IsRelative(m_byBind)) {
        area.m_fX1 += m_pOwner->m_fX;
        area.m_fY1 += m_pOwner->m_fH;
        area.m_fDepth += m_pOwner->m_fY;
    }
    // Mirroring runs the width to the left: from x 100 with a rectangle at 10 and width 30, the
    // edges are 110 and 140, or 90 and 60 when flipped. The first edge can thus be the larger one.
    area.m_fX2 = area.m_fX1 + side * frame.m_sRcW * m_fScale;
    area.m_fY2 = area.m_fY1 + frame.m_sRcH * m_fScale;
    area.m_fHalfDepth = frame.m_byRcTh * m_fScale;
    area.m_pOwner = this;
    area.m_wOwnerType = m_byTypeA;
    map->CollideReg(XMap::COLLIDE_ATTACK, m_byCamp, area);
}

void XEffect::OnHit(XRole* role) {
    try {
        const tagEffInfo* info = GetEffInfo(m_wEffectID);
        if (!info || !m_pOwner || !info->m_pSkillRow) return;
        const uint8_t* row = info->m_pSkillRow;
        // A hold already running is not renewed, so striking several roles at once does not
        // lengthen the pause.
        if (row[kRowHold] && m_stAni.m_wAniID != XAnimation::kNone && !m_stAni.m_wHold)
            m_stAni.m_wHold = row[kRowHold];
        m_pOwner->OnHit(this, role);
        if (info->m_sMaxHit != -1) ++m_wHitCount;
        if (row[kRowLight]) {
            // The flash colour and strength are static and shared by the whole screen, so a later
            // hit replaces an earlier flash.
            m_stLhtClr = eng::Color4B{row[kRowLightR], row[kRowLightG], row[kRowLightB], row[kRowLightA]};
            m_byLight = row[kRowLight];
        }
        const uint16_t camera = XLittleEndian::Word(row, kRowCamera);
        if (camera != kNone) XCamera::Instance()->Effect(camera);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

bool XEffect::NeedRemove() {
    try {
        const tagEffInfo* info = GetEffInfo(m_wEffectID);
        if (!info) return true;
        // With a limit of 3 the third counted hit removes the effect. A limit of -1 counts nothing
        // and leaves only the animation's end.
        if (info->m_sMaxHit != -1 && int(m_wHitCount) >= info->m_sMaxHit) return true;
        return IsAniEnded();
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return true;
}

void XEffect::OnDraw() {
    try {
        const tagEffInfo* info = GetEffInfo(m_wEffectID);
        if (!info) return;
        float x = m_fX, y = m_fY + m_fH;
        // Relative effects hold only an offset, so the owner's position is added at each draw and
        // the effect follows its owner. Mode 2 is listed with the owner too, but is drawn at its
        // own coordinates.
        if (IsRelative(m_byBind) && m_pOwner) {
            x += m_pOwner->m_fX;
            y = (m_pOwner->m_fY + m_fY) + (m_pOwner->m_fH + m_fH);
        }
        XCamera::Instance()->GetRenderPos(x, y, m_stAni.m_wFrameW, m_stAni.m_wFrameH, 1000);
        const bool additive = info->m_pSkillRow && info->m_pSkillRow[kRowAdditive];
        // Cut to whole pixels after the camera has converted the point.
        m_stAni.OnDrawEx(float(int(x)), float(int(y)), m_fScale, m_fScale, m_stColor, 255,
                         additive ? kBlendAdditive : kBlendNormal, m_byFlip != 0, nullptr);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::Release() {
    try {
        // A game effect's too: cleaned up rather than deleted, it would keep
        // its animation loaded, and its hand-out would forget which it was.
        m_stAni.DelRef();
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

void XEffect::Cleanup() {
    try {
        if (m_pMemPoolData && !m_byInUse) return;  // already back in its pool
        // The reference goes first, then the attack areas and map entries that point here, then
        // the lists, and the pool comes last, because the object may be handed out again as soon
        // as it is back.
        Release();
        XMap::ForgetAreasOf(this);
        XMap::ForgetObj(this);
        // Nothing may reach an effect back in its pool.
        if (m_pLinkOwner) m_pLinkOwner->XLM_DelLinkItem(this);
        m_pMap = nullptr;
        if (m_pOwner && IsBound(m_byBind)) m_pOwner->m_lstEffect.DelObj(this);
        // An effect that did not come from the pool is only detached; its memory belongs to
        // whoever made it.
        if (!m_pMemPoolData) return;
        XEffect* self = this;
        ReleaseToPool(self, kSource, kCleanupLine);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}

bool XEffect::OnCreate() {
    try {
        Reset();
        return true;
    } catch (...) {
        X_EFFECT_CATCH();
    }
    return false;
}

void XEffect::OnRelease() {}

void XEffect::OnException(const char* file, int line, const char* text) {
    try {
        XDebugLog::Log("[XEffect::OnException]\n%s(%d) : %s", file, line, text);
    } catch (...) {
        X_EFFECT_CATCH();
    }
}
