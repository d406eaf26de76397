#pragma once
// A pooled map object that plays one animation: a skill's slash or
// projectile, a hit spark, a marker over a role, or a free-standing animation
// shown by a window. Skill effects are described by "Effect.xml" with the
// Skill.xls row of the same id; each frame they move by their animation's
// frame data, spawn sub-effects, play sounds and camera effects and register
// an attack area; when the map reports a hit, OnHit applies the skill row's
// hit consequences and tells the owner. GL thread, but Initialize.
#include <cstdint>

#include "Role/Animation/XAnimation.h"
#include "Role/XMapObj.h"
#include "XBase/XMemPool.h"
#include "XBase/XSinglyLink.h"
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLDocument;
}

class XFrameInfo;
class XRole;
class XEffect;

template <>
struct XMemPoolBlock<XEffect> {
    static constexpr uint16_t value = 16;
};

class XEffect : public XMapObj, public XMemPool<XEffect> {
public:
    static constexpr uint16_t kMaxEffectID = 4095;  // above: not a skill effect
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint16_t kSkillRowSize = 33;

    // What Effect.xml says of one effect id; zero for ids it does not describe.
    struct tagEffInfo {
        uint16_t m_wAniID;           // "aniId": animation of EffectAnimation.xml
        const uint8_t* m_pSkillRow;  // the Skill.xls row of the id, null when missing
        uint8_t m_byBind;            // "bind": 0 world, 1 and 4+ relative, 2 listed, 3 screen point
        int16_t m_sOffsetX;          // "offsetX"
        int16_t m_sOffsetY;          // "offsetY"
        int16_t m_sOffsetH;          // "offsetH"
        int16_t m_sMaxHit;           // "maxHit": -1 unlimited
        uint8_t m_byRenderType;      // "renderType": the draw class
    };

    XEffect();
    ~XEffect() override;

    // Reads "Effect.xml" of the edition's table folder; 1.
    static int Initialize();
    // Fills m_oastEffInfo from a parsed Effect.xml (`name` for the log).
    static void ReadEffectXml(const tinyxml2::XMLDocument& doc, const char* name);
    // The record of a skill effect id; null above 4095, where there is none.
    static const tagEffInfo* GetEffInfo(uint16_t id);

    // Makes this pooled effect effect `id` of `owner`; true when it is bound to
    // the owner (the caller appends it to the owner's effect list), false when
    // it stands free (the caller adds it to the owner's map).
    bool SetSkillID(unsigned short id, XRole* owner);
    // The same, placed at `target`.
    bool SetDeriveSkillID(unsigned short id, XRole* owner, XRole* target);

    // A pooled effect that only shows animation `aniId` at (x, y); null for
    // 0xFFFF or when the pool gives none.
    static XEffect* CreateGameEffect(float x, float y, unsigned short aniId);
    void SetDrawAni(unsigned short aniId);
    // Drops the animation's reference and gives the effect back to its pool.
    void DelGameEffect();
    // Restarts the animation from its first frame, its end state cleared.
    void StopEffect();
    // Draws the animation at a screen point, at one scale, fully opaque (the
    // last argument is not used).
    void OnGameEffectDraw(float x, float y, float scale, unsigned char alpha);
    // The same with two scales and an alpha.
    void OnGameEffectDraw(float x, float y, float sx, float sy, unsigned char alpha);
    // At the screen point of the effect's own position, scale 1 (neither
    // argument is used).
    void OnGameEffectDraw(float scale, unsigned char alpha);
    // The animation has passed its last frame (or was stopped).
    bool IsAniEnded() const { return m_stAni.m_byEndState != 0; }

    // Map object (entering and leaving a map store and clear it, as for any).
    int OnFrame() override;
    bool NeedRemove() override;
    // Drops the animation's reference, a game effect's too.
    void Release() override;
    // Release, out of its map and its owner's list, and back to the pool.
    void Cleanup() override;

    virtual void Reset();
    void OnDraw() override;
    virtual void OnHit(XRole* role);
    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;

    XEffect* m_pNext = nullptr;      // link in the owner's effect list
    uint16_t m_wEffectID = kNone;    // index into m_oastEffInfo
    float m_fScale = 1.0f;           // the owner's role scale
    uint8_t m_bySkillSlot = 255;     // skill slot whose damage rules apply; 255 normal attack
    uint16_t m_wHitCount = 0;
    XRole* m_pOwner = nullptr;
    uint8_t m_byBind = 0;
    XAnimation m_stAni;
    eng::Color3B m_stColor{255, 255, 255};
    uint8_t m_byDerived = 0;         // 255 once it has spawned its derived effect

    static tagEffInfo m_oastEffInfo[kMaxEffectID + 1];
    static uint32_t m_dwInitStamp;   // XCallStamp of the last Initialize

private:
    // Position and facing by the entry's bind mode; `at` places it at that
    // role's point whatever the mode.
    void Place(const tagEffInfo& info, XRole* owner, XRole* at);
    bool BindTo(uint16_t id, XRole* owner, XRole* at);
    // The frame's move, sub-effects, sound and camera effect.
    void ApplyFrame(const XFrameInfo& frame);
    void Spawn(uint16_t id);
    void RegisterArea(const XFrameInfo& frame);
};

// The owner's effect list chains through m_pNext.
template <>
struct XSinglyNext<XEffect> {
    static constexpr XEffect* XEffect::*value = &XEffect::m_pNext;
};
