#pragma once
// A role shown inside the UI (a character on a selection screen, an NPC in a
// dialogue) with its own animations. The view makes the role from a role or
// NPC id, or a script lends it one, which the view never cleans up. It can walk
// itself (its own window position) to another point of its parent over a
// number of frames, raising XUIROLE_MOVEEND on arrival. A role that goes back
// to its pool is dropped by every view that shows it.
#include <cstdint>

#include "XUI/Control/XPooledWindow.h"

class XRole;
class XUIRole;

template <>
struct XMemPoolBlock<XUIRole> {
    static constexpr uint16_t value = 4;
};

class XUIRole : public XPooledWindow<XUIRole> {
public:
    static constexpr const char* kControlName = "XUIRole";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToUIRole";
    static constexpr uint8_t ON = 255;
    static constexpr uint8_t ACT_RUN = 2;
    static constexpr uint8_t ACT_STAND = 20;
    static constexpr uint8_t ACT_NPC = 0;

    struct tagPoint {
        float m_fX, m_fY;
    };

    bool OnCreate() override;
    // Only while shown.
    void OnFrame() override;
    void OnDraw(float x, float y, float scale, uint8_t alpha) override;

    // A role of id (0xFFFF: none) made by the view, standing; the NPC form
    // with the NPC's acts.
    void SetRoleById(unsigned short id);
    void SetNPCById(unsigned short id);
    // Lends role (null: none) to the view; an owned role it held is cleaned up.
    void SetRole(XRole* role);
    // Cleans up an owned role; a lent one stays shown.
    void DelRole();
    // A scale that is not a number is ignored.
    void SetScale(float scale);
    void SetIsSkill(bool skill);
    // On an endless zone the role always faces right.
    void SetFlipX(bool flip);
    // Walks to (x, y) of the parent in `frames` ticks after `delay` ticks;
    // nothing without a role, for frames of 0 or less, or a target that is
    // not a finite number.
    void SetMoveInfo(int frames, float x, float y, int delay);
    void RestInfo();

    // Drops every view's link to a role that goes back to its pool.
    static void ForgetRole(const XRole* role);
    // The clean-up's part: the role goes (an owned one cleaned up).
    void ReleaseOwned();

    XRole* m_pRole = nullptr;
    float m_fScale = 1.0f;
    int32_t m_nMoveDelay = 0;
    float m_fSpeedX = 0.0f;
    float m_fSpeedY = 0.0f;
    tagPoint m_stStart = {0.0f, 0.0f};
    tagPoint m_stTarget = {0.0f, 0.0f};
    uint8_t m_byMoving = 0;  // ON while a walk is set
    uint8_t m_byIsSkill = 0;
    uint8_t m_byLent = 0;    // ON: a script's role, never cleaned up here

private:
    // The role of id in act set `set`, kind `typeB`, playing `act`.
    void MakeRole(unsigned short id, uint8_t set, uint8_t typeB, uint8_t act);
    void DropRole();
    bool OnEndlessZone() const;
    void FaceTarget(float x);
    // One tick of the walk; the arrival ends it.
    void WalkStep();
};
