#pragma once
// Every actor on a map: the player, companions, pets, monsters, bosses, NPCs,
// traps and pick-up items. A pooled map object that plays one of its 37 act
// animations, bound to them by "Role.xml" through its role id, carries a name
// plate and (edition 100) a head HP bar and a ride, thinks through its AI and
// is driven by commands. GL thread, but Initialize.
#include <cstdint>

#include "Role/Animation/XAnimation.h"
#include "Role/XAIObj.h"
#include "Role/XEffect.h"
#include "Role/XMapObj.h"
#include "Role/XRoleCmd.h"
#include "Role/XRoleT.h"
#include "XBase/XMemPool.h"
#include "XBase/XSinglyLink.h"
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLDocument;
}
namespace eng {
class Sprite;
}

class XDrawAnimation;
class XFrameInfo;
class XHeadEffect;
class XProssBar;
class XRole;

template <>
struct XMemPoolBlock<XRole> {
    static constexpr uint16_t value = 16;
};

class XRole : public XMapObj, public XAIObj<XRole>, public XMemPool<XRole> {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint16_t kRoleIDs = 512;  // entries of m_oastRoleInfo
    static constexpr uint8_t kActs = 37;
    static constexpr uint8_t kNoAct = 255;
    static constexpr uint8_t kSlots = 8;
    static constexpr uint8_t kNameUnits = 32;
    static constexpr uint8_t kElems = 9;
    static constexpr uint8_t kSets = 7;

    // m_byFlags bits.
    enum : uint8_t { FLAG_AFTERIMG = 0x20, FLAG_LEVELUP = 0x40, FLAG_REVIVE = 0x80, FLAG_HP = 0x10, FLAG_MP = 0x08 };

    // What Role.xml binds to one act of a role id.
    struct tagRoleAct {
        uint16_t m_wAniID;     // 0xFFFF none
        uint16_t m_awWord[4];
        uint8_t m_byByte;
        uint8_t m_byByte2;     // 0xFF
        uint8_t m_byHitNext;   // act chained by "hitnext", 0xFF none
    };
    // The act table of one role id.
    struct tagRoleInfo {
        const XRoleT* m_pRoleT;
        tagRoleAct m_astAct[kActs];
    };
    struct tagSkill {
        uint8_t m_byLevel;
        uint8_t m_bySecond;
        uint8_t m_byCooling;  // 255 while cooling down
        uint16_t m_wCD;       // cool-down length, milliseconds
        uint32_t m_dwCDEnd;   // end tick, director time x 1000
    };

    XRole();
    ~XRole() override;

    // Reads "Role.xml" of the edition's table folder into m_oastRoleInfo; 1.
    static int Initialize();
    // Fills m_oastRoleInfo from a parsed Role.xml (`name` for the log).
    static void ReadRoleXml(const tinyxml2::XMLDocument& doc, const char* name);
    // The role kind's rules, one table for every kind.
    static bool IsPlayerKind(uint8_t kind);
    static bool HasDamagedLooks(uint8_t kind);
    static bool HasHeadHpBar(uint8_t kind);
    static bool NeverKnockedBack(uint8_t kind);
    static bool DrawsNamePlate(uint8_t kind);

    // Map object.
    int OnFrame() override;
    void OnEnterMap(XMap* map) override;
    void OnLeaveMap(XMap* map) override;
    bool NeedRemove() override;
    // Cleans up every bound effect and loads act set 0.
    void Release() override;
    // Release, out of its map and every link, and back to its pool.
    void Cleanup() override;

