#pragma once
// The stage of the role tests: XRole.xls, SvrLang.xls, AI.xls and the ride
// tables from table sources made by the table writer, act animations made by
// hand in the animation table, a map whose kind and zone kind the test sets,
// and a Lua state with the role class and a recorder of events. The act
// table, the edition, the controlled role and the statics are put back after
// each test, and every role and window taken goes back to its pool.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <tinyxml2.h>
#include <tolua++.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Role/XRole.h"
#include "Role/XRoleLua.h"
#include "XControl/XJoystick.h"
#include "XEvent/XEventManger.h"
#include "XHelper/XTable/XEdition.h"
#include "XHelper/XTable/XTableFile.h"
#include "XMap/XMap.h"
#include "engine/script/LuaEngine.h"
#include "support/LogCapture.h"
#include "support/RecordingAnimation.h"
#include "xtable/XTableWriter.h"

namespace xtest {

// A map of the kind and zone kind the test gives it, writing down deaths.
class KindMap : public XMap {
public:
    int GetType() override { return m_nType; }
    int GetIZType() override { return m_nZone; }
    void OnRoleDead(XRole* role) override { m_aDead.push_back(role); }

    int m_nType = TYPE_TOWN;
    int m_nZone = -1;
    std::vector<XRole*> m_aDead;  // roles whose death the map was told of
};

// Fields of an XRole.xls row by their byte offset.
using RoleFields = std::map<int, long>;

class RoleStage : public ::testing::Test {
protected:
    // The column types of XRole.xls in row order, so that the byte offsets of
    // the record are those the role reads.
    static std::vector<std::string> RoleColumns() {
        std::vector<std::string> types = {"WORD", "BYTE", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD", "WORD",
                                          "SHORT", "BYTE", "WORD", "WORD", "DWORD", "DWORD", "DWORD", "DWORD",
                                          "DWORD", "BYTE"};
        for (int i = 0; i < 12; ++i) types.push_back("WORD");  // 45-68
        for (const char* type : {"WORD", "BYTE", "BYTE", "WORD", "WORD", "WORD"}) types.push_back(type);
        return types;
    }
    static int Width(const std::string& type) { return type == "BYTE" ? 1 : type == "DWORD" ? 4 : 2; }
    static std::string Range(const std::string& type) {
        if (type == "SHORT") return "[-32768,32767]";
        return type == "BYTE" ? "[0,255]" : type == "WORD" ? "[0,65535]" : "[0,4294967295]";
    }

    // A table source of the given types and rows of cells.
    static std::string Source(const std::vector<std::string>& types, const std::map<long, std::vector<long>>& rows) {
        std::string dtd = "DTD", nam = "NAM", ran = "RAN";
        for (size_t i = 0; i < types.size(); ++i) {
            dtd += "\t" + types[i];
            nam += "\tc" + std::to_string(i);
            ran += "\t" + Range(types[i]);
        }
        std::string text = dtd + "\n" + nam + "\n" + ran + "\n";
        for (const auto& [id, cells] : rows) {
            text += std::to_string(id);
            for (long cell : cells) text += "\t" + std::to_string(cell);
            text += "\n";
        }
        return text;
    }
    static void Load(XTable& table, const std::string& source) {
        std::string bytes, error;
        ASSERT_TRUE(xtable::writeTable(source, {}, bytes, error)) << error;
        ASSERT_EQ(1, table.LoadTableFromMemory(bytes.data(), bytes.size()));
    }

    // XRole.xls rows: each id with its fields by offset (scale 100 and its own
    // animation set unless set).
    static void RoleTable(const std::map<long, RoleFields>& rows) {
        const std::vector<std::string> types = RoleColumns();
        std::map<long, std::vector<long>> cells;
        for (const auto& [id, fields] : rows) {
            std::vector<long>& row = cells[id];
            int at = 0;
            for (const std::string& type : types) {
                const auto field = fields.find(at);
                row.push_back(field != fields.end() ? field->second : at == 72 ? 100 : at == 22 ? 0xFFFF : 0);
                at += Width(type);
            }
        }
        Load(XTableFile::stTblRole, Source(types, cells));
    }

    RoleStage() : m_wOldChannel(g_wChannelNum) {
        L = luaL_newstate();
        luaL_openlibs(L);
        tolua_open(L);
        tolua_XRole_open(L);
        RunLua("events = {}");
    }
    ~RoleStage() override {
        for (XRole* role : m_aTaken) role->Cleanup();
        for (XRole& role : m_aoRoles) role.Release();
        XEventManger::Clear();
        lua_close(L);
        tinyxml2::XMLDocument empty;
        empty.Parse("<Roles/>");
        LogCapture quiet;
        XRole::ReadRoleXml(empty, "");
        for (XTable* table : {&XTableFile::stTblRole, &XTableFile::stSvrLang, &XTableFile::stTblAI,
                              &XTableFile::stRide, &XTableFile::stRideForm, &XTableFile::stRideSkill})
            table->Clear();
        XJoystick::m_opCtrlRole = nullptr;
        std::memset(XRole::m_obySkillUse, 0xFF, sizeof XRole::m_obySkillUse);
        XRole::m_obyAIEnabled = 255;
        XRole::m_byDeadAlphaOffSet = 4;
        g_wChannelNum = m_wOldChannel;
    }

    // Role.xml read from text.
    static void RoleXml(const std::string& text) {
        tinyxml2::XMLDocument doc;
        doc.Parse(text.c_str());
        XRole::ReadRoleXml(doc, "Table/Role.xml");
    }

    // A pooled role, cleaned up after the test unless the test did.
    XRole* Take() {
        XRole* role = XRole::TakeFromPool();
        if (role) m_aTaken.push_back(role);
        return role;
    }

    void RunLua(const std::string& chunk) {
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // The Lua error a chunk raises, "" when it runs.
    std::string LuaError(const std::string& chunk) {
        std::string error;
        if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }
    void Give(const char* global, XRole* role) {
        tolua_pushusertype(L, role, "XRole");
        lua_setglobal(L, global);
    }
    // Records every raise of event `id` in the Lua table `events` as "id:param".
    void Listen(int id) {
        luaL_dostring(L, ("return function(p) events[#events + 1] = '" + std::to_string(id) +
                          ":' .. tostring(p) end")
                             .c_str());
        XEventManger::RegEvent(id, L, eng::LuaEngine::retainFunction(L, -1), 0, 0);
        lua_settop(L, 0);
    }
    std::string Events() {
        luaL_dostring(L, "return table.concat(events, ' ')");
        std::string text = lua_tostring(L, -1);
        lua_settop(L, 0);
        return text;
    }
    // The events heard since the last call.
    std::string Heard() {
        const std::string all = Events();
        const std::string fresh = all.substr(std::min(m_nHeard, all.size()));
        m_nHeard = all.size();
        return fresh.size() && fresh[0] == ' ' ? fresh.substr(1) : fresh;
    }

    LogCapture m_log;
    AnimationTableScope m_oAnis;
    KindMap m_oMap;
    XRole m_aoRoles[2];
    lua_State* L = nullptr;

private:
    uint16_t m_wOldChannel;
    std::vector<XRole*> m_aTaken;
    size_t m_nHeard = 0;
};

}  // namespace xtest
