#pragma once
// The stage of the duels: the sprite stage's director on a headless view,
// ticked frame by frame on the manual clock, with a layer of the logic tree
// that runs one map frame a tick and draws the map. The pack holds Role.xml,
// the tables, both animation files and Effect.xml, made from the text
// sources of DuelSources.h by the table writer and the pack writer, and the
// game's own loaders read them from it. The map records what it is asked;
// roles come from their pool and are driven by commands; their attributes are
// set and their events heard by a script of the stage's Lua state; every draw
// comes from a scripted random source; the game clock (the director
// singleton's logic time, which cool-downs and regeneration read) moves on
// with the ticks. Everything shared is put back after each test.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <tinyxml2.h>
#include <tolua++.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DuelSources.h"
#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XDrawAnimation.h"
#include "Role/XEffect.h"
#include "Role/XRole.h"
#include "Role/XRoleLua.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventLua.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "XNumEffect/XComboEffect.h"
#include "XRender/XLayer.h"
#include "XSprite/SpriteStage.h"
#include "platform/Random.h"
#include "platform/ScriptedRandom.h"
#include "support/LuaChunks.h"
#include "support/LuaEval.h"
#include "support/NumberGlyphs.h"
#include "support/TablesLoadedScope.h"
#include "xtable/XTableWriter.h"

namespace xtest {

// One collision the map's pass resolved.
struct Collision {
    XMapObj* attacker;  // the attack area's owner
    XMapObj* body;      // the body area's owner
};

// A dungeon map of the kind and zone kind the test gives it that records
// what it is asked: the objects added, the roles removed and dead, the areas
// each frame registered and the collisions of each pass.
class DuelMap : public XMap {
public:
    int GetType() override { return m_nType; }
    int GetIZType() override { return m_nZone; }
    bool AddMapObj(XMapObj* obj) override {
        m_aAdded.push_back(obj);
        return XMap::AddMapObj(obj);
    }
    bool DelRole(XRole* role) override {
        m_aRemoved.push_back(role);
        return XMap::DelRole(role);
    }
    void OnRoleDead(XRole* role) override { m_aDead.push_back(role); }
    // The frame, then what it registered: the lists stay filled until the
    // next frame clears them.
    int OnFrame() override {
        m_aCollisions.clear();
        const int result = XMap::OnFrame();
        for (unsigned char type = 0; type < COLLIDE_TYPES; ++type)
            for (unsigned char camp = 0; camp < CAMPS; ++camp)
                m_aAreas[type][camp].assign(GetAreas(type, camp), GetAreas(type, camp) + GetAreaCount(type, camp));
        return result;
    }
    void OnCollide(XCollisionArea const& attack, XCollisionArea const& body) override {
        m_aCollisions.push_back({attack.m_pOwner, body.m_pOwner});
        XMap::OnCollide(attack, body);
    }

    // The areas of the last frame registered by `owner` (type 0 attack, 1 body).
    std::vector<XCollisionArea> AreasOf(unsigned char type, const XMapObj* owner) const {
        std::vector<XCollisionArea> found;
        for (const auto& list : m_aAreas[type])
            for (const XCollisionArea& area : list)
                if (area.m_pOwner == owner) found.push_back(area);
        return found;
    }
    // Whether the last pass resolved an overlap of `body` with an area of `attacker`.
    bool Collided(const XMapObj* attacker, const XMapObj* body) const {
        for (const Collision& c : m_aCollisions)
            if (c.attacker == attacker && c.body == body) return true;
        return false;
    }

    int m_nType = TYPE_IZ;
    int m_nZone = 0;
    std::vector<XMapObj*> m_aAdded;
    std::vector<XRole*> m_aRemoved;
    std::vector<XRole*> m_aDead;
    std::vector<Collision> m_aCollisions;
    std::vector<XCollisionArea> m_aAreas[COLLIDE_TYPES][CAMPS];
};

// A layer of the scene's logic list: each tick one map frame; each draw the
// map.
class MapLayer : public XLayer {
public:
    explicit MapLayer(XMap& map) : m_rMap(map) {}
    int OnFrame() override {
        ++m_nTicks;
        return m_rMap.OnFrame();
    }
    // Roles draw only when a test shows them.
    void visit() override {
        if (m_bDraw) m_rMap.visit();
    }

    int m_nTicks = 0;
    bool m_bDraw = false;

private:
    XMap& m_rMap;
};

class DuelStage : public SpriteStage {
protected:
    static constexpr uint64_t kTickMicros = 16667;  // a frame of the stage's director