    virtual void Reset();
    virtual void SetTypeA(unsigned char type);
    virtual void SetTypeB(unsigned char type);
    virtual void SetTypeC(unsigned char type);
    virtual unsigned char GetTypeA();
    virtual unsigned char GetTypeB();
    virtual unsigned char GetTypeC();
    void OnDraw() override;
    void OnDrawSoul() override;
    void OnDrawShadow() override;
    // The after-images, from OnDraw.
    void RG_OnDraw();
    // The head HP bar over the drawing point (x, y), when shown.
    void DrawHeadHPPro(float x, float y);
    // The shared shadow sprite from a sprite-frame name, made once; whether
    // it exists.
    static bool InitializeShodow(const char* frameName);
    // The marker over the head: the old one goes, animation `id` (0xFFFF
    // none) comes; DelRoleEffect only removes it.
    void SetEffectId(unsigned short id);
    void DelRoleEffect();
    // The same for the equip marker, which also keeps its id.
    void SetEquipEffectId(unsigned short id);
    void DelRoleEquipEffect();
    // Records the current look as an after-image that fades out over `life`
    // frames from `alpha`; `kind` is an AFTERIMG_ kind.
    void RecordAfterImage(uint8_t life, uint8_t kind, uint8_t alpha);
    // One frame of fading for every after-image; the spent ones are freed.
    void FadeAfterImages();
    virtual void OnLevelUp();
    virtual void OnRevive();
    // Commands. What a role obeys depends on its life state (m_byLifeState:
    // 0 idle, 1 moving, 2 moving to a point, 3 jumping, 4 dodging, 5 in a
    // skill act, 6 hit or dying, 7 dead, 8 fading out); a skill asked for is
    // only stored and started by the frame update (StartPendingSkill). Hits
    // and the UI view are their own steps'. A death is told to the map.
    void ChangeActEx_Run(bool force);
    // The pending skill's start: the break window, the attack chain, one air
    // attack a jump, the gesture slots, costs and cool-downs.
    void StartPendingSkill();
    // Ends the cool-downs whose end tick has passed.
    void UpdateSkillCD();
    bool SpendSkillMP(unsigned char slot, bool spend);
    bool SpendRideSkillSP(unsigned char slot, bool spend);
    void Dead();
    void Revive();
    void Disappear();
    void PlayBornSkill();
    void ChangeActEx(unsigned char act);
    float GetIZFinishTick();
    // Director time x 1000 in 32 bits, the clock of the cool-down end ticks.
    static uint32_t SkillTicks();
    virtual void SendCmd(XRoleCmd const& cmd);
    virtual void RecvCmd(XRoleCmd const& cmd);
    virtual void Wait(bool force);
    virtual void ForceWait();
    virtual void MoveTo(unsigned short x, unsigned short y, bool run);
    virtual void Move(float dx, float dy, bool run);
    virtual void Jump();
    virtual void Dodge();
    virtual void UseSkill(unsigned char n);
    virtual void UseSklAfterRunTo(unsigned short x, unsigned short y, unsigned char n);
    // True while the current act is an attack or skill act.
    virtual bool SkillAct();
    // The victim's side of a hit: `effect` reached this role's body, `side`
    // true when it came from the right; whether the hit was taken.
    virtual bool OnHurt(XEffect* effect, bool side);
    // The attacker's side of a hit: `effect` of this role hit `target`.
    virtual void OnHit(XEffect* effect, XRole* target);
    virtual void OnDead();
    void OnException(const char* file, int line, const char* text) override;
    bool OnCreate() override;
    void OnRelease() override;
    virtual void OnUIRoleFrame(bool loop);
    virtual void OnUIRoleDraw(float x, float y, float scale, unsigned char alpha);
    // Spawns effect `id` with this role as owner and skill slot byte `slot`
    // (placed at `at` when given): a bound effect joins the role's effect
    // list, a free one its map; without a map it goes back to its pool. The
    // effect, or null.
    XEffect* SpawnEffect(uint16_t id, uint8_t slot, XRole* at = nullptr);
    // The same with the normal attack's slot byte.
    void SetRoleEffect(unsigned short id);
    // Unlinks and cleans up every bound effect.
    void CleanEffect();
    void SetEnableSee(unsigned char see) override;
    unsigned char GetEnableSee() override;

    // Stores the id, its row, its scale and its act set's animation ids.
    void SetRoleID(unsigned short id);
    // References the act animations of `set` (0 none, 1 town, 2 instance, 3
    // role selection, 4 act 20, 5 act 0, 6 events) and drops the old set's.
    bool LoadAction(unsigned char set);
    bool ChangeAct(unsigned char act, bool force, unsigned char dir);
    // The frame count of an act's animation (255: the current act).
    uint16_t GetActFrameNum(unsigned char act);
    // The SvrLang.xls text of the row's name, or null.
    const char* GetRoleTableName();

