#pragma once
// The stage of the stick and pad tests: the launched application on a 1280 x
// 720 surface (design 1066 x 600, 1.2 frame pixels a design pixel), fingers
// reported through the touch entry functions, and a layer that offers them to
// the stick and then the pad and replays the pending gesture key on its tick,
// as the dungeon states do. The controlled role records the commands it is
// sent; its skill slots 0-3 are learned (costs 10-40 MP), one per gesture
// direction (up 0, down 1, right 2, left 3), and it stands idle on an
// instance dungeon. The controls get the game layer's set-up values.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "App/AppLaunch.h"
#include "XAppEntry.h"
#include "XBase/XScreenGlobals.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "XEvent/XEventID.h"
#include "XRender/XDirector.h"
#include "XRoleCmd/CmdStage.h"
#include "engine/base/TouchDelegate.h"
#include "engine/base/TouchDispatcher.h"

namespace xtest {

class RecordingRole : public XRole {
public:
    void SendCmd(const XRoleCmd& cmd) override { m_aCmds.push_back(cmd); }
    std::vector<XRoleCmd> m_aCmds;
};

// What a dungeon state does with touches and its tick, for the two controls.
class DungeonTouches : public eng::TouchDelegate {
public:
    DungeonTouches() { Dispatcher()->addTargetedDelegate(this, INT_MIN, true); }
    ~DungeonTouches() override { Dispatcher()->removeDelegate(this); }
    DungeonTouches(const DungeonTouches&) = delete;
    DungeonTouches& operator=(const DungeonTouches&) = delete;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override {
        const bool bStick = Stick()->ccTouchBegan(touch, event);
        const bool bPad = Pad()->ccTouchBegan(touch, event);
        return bStick || bPad;
    }
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override {
        Stick()->ccTouchMoved(touch, event);
        Pad()->ccTouchMoved(touch, event);
    }
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override {
        Stick()->ccTouchEnded(touch, event);
        Pad()->ccTouchEnded(touch, event);
    }
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override {
        Stick()->ccTouchCancelled(touch, event);
        Pad()->ccTouchCancelled(touch, event);
    }

    // The state's tick: the pending key is replayed.
    void Tick() {
        if (XJoystick::m_byKeyCache != 255) Pad()->UpdateRole(false, 255);
    }

    static XJSControl* Stick() { return XSingleton<XJSControl>::InstancePtr(); }
    static XJSGesture* Pad() { return XSingleton<XJSGesture>::InstancePtr(); }

private:
    static eng::TouchDispatcher* Dispatcher() { return XDirector::sharedDirector()->getTouchDispatcher(); }
};

class StickStage : public CmdStage {
protected:
    static constexpr float kScale = 1.2f;  // frame pixels a design pixel
    // The stick's and the pad's centres at a screen 1066 wide.
    static constexpr float kStickX = 160, kStickY = 124, kPadX = 900, kPadY = 133;

    static void SetUpTestSuite() { LaunchApp(1280, 720, 0); }

    StickStage() {
        Reset(*DungeonTouches::Stick());
        Reset(*DungeonTouches::Pad());
        SetUpControls();
        XJoystick::m_byKeyCache = 255;
        m_oRole.SetRoleID(1);
        m_oRole.m_dwHP = m_oRole.m_dwMaxHP = 100;
        m_oRole.m_dwMP = m_oRole.m_dwMaxMP = 1000;
        m_oRole.m_byMapKind = XMap::TYPE_IZ;
        m_oRole.m_byAct = 0;
        for (uint8_t slot = 0; slot < 4; ++slot) {
            m_oRole.m_astSkill[slot].m_byLevel = 1;
            XRole::m_obySkillUse[slot] = slot;
        }
        XJoystick::m_opCtrlRole = &m_oRole;
        for (int id : {SKILL_UP, SKILL_DOWN, SKILL_LEFT, SKILL_RIGHT, MP_NOTENOUGH, SKILL_NORMAL}) Listen(id);
    }
    ~StickStage() override {
        for (int id = 0; id < 4; ++id) XAppEntry::TouchCancelled(id, 0, 0);
        XJoystick::m_opCtrlRole = nullptr;
        XJoystick::m_byKeyCache = 255;
        m_oRole.Release();
    }

    void SetUp() override { ASSERT_EQ(SCR_W, 1066); }

    // The values the game layer gives the controls.
    static void SetUpControls() {
        XJSControl* pStick = DungeonTouches::Stick();
        pStick->m_byStrictArea = 0;
        pStick->SetCtrlRect(eng::Rect(30, 10, 300, float(SCR_H / 2 - 10)), eng::Vec2(kStickX, kStickY), 105);
        pStick->m_fRestRadius = 105;
        pStick->m_fThreshold = 96;
        pStick->m_fOuterRadius = 128;
        XJSGesture* pPad = DungeonTouches::Pad();
        pPad->SetCtrlRect(eng::Rect(float(SCR_W / 2), 0, float(SCR_W / 2), SCR_H), eng::Vec2(kPadX, kPadY), 124);
        pPad->m_fSwipe = 64;
    }

    // The start values of a control's touch state.
    static void Reset(XJoystick& control) {
        control.m_stBegin = control.m_stCurrent = eng::Vec2();
        control.m_fDirX = control.m_fDirY = control.m_fDistance = control.m_fAngle = 0;
        control.m_fKnobX = control.m_fKnobY = 0;
        control.m_byTouching = control.m_byFingerDown = 0;
        control.m_byShow = control.m_byEnable = 1;
    }

    // Finger `id` at the design point (x, y), y from the bottom, reported in
    // frame pixels as the platform does.
    static void Down(int id, float x, float y) { XAppEntry::TouchBegan(id, x * kScale, (SCR_H - y) * kScale); }
    static void Move(int id, float x, float y) { XAppEntry::TouchMoved(id, x * kScale, (SCR_H - y) * kScale); }
    static void Up(int id, float x, float y) { XAppEntry::TouchEnded(id, x * kScale, (SCR_H - y) * kScale); }
    static void Cancel(int id, float x, float y) {
        XAppEntry::TouchCancelled(id, x * kScale, (SCR_H - y) * kScale);
    }

    // The commands sent since the last call, "type:flag:a:b" each.
    std::string Cmds() {
        std::string text;
        for (const XRoleCmd& cmd : m_oRole.m_aCmds)
            text += (text.empty() ? "" : " ") + std::to_string(cmd.type) + ":" + std::to_string(cmd.flag) + ":" +
                    std::to_string(cmd.a) + ":" + std::to_string(cmd.b);
        m_oRole.m_aCmds.clear();
        return text;
    }
    // The events raised since the last call, "id:param" each.
    std::string TakeEvents() {
        const std::string text = Events();
        RunLua("events = {}");
        return text;
    }

    XJSControl& m_rStick = *DungeonTouches::Stick();
    XJSGesture& m_rPad = *DungeonTouches::Pad();
    RecordingRole m_oRole;
    DungeonTouches m_oLayer;
};

}  // namespace xtest