    // A view of `width` x `height` pixels, one design unit a pixel.
    explicit DuelStage(int width = 64, int height = 64)
        : SpriteStage(width, height), m_oScopedRandom(m_oNoDraws), L(m_oLua.state()) {
        PackSources();
        StartPacks();
        LoadTables();
        {
            TablesLoadedScope gate;  // read here, on the test's own thread
            XAniTableReader::Read();
        }
        m_oGate = std::make_unique<TablesLoadedScope>();
        XEffect::Initialize();
        XRole::Initialize();
        m_pMapLayer = new MapLayer(m_oMap);
        m_pMapLayer->init();
        m_pLayer->getParent()->addChild(m_pMapLayer);
        m_pMapLayer->release();
        tolua_open(L);
        tolua_XRole_open(L);
        tolua_XEvent_open(L);
        Lua(R"(heard = {} roles = {}
               function who(p) for name, role in pairs(roles) do if rawequal(role, p) then return name end end
                               return tostring(p) end
               function hear(id) RegEvent(id, function(p) heard[#heard + 1] = id .. ':' .. who(p) end) end)");
        Frame();  // the scene starts running
        m_pMapLayer->m_nTicks = 0;
        XSingleton<XComboEffect>::InstancePtr()->Reset();
    }
    ~DuelStage() override {
        LeaveAll();
        m_pMapLayer->getParent()->removeChild(m_pMapLayer, true);
        XEventManger::Clear();
        m_oGate.reset();
        XDrawAnimation::ClearTable();
        tinyxml2::XMLDocument empty;
        empty.Parse("<none/>");
        XRole::ReadRoleXml(empty, "");
        XEffect::ReadEffectXml(empty, "");
        for (XTable* table : {&XTableFile::stTblRole, &XTableFile::stTblSkill, &XTableFile::stTblSklLvl,
                              &XTableFile::stConfig, &XTableFile::stItemLogic})
            table->Clear();
        XJoystick::m_opCtrlRole = nullptr;
        XJoystick::m_byKeyCache = 255;
        std::memset(XRole::m_obySkillUse, 0xFF, sizeof XRole::m_obySkillUse);
        XRole::m_obyIZStart = 0;
        XRole::m_byIsRevive = 0;
        XMapObj::m_bySlow = 0;
        XMapObj::m_byLight = 0;
        g_wChannelNum = m_wOldChannel;
    }

    // A pooled role of `id` and kind `kind` on the map in `camp` at (x, y),
    // known to the script by `name`, the controlled one when `control` says
    // so (before it enters, as the game scene sets it); cleaned up after the
    // test.
    XRole* Enter(const char* name, uint16_t id, uint8_t kind, uint8_t camp, float x, bool control = false) {
        XRole* role = XRole::TakeFromPool();
        if (!role) return nullptr;
        m_apRoles.push_back(role);
        role->SetRoleID(id);
        role->SetTypeB(kind);
        tolua_pushusertype(L, role, "XRole");
        lua_setglobal(L, name);
        Lua(std::string("roles.") + name + " = " + name + " " + name + ":SetCamp(" + std::to_string(camp) + ") " +
            name + ":SetPosition(" + std::to_string(x) + ", 300, 0)");
        if (control) {
            m_oMap.m_pCtrlRole = role;
            XJoystick::m_opCtrlRole = role;
        }
        m_oMap.AddMapObj(role);
        return role;
    }

    // Every role taken and every object on the map back to its pool.
    void LeaveAll() {
        for (XRole* role : m_apRoles) role->Cleanup();
        m_apRoles.clear();
        while (XMapObj* obj = m_oMap.m_pHead) {  // each leaves the list as it goes
            m_oMap.DelMapObj(obj);
            obj->Cleanup();
        }
    }

    // `n` director frames, one logic tick each. The game clock (the director
    // singleton's logic time, which cool-downs and regeneration read) moves
    // on with them.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            XDirector* game = XSingleton<XDirector>::InstancePtr();
            const eng::TimeVal& last = game->GetLastRun();
            game->run(eng::TimeVal::fromMicros(uint64_t(last.tv_sec) * 1000000u + uint64_t(last.tv_usec) + kTickMicros));
            Frame();
        }
    }
    // Ticks until `done` holds, at most `limit`; how many ran.
    template <class Done>
    int TicksUntil(Done done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            Ticks(1);
            ++n;
        }
        return n;
    }

    void Lua(const std::string& chunk) { RunChunk(L, chunk); }
    std::string LuaText(const std::string& expression) { return EvalText(L, expression); }
    // The events heard so far, "id:param" each, space-separated.
    std::string Heard() { return LuaText("table.concat(heard, ' ')"); }

    static void Send(XRole* role, uint8_t type, uint8_t flag = 0, int16_t a = 0, int16_t b = 0) {
        role->SendCmd(XRoleCmd{type, flag, a, b});
    }

    NumberGlyphsScope m_oGlyphs;  // the hits' numbers are made
    DuelMap m_oMap;

private:
    // Table and XML sources written by the project's own writers into the pack.
    void PackSources() {
        const std::pair<const char*, TableText> tables[] = {
            {"Table/Role.xls", duel::RoleTable()},       {"Table/Skill.xls", duel::SkillTable()},
            {"Table/SkillLvl.xls", duel::SklLvlTable()}, {"Table/Config.xls", duel::ConfigTable()},
            {"Table/ItemLogic.xls", duel::ItemLogicTable()}};
        for (const auto& [name, table] : tables) {
            std::string bytes, error;
            EXPECT_TRUE(xtable::writeTable(SourceOf(table), {}, bytes, error)) << name << ": " << error;
            AddEntry(name, bytes);
        }
        AddEntry("Table/Role.xml", duel::RoleXml());
        AddEntry("Table/Animation.xml", duel::AnimationXml());
        AddEntry("Table/EffectAnimation.xml", duel::EffectAnimationXml());
        AddEntry("Table/Effect.xml", duel::EffectXml());
    }
    static void LoadTables() {
        const std::pair<const char*, XTable*> tables[] = {
            {"Table/Role.xls", &XTableFile::stTblRole},       {"Table/Skill.xls", &XTableFile::stTblSkill},
            {"Table/SkillLvl.xls", &XTableFile::stTblSklLvl}, {"Table/Config.xls", &XTableFile::stConfig},
            {"Table/ItemLogic.xls", &XTableFile::stItemLogic}};
        for (const auto& [name, table] : tables) EXPECT_EQ(table->LoadTable(name, 0), 1) << name;
    }

    uint16_t m_wOldChannel = g_wChannelNum;
    plat::ScriptedRandom m_oNoDraws{0};  // tests that draw script their own
    plat::ScopedRandom m_oScopedRandom;
    LuaChunks m_oLua;
    std::unique_ptr<TablesLoadedScope> m_oGate;
    std::vector<XRole*> m_apRoles;

protected:
    lua_State* L;
    MapLayer* m_pMapLayer = nullptr;
};

}  // namespace xtest