    void SetRoleName(const char* text);
    // A UTF-16 name of at most `bytes` bytes (the whole text up to its
    // terminator when left out).
    void SetRoleNameByUnicode(const char* text, size_t bytes = SIZE_MAX);
    void InitRoleHeadHP(const char* frame, const char* bar);
    void SetHeadHpProMaxHP();
    void UpdateHeadHpPro();
    bool GetIsShowHeadHpPro();

    void EquipRide(unsigned short ride, unsigned char level, unsigned char grade, unsigned char maxStage,
                   unsigned char stage);
    void ChangeRideForm(unsigned char stage);
    void TakeOffRide();
    void LoadRideAction(unsigned char set);
    // The RideSkill.xls pair of the ride's grade; false without one.
    bool GetRideParam(unsigned short& a, unsigned short& b);
    bool IsRiding() const { return m_wRideID != kNone; }

    // AI (the handlers return the next state).
    void SetAI(unsigned short id, bool load);
    void ResetAI();
    void AIGetUp();
    // The guard of states 0-4; false when the role may not think now.
    bool AICommon();
    // A walk to a random point of the band away from the target.
    void AIFlee();
    // Auto-battle: one step, the nearest enemy, a run to the band's nearer
    // vertical edge, and the dodge check (true when a threat was answered).
    void PAI_Update();
    XRole* PAI_FindEnemy();
    void PAI_Flee();
    bool PAI_FleeForEff();
    uint8_t AILogic_Wait();
    uint8_t AILogic_MoveTo();
    uint8_t AILogic_Attack();
    uint8_t AILogic_Skill();
    uint8_t AILogic_Flee();
    uint8_t AILogic_Follow();
    uint8_t AILogic_AIFollow();

    // Whether the role is its map's controlled one (the joystick's).
    bool IsCtrlRole() const;
    // Whether the role's map is an endless zone (zone kind 11).
    bool IsOnEndlessZone() const;

    // Identity.
    uint16_t m_wRoleID = kNone;
    const XRoleT* m_pRoleT = nullptr;
    float m_fRoleScale = 1.0f;          // row byte 72 x 0.01; effects take it
    uint8_t m_byAct = kNoAct;
    uint8_t m_byActSet = 0;
    XAnimation m_astAct[kActs];
    uint8_t m_byMapKind = 0;            // the map's GetType
    uint8_t m_byDungeonMark = 0;        // the instance map's boss-death flag on entering

    // Combat attributes.
    uint8_t m_byLevel = 1;
    uint32_t m_dwHP = 0;
    uint32_t m_dwMaxHP = 0;
    uint32_t m_dwMP = 0;
    uint32_t m_dwMaxMP = 0;
    uint32_t m_dwAttPhy = 0;
    uint32_t m_dwDefPhy = 0;
    uint32_t m_dwAttSkl = 0;
    uint32_t m_dwDefSkl = 0;
    float m_fCriMul = 0;
    uint16_t m_wCritLvl = 0;
    uint16_t m_wSpdScale = 100;
    uint8_t m_byElemType = 0;
    uint16_t m_awElemVal[kElems] = {};
    uint16_t m_wReMp = 0;
    float m_fNextReMp = 0;
    uint32_t m_dwFightNum = 0;
    tagSkill m_astSkill[kSlots] = {};

    // Life and commands.
    uint8_t m_byLifeState = 0;
    uint8_t m_byMoveMode = 0;
    XRoleCmd m_stLastCmd = {};
    uint8_t m_byHasLastCmd = 0;
    uint8_t m_byPendingSkill = 255;
    uint8_t m_bySkillAfterRun = 255;
    uint8_t m_byHitNextAct = 255;
    uint8_t m_byAlpha = 255;
    uint8_t m_byAirAttack = 0;
    // The knock-back of the last hit, run by the frame update.
    struct tagKnock {
        const uint8_t* m_pRow;  // the Skill.xls row that hit; null: none
        uint8_t m_bySide;       // the side the map reported
        uint8_t m_byAir;        // the role was airborne when the knock started
        uint16_t m_wFrame;      // frames of the knock run so far
        uint8_t m_byFacing;     // the effect's facing (its m_byFlip)
    };
    tagKnock m_stKnock = {};
    uint8_t m_byTint = 0;
    uint8_t m_byShake = 0;
    uint8_t m_byBlink = 0;
    uint8_t m_byStroke = 0;             // outline state
    uint8_t m_bySkipSearch = 0;         // 255: the map's target search passes it over
    uint64_t m_qwActRefs = 0;           // acts whose animation this role references
    XDrawAnimation* m_apMarkRef[4] = {};  // marker animations referenced on this map
    uint8_t m_byUIFrame = 0;            // the window demo's frames in the idle act

