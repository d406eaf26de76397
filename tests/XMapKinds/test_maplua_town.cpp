// The map's NPC functions from Lua on a town with NPC tables: extra NPCs by
// mask, their indexes, visibility and removal, the runs to an NPC by role and
// by id, each number cut to its parameter's width.
#include <string>

#include "XMap/XMapLua.h"
#include "XMapTouch/TownStage.h"
#include "support/LuaEval.h"

namespace xtest {
namespace {

class MapLuaTown : public TownStage {
protected:
    MapLuaTown() {
        tolua_XMap_open(L);
        tolua_pushusertype(L, static_cast<XMap*>(&m_oMap), "XMap");
        lua_setglobal(L, "town");
        Give("player", m_pPlayer);
        EXPECT_TRUE(m_oMap.LoadMapInfo(Guards("Table/town.xls", 2).c_str()));
        Guards("Table/extra.xls", 3);
    }
    std::string Eval(const std::string& expression) { return EvalText(L, expression); }
};

TEST_F(MapLuaTown, ExtraNpcsByMaskAndTheirIndexes) {
    EXPECT_EQ(Eval("town:LoadAddMapInfo('Table/extra.xls', 416)"), "true") << "416 is 0xA0 as a byte";
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"town:GetNpcNum()", "5"},
        {"town:GetNpc(3)", "nil"},  // mask bit 0x40 clear
        {"town:GetNpcID(256)", "7"},  // the guards' role id
        {"town:GetNpcID(3)", "65535"},
        {"town:GetAddIndexByRole(town:GetNpc(4))", "2"},
        {"town:GetAddIndexByRole(town:GetNpc(0))", "255"},  // a town NPC
        {"town:GetAddIndexByRole(player)", "255"},
        {"town:GetRoleByTypeB(5) == town:GetNpc(2)", "true"},
        {"town:GetRoleByTypeB(260) == town:GetNpc(0)", "true"},
        {"town:GetNpc(258) == town:GetNpc(2)", "true"},
        {"town:GetNpc(2) ~= nil", "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;
}

TEST_F(MapLuaTown, ExtraNpcsAreHiddenRemovedAndReleased) {
    RunLua("town:LoadAddMapInfo('Table/extra.xls', 255)");
    XRole* second = m_oMap.GetNpc(3);
    ASSERT_NE(second, nullptr);
    RunLua("town:EnableSeeAddNpc(256)");
    for (unsigned char i = 2; i < 5; ++i) EXPECT_EQ(m_oMap.GetNpc(i)->GetEnableSee(), 0) << int(i);
    EXPECT_NE(m_oMap.GetNpc(0)->GetEnableSee(), 0) << "town NPCs keep theirs";
    RunLua("town:RemoveAddNPCByIndex(0xA0)");  // only the second goes
    EXPECT_NE(m_oMap.GetNpc(2), nullptr);
    EXPECT_EQ(m_oMap.GetNpc(3), nullptr);
    EXPECT_NE(m_oMap.GetNpc(4), nullptr);
    RunLua("town:ReleaseAddMapInfo()");
    EXPECT_EQ(Eval("town:GetNpcNum()"), "2");
    EXPECT_EQ(Eval("town:GetNpc(2)"), "nil");
}

TEST_F(MapLuaTown, TheControlledRoleRunsToAnNpcByRoleAndById) {
    RunLua("town:MoveToNpc(town:GetNpc(1))");
    EXPECT_EQ(m_oMap.m_pTouchRole, m_oMap.GetNpc(1));
    EXPECT_EQ(m_oMap.m_byMoveState, 3);
    EXPECT_EQ(Events(), "");
    RunLua("town:MoveToNpcId(" + std::to_string(kGuardRole + 65536) + ")");  // cut to 16 bits
    EXPECT_EQ(m_oMap.m_pTouchRole, m_oMap.GetNpc(0)) << "the first NPC of that role id";
    EXPECT_EQ(Events(), "34:0") << "the run under way is stopped first";
    RunLua("town:MoveToNpc(nil) town:SetControl(nil) town:MoveToNpcId(7)");
    EXPECT_EQ(m_oMap.m_pTouchRole, m_oMap.GetNpc(0)) << "nothing without an NPC or a controlled role";
}

}  // namespace
}  // namespace xtest
