#pragma once
// The stage of the map frame tests: a map that counts its stage changes and
// plays any kind and zone, journal roles from the map tests, plain objects for
// the sort, a Lua state whose handlers write the events they hear into `got`,
// and every global the frame reads put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "Role/XRoleLua.h"
#include "XBase/XScreenGlobals.h"
#include "XCamera/XCamera.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/MapStage.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScrSprite.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/LuaEval.h"

#include <tolua++.h>

namespace xtest {

// A map of any kind and zone kind that counts its stage changes.
class StageMap : public XMap {
public:
    int GetType() override { return m_nType; }
    int GetIZType() override { return m_nIZType; }
    void OnStageChange() override { ++m_nStageChanges; }

    int m_nType = TYPE_TOWN;
    int m_nIZType = -1;
    int m_nStageChanges = 0;
};

// A role that notes the waits it is told.
class WaitingRole : public JournalRole {
public:
    using JournalRole::JournalRole;
    void Wait(bool force) override {
        Note(force ? "wait forced" : "wait");
        JournalRole::Wait(force);
    }
};

// The least map object: a name and a depth, for the sort.
class Dot : public XMapObj {
public:
    Dot(int name, float y, uint8_t drawClass) : m_nName(name) {
        m_fY = y;
        m_byDrawClass = drawClass;
    }
    int OnFrame() override { return 0; }
    bool NeedRemove() override { return false; }
    void Release() override {}
    void Cleanup() override {}
    void OnDraw() override {}

    int m_nName;
};

class FrameStage : public ::testing::Test {
protected:
    FrameStage() : L(eng::LuaEngine::getInstance()->getLuaState()) {
        tolua_open(L);
        tolua_XRole_open(L);
        tolua_XEvent_open(L);
        RunChunk(L, "got = '' names = {}");
        ResetCamera();
    }
    ~FrameStage() override {
        XEventManger::Clear();
        eng::LuaEngine::purgeInstance();
        g_wChannelNum = m_wChannel;
        g_byLoadPerc = m_byLoadPerc;
        XRole::m_obyIZStart = m_byIZStart;
        XResLoader::_dwTotal = m_dwTotal;
        XResLoader::_dwLoaded = m_dwLoaded;
        XMapObj::m_bySlow = 0;
        XMapObj::m_byLight = 0;
        XMap::m_byIZMapState = 0;
        XScrSprite::m_byShaderType = m_byShaderType;
        XScrSprite::m_bySimpleMode = m_bySimpleMode;
        XJoystick::m_opCtrlRole = nullptr;
        ResetCamera();
    }

    static void ResetCamera() {
        XCamera& camera = *XCamera::Instance();
        camera.SetViewSize(1000, 600);
        camera.SetSceneWidth(0, 0, 10000, 600);
        camera.m_fX = camera.m_fY = camera.m_fShakeX = camera.m_fShakeY = 0;
    }

    // A journal role on the map, at (x, y), alive and bound to its stage.
    JournalRole& AddRole(const char* name, float x = 500, float y = 200, uint8_t typeB = 3) {
        m_aRoles.push_back(std::make_unique<JournalRole>(m_aJournal, name, 0));
        JournalRole& role = *m_aRoles.back();
        role.m_fX = x;
        role.m_fY = y;
        role.m_byTypeB = typeB;
        role.m_dwHP = role.m_dwMaxHP = 100;
        role.m_byStageMark = 1;
        m_oMap.AddRole(&role);
        return role;
    }

    // Lua handlers that append "<id>:<what they got> " to `got`; a role
    // given as `name` is told apart by that name.
    void Hear(int id) {
        RunChunk(L, "RegEvent(" + std::to_string(id) +
                        ", function(p) got = got .. '" + std::to_string(id) +
                        ":' .. (names[p] or tostring(p)) .. ' ' end)");
    }
    void Name(XRole* role, const std::string& name) {
        lua_getglobal(L, "names");
        tolua_pushusertype(L, role, "XRole");
        lua_pushstring(L, name.c_str());
        lua_settable(L, -3);
        lua_pop(L, 1);
    }
    std::string Heard() { return EvalText(L, "got"); }

    lua_State* L;
    LogCapture m_log;
    Journal m_aJournal;
    StageMap m_oMap;
    std::vector<std::unique_ptr<JournalRole>> m_aRoles;

private:
    uint16_t m_wChannel = g_wChannelNum;
    uint8_t m_byLoadPerc = g_byLoadPerc;
    uint8_t m_byIZStart = XRole::m_obyIZStart;
    uint32_t m_dwTotal = XResLoader::_dwTotal;
    uint32_t m_dwLoaded = XResLoader::_dwLoaded;
    uint8_t m_byShaderType = XScrSprite::m_byShaderType;
    uint8_t m_bySimpleMode = XScrSprite::m_bySimpleMode;
};

}  // namespace xtest