    // Effects.
    XSinglyLink<XEffect> m_lstEffect;
    XEffect* m_pRoleEffect = nullptr;
    uint16_t m_wRoleEffectID = kNone;
    XEffect* m_pEquipEffect = nullptr;
    uint16_t m_wEquipEffectID = kNone;
    uint16_t m_wMarkerID = kNone;
    uint16_t m_wFootMarkerID = kNone;

    // Display.
    uint16_t m_szName[kNameUnits] = {};
    XHeadEffect* m_pHeadEffect = nullptr;
    int16_t m_wPlateHeight = 0;
    XProssBar* m_pHeadHpBar = nullptr;
    uint8_t m_byEnableSee = 255;
    static constexpr uint8_t kAfterImages = 8;
    // After-image kinds: plain, hurt tint, half hurt tint.
    enum : uint8_t { AFTERIMG_PLAIN, AFTERIMG_HURT, AFTERIMG_HALF };
    struct tagAfterImage {
        float m_fX, m_fY, m_fH;
        uint8_t m_byAct = kNoAct;  // none: a free entry
        uint16_t m_wFrame;
        uint8_t m_byAlpha;
        uint8_t m_byStep;  // alpha lost per frame
        uint8_t m_byFlip;
        uint8_t m_byKind;
    };
    tagAfterImage m_astAfterImg[kAfterImages] = {};
    uint8_t m_byAfterImgHead = 0;
    uint8_t m_byAfterImgCount = 0;
    uint8_t m_byFlags = 0;
    eng::Color3B m_stTintColor{255, 255, 255};  // while the tint counter runs

    // AI.
    uint16_t m_wAIID = kNone;
    uint8_t m_byFleeCnt = 0;
    float m_fPetFramePer = 1.0f;
    XRole* m_apElf[2] = {};             // pet slots 1 and 2
    XRole* m_pAITarget = nullptr;
    uint8_t m_byPAIStep = 0;            // auto-battle: 0 off
    uint8_t m_byPAIFlee = 0;
    uint8_t m_byBornAct = kNoAct;
    uint8_t m_byDeadAct = kNoAct;
    uint8_t m_byDieOnTouch = 0;
    uint16_t m_wItemID = kNone;
    uint8_t m_byPartnerOnly = 0;        // dungeon: made only as another role's partner
    XRole* m_pDropRole = nullptr;       // dungeon: the pick-up this monster carries
    uint8_t m_byReviveCount = 0;
    XRole* m_pReplaceRole = nullptr;    // takes this one's place at death
    uint8_t m_byReplacePlace = 255;
    float m_afSavedPos[3] = {};
    XRole* m_pDeathShowRole = nullptr;  // shown where this one dies

    // Rides (edition 100).
    uint16_t m_wRideID = kNone;
    uint8_t m_byRideLevel = 0;
    uint8_t m_byRideGrade = 0;
    uint8_t m_byRideShowStage = 0;
    uint8_t m_byRideMaxStage = 0;
    uint16_t m_wRideSkillID = kNone;
    uint8_t m_byRideSkillFrames = 0;
    uint16_t m_wSP = 0;
    uint16_t m_wMaxSP = 0;

    static tagRoleInfo m_oastRoleInfo[kRoleIDs];
    static uint8_t m_obySkillUse[kSlots];  // skill slot of each gesture direction, 0xFF none
    static uint8_t m_obyIZStart;
    static uint8_t m_obyIZEnd;
    static uint8_t m_obyAIEnabled;
    static uint8_t m_byDeadAlphaOffSet;
    static uint8_t m_byIsRevive;
    static eng::Color3B m_stNoColor;
    static eng::Sprite* m_pShadowSprite;
    static uint32_t m_dwInitStamp;  // XCallStamp of the last Initialize

