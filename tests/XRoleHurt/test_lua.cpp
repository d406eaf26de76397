// The scripts' own hits through the role's Lua class.
#include "XRoleHurt/HurtStage.h"

namespace {

// Runs hits from Lua: the fixture publishes the victim and the effect as script globals, and the
// tests call the role's OnHurt on them and check the outcome from C++.
class HurtLua : public xtest::HurtStage {
protected:
    HurtLua() {
        Fight(100, 100, 1000);
        Give("role", &m_rRole);
        tolua_pushusertype(L, &m_oEffect, "XEffect");
        lua_setglobal(L, "effect");
    }
    // What `role:OnHurt(effect)` returned, as Lua prints it.
    std::string LuaHurt() {
        // Draw 0 picks the hurt act, 9999 misses the critical, and with attack equal to defence 4
        // gives the minimum 1 + 4 % 10 = 5, so 1000 HP becomes 995.
        plat::ScriptedRandom random({0, 9999, 4});
        plat::ScopedRandom scope(random);
        // Converted in the script because lua_tostring returns null for a boolean.
        RunLua("hit = tostring(role:OnHurt(effect))");
        lua_getglobal(L, "hit");
        std::string hit = lua_tostring(L, -1);
        lua_settop(L, 0);
        return hit;
    }
};

TEST_F(HurtLua, OnHurtTakesTheHitFromTheRight) {
    RowWord(2, 40);
    EXPECT_EQ(LuaHurt(), "true");
    EXPECT_EQ(m_rRole.m_dwHP, 995u);
    EXPECT_EQ(m_rRole.m_stKnock.m_bySide, 1);
    m_oEffect.m_pOwner = nullptr;
    EXPECT_EQ(LuaHurt(), "false");
}

TEST_F(HurtLua, OnHurtWantsAnEffect) {
    EXPECT_NE(LuaError("role:OnHurt(role)").find("OnHurt"), std::string::npos);
    EXPECT_NE(LuaError("role:OnHurt()").find("OnHurt"), std::string::npos);
    EXPECT_EQ(m_rRole.m_dwHP, 1000u);
}

}  // namespace