    // Rows the combat and frame rules read: Config.xls rows (12 bytes) and
    // the Skill.xls row of death knock-backs, null when missing. Read per
    // use (an indexed load), so a table reload never leaves one stale.
    static constexpr int kConfigRowSize = 12;
    static constexpr uint16_t kDeathKnockRow = 9999;
    static const uint8_t* ConfigRow(uint32_t id);
    static const uint8_t* DeathKnockRow();

private:
    // Hits taken. The damage of one hit and whether it was critical.
    struct tagHurt {
        float m_fDamage;
        bool m_bCrit;
    };
    // The Skill.xls row of a skill effect, null above 4095 or without one.
    static const uint8_t* SkillRowOf(const XEffect* effect);
    // Ends a move to a target point where the role is.
    void StopTargetMove();
    // The first hit on a monster wakes the dungeon's AI.
    void WakeDungeonAI();
    // A trap's or pick-up's touch; true when it was one and is handled.
    bool TouchTrap(XRole& trap);
    bool TouchPickUp(XRole& item);
    // Adds an ItemLogic.xls row's amount to HP (MP with `mp`), capped at the maximum.
    void ApplyItem(const uint8_t* row, bool mp);
    // Hit set-up and reaction (acts, tint, shake, knock-back data); whether
    // the role was armoured.
    bool HurtReaction(const XEffect& effect, const uint8_t* row, bool side);
    bool IsArmoured() const;
    void PlayHurtAct(const uint8_t* row, bool side);
    void SetKnock(const uint8_t* row, bool side, bool air);
    // The damage by the effect's slot kind, then the edition's critical rule,
    // the element step and the minimum.
    tagHurt HurtDamage(const XEffect& effect, XRole& owner);
    float BaseDamage(const XEffect& effect, XRole& owner);
    float RideDamage(XRole& owner);
    float SkillDamage(uint8_t slot, XRole& owner);
    // d x [0.9, 1.1) of what the attack has over the defence; 0 without.
    static float Spread(uint32_t attack, uint32_t defence);
    bool CritNormal(XRole& owner, float& damage);
    bool Crit100(XRole& owner, float& damage);
    static float Spread100(float damage);
    float ElementDamage(XRole& owner, float damage) const;
    // The floating number of a hit, on the role's map.
    void ShowHurtNumber(XRole& owner, const tagHurt& hurt);
    void AddNumber(XMapObj* number);
    // The HP loss and death of a hit; whether the role died.
    bool TakeDamage(XRole& owner, const tagHurt& hurt, bool side);
    void PlayHurtSound();
    // The lethal hit; `loses`: the role's HP goes (not spared by a tally).
    void DieOfHurt(XRole& owner, bool side, bool loses);
    // Damaged looks and head bar, or the HP event.
    void AfterHPLoss();
    void ShowDamagedLooks();
    // The edition-100 SP of Config.xls row 33 at `at`, for the controlled
    // role riding with SP not above MaxSP.
    void GainSP(size_t at);
    // Stopping, hit-stop, hit effect and the knock-up start of a hit.
    void HurtStop(const uint8_t* row, bool stopped);
    // The owner's "hitnext" act after its hit.
    void ChainHit(XRole& owner) const;
    // The attacker's hit sounds; false when nothing more follows.
    static bool HitSound(const uint8_t* row, const XRole* target);
    void DeriveEffect(XEffect& effect, const uint8_t* row, XRole* target);

    // Whether the current act's animation has neither ended nor been stopped.
    bool ActPlaying() const;
    uint8_t IdleAct() const;
    // Move's first steps; false when the role does not move.
    bool TakeMoveMode(bool run);
    float MoveSpeed(bool run) const;
    void ShowMove(bool run, uint8_t state);
    void PlayMoveAct(bool run);
    bool SkillBreaks(uint8_t n) const;
    void StartAttack();
    void StartSkill(uint8_t n, bool breaks);
    // The slot skill `n` uses, 255 when it may not start now.
    uint8_t SkillSlot(uint8_t n, bool breaks) const;
    void ChargeSkill(uint8_t n, uint8_t slot);
    void StopAtLastFrame(uint8_t act);
    void ResetActs();
    void ResetAttributes();
    void ResetLinks();
    // Takes (true) or drops the references of the act animations of `set`.
    void RefSet(uint8_t set, bool take);
    bool ActInSet(uint8_t set, uint8_t act) const;
    // The act the zone-11 set and the damaged looks make of `act`.
    uint8_t RemapAct(uint8_t act) const;
    void StartAct(uint8_t act, bool force);
    void TakeEffectRefs(bool take);
    void ShowNamePlate(const uint16_t* name, const eng::Color3B* color);
    void LoadCityRideAction();
    void LoadIZRideAction();
    // The RideFrom.xls row of the ride for this role id, null (logged) without.
    const uint8_t* RideFromRow();
    void DropRideActs();
    void SetActAni(uint8_t act, uint16_t id);
    void ClearLinksTo();
    // Drawing: whether the role shows at all (hidden roles but pets do not).
    bool Drawable() const;
    // The camera's screen point of a world point, in place.
    static void ScreenPoint(float& x, float& y);
    // The bound effects behind the role (bind 2, 3, 255) or in front of it.
    void DrawBoundEffects(bool behind);
    void DrawAct(float x, float y);
    // The outline program when the outline applies, else null.
    XGLProgram* StrokeProgram();
    bool HasOutline();
    uint8_t ActAlpha() const;
    void DrawPlate(float x, float y);
    // Gives a marker back and clears its id.
    void DelMarker(XEffect*& marker, uint16_t& id);
    // Frame update: the steps of OnFrame in their order.
    uint16_t ActHold() const;
    // Whether the current act has no animation or it has ended (or stopped).
    bool ActDone() const;
    bool IsDead() const { return m_dwMaxHP && !m_dwHP; }
    // A linked role while it is handed out (or not pooled at all), else null.
    static XRole* Linked(XRole* role);
    void StopMotion();
    void RunHitChain();
    void RegenerateMP();
    void FadeOut();
    void StepShake();
    void FrameUnheld();
    // States 0-5; whether a skill act started.
    bool FrameAlive();
    void EndSkillAct();
    void Resend();
    // States 6 and above, by the current act.
    void FrameDown();
    void FallDown();
    bool HasDeathAct() const;
    void PlayDeathAct();
    void LieEnded();
    void BeginDeadFade();
    void FadeDead();
    void ReviveFromCount();
    void FadeInRevive();
    void Revived();
    void FillHPMP();
    void GotUp();
    void OtherActEnded();
    bool HasReplacement() const;
    // The replacement in this role's place (placement flag 0), else at the
    // replacement's own saved position (`own`) or this role's.
    void PutReplacement(bool own);
    void ShowDeathRole();
    void Fly();
    void Face(bool started);
    void RunBoundEffects();
    void RunActFrame(bool holding, bool skipped);
    void Sparkle();
    void ApplyFrame(const XFrameInfo& frame);
    uint8_t FrameEffectSlot();
    void RunKnock(bool skipped);
    void Slide(float dir, int distance);
    void KnockUp(float dir, int distance, int up, bool skipped);
    void RegisterBody(const XFrameInfo& frame);
    void StepMarkers();

    // AI helpers.
    void DropGoneTarget();
    // Whether the role has a walk or run speed.
    bool CanMove() const;
    // Turns toward x (TypeB 15 and 17 always face right).
    void FacePoint(float x);
    bool TargetInRange() const;
    // The walk command to (x, y), sent as the controls send theirs.
    void SendWalk(double x, double y);
    void SendSkill(uint8_t n);
    // The pet's goal beside its owner.
    void FollowGoal(float& x, float& y) const;
    // Whether the edition-100 pet casts this think (and so does nothing else).
    bool PetCasts();
    // Auto-battle steps: the ones before the fight, the walk up, the hits.
    bool PAI_Ready() const;
    bool PAI_Prepare();
    bool PAI_Approach();
    void PAI_Strike();
    void PAI_Attack();
    void PAI_Skill();
    bool ActMayBeLeft() const;
    void StopWalk(bool force);
};
