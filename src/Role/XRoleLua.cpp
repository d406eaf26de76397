#include "Role/XRoleLua.h"

#include <cstring>

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"

namespace {

const char* const kRole = "XRole";
const char* const kEffect = "XEffect";

using Body = void (*)(XRole& role, lua_State* L);
using StaticBody = void (*)(lua_State* L);

// Argument kinds after the role: 'n' number, 'b' boolean, 'u' role (nil allowed).
int Method(lua_State* L, const char* name, const char* kinds, Body body) {
    return XLuaMethod::Call<XRole>(L, kRole, name, kinds, kRole, body);
}

// A static: called on the class table.
int Static(lua_State* L, const char* name, const char* kinds, StaticBody body) {
    return XLuaMethod::Static(L, kRole, name, kinds, kRole, body);
}

template <typename Field>
Field U(lua_State* L, int index) {
    return XLuaArgs::Int<Field, uint32_t>(L, index);
}

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

int SetCamp(lua_State* L) {
    return Method(L, "SetCamp", "n", [](XRole& r, lua_State* S) { r.m_byCamp = U<uint8_t>(S, 2); });
}
int SetLevel(lua_State* L) {
    return Method(L, "SetLevel", "n", [](XRole& r, lua_State* S) { r.m_byLevel = U<uint8_t>(S, 2); });
}
int SetHp(lua_State* L) {
    return Method(L, "SetHp", "n", [](XRole& r, lua_State* S) { r.m_dwHP = Min(U<uint32_t>(S, 2), r.m_dwMaxHP); });
}
int SetMp(lua_State* L) {
    return Method(L, "SetMp", "n", [](XRole& r, lua_State* S) { r.m_dwMP = Min(U<uint32_t>(S, 2), r.m_dwMaxMP); });
}
int SetMaxHp(lua_State* L) {
    return Method(L, "SetMaxHp", "n", [](XRole& r, lua_State* S) {
        r.m_dwMaxHP = U<uint32_t>(S, 2);
        r.m_dwHP = Min(r.m_dwHP, r.m_dwMaxHP);
        r.SetHeadHpProMaxHP();
    });
}
int SetMaxMp(lua_State* L) {
    return Method(L, "SetMaxMp", "n", [](XRole& r, lua_State* S) {
        r.m_dwMaxMP = U<uint32_t>(S, 2);
        r.m_dwMP = Min(r.m_dwMP, r.m_dwMaxMP);
    });
}
int SetAttPhy(lua_State* L) {
    return Method(L, "SetAttPhy", "n", [](XRole& r, lua_State* S) { r.m_dwAttPhy = U<uint32_t>(S, 2); });
}
int SetDefPhy(lua_State* L) {
    return Method(L, "SetDefPhy", "n", [](XRole& r, lua_State* S) { r.m_dwDefPhy = U<uint32_t>(S, 2); });
}
int SetAttSkl(lua_State* L) {
    return Method(L, "SetAttSkl", "n", [](XRole& r, lua_State* S) { r.m_dwAttSkl = U<uint32_t>(S, 2); });
}
int SetDefSkl(lua_State* L) {
    return Method(L, "SetDefSkl", "n", [](XRole& r, lua_State* S) { r.m_dwDefSkl = U<uint32_t>(S, 2); });
}
int SetCriMul(lua_State* L) {
    return Method(L, "SetCriMul", "n", [](XRole& r, lua_State* S) { r.m_fCriMul = XLuaArgs::Float(S, 2); });
}
int SetCritLvl(lua_State* L) {
    return Method(L, "SetCritLvl", "n", [](XRole& r, lua_State* S) { r.m_wCritLvl = U<uint16_t>(S, 2); });
}
int SetSkillLvl(lua_State* L) {
    return Method(L, "SetSkillLvl", "nn", [](XRole& r, lua_State* S) {
        const uint32_t slot = U<uint32_t>(S, 2);
        if (slot < XRole::kSlots) r.m_astSkill[slot].m_byLevel = U<uint8_t>(S, 3);
    });
}
int SetReMp(lua_State* L) {
    return Method(L, "SetReMp", "n", [](XRole& r, lua_State* S) { r.m_wReMp = U<uint16_t>(S, 2); });
}
int SetElemType(lua_State* L) {
    return Method(L, "SetElemType", "n", [](XRole& r, lua_State* S) {
        const uint32_t type = U<uint32_t>(S, 2);
        if (type < XRole::kElems) r.m_byElemType = uint8_t(type);
    });
}
int SetElemVal(lua_State* L) {
    return Method(L, "SetElemVal", "nn", [](XRole& r, lua_State* S) {
        const uint32_t index = U<uint32_t>(S, 2);
        if (index < XRole::kElems) r.m_awElemVal[index] = U<uint16_t>(S, 3);
    });
}
int SetSpdScale(lua_State* L) {
    return Method(L, "SetSpdScale", "n", [](XRole& r, lua_State* S) { r.m_wSpdScale = U<uint16_t>(S, 2); });
}
int SetFightNum(lua_State* L) {
    return Method(L, "SetFightNum", "n", [](XRole& r, lua_State* S) { r.m_dwFightNum = U<uint32_t>(S, 2); });
}
int SetPosition(lua_State* L) {
    return Method(L, "SetPosition", "nnn", [](XRole& r, lua_State* S) {
        r.m_fX = XLuaArgs::Float(S, 2);
        r.m_fY = XLuaArgs::Float(S, 3);
        r.m_fH = XLuaArgs::Float(S, 4);
    });
}
int SetRoleScale(lua_State* L) {
    return Method(L, "SetRoleScale", "n", [](XRole& r, lua_State* S) { r.m_fRoleScale = XLuaArgs::Float(S, 2); });
}
int SetBornActID(lua_State* L) {
    return Method(L, "SetBornActID", "n", [](XRole& r, lua_State* S) { r.m_byBornAct = U<uint8_t>(S, 2); });
}
int SetRoleElf(lua_State* L) {
    return Method(L, "SetRoleElf", "nu", [](XRole& r, lua_State* S) {
        const uint32_t slot = U<uint32_t>(S, 2);
        if (slot == 1 || slot == 2) r.m_apElf[slot - 1] = XLuaArgs::Object<XRole>(S, 3);
    });
}
int SetPetFramePer(lua_State* L) {
    return Method(L, "SetPetFramePer", "n",
                  [](XRole& r, lua_State* S) { r.m_fPetFramePer = XLuaArgs::Float(S, 2); });
}
int SetSP(lua_State* L) {
    return Method(L, "SetSP", "n", [](XRole& r, lua_State* S) { r.m_wSP = U<uint16_t>(S, 2); });
}
int SetMaxSP(lua_State* L) {
    return Method(L, "SetMaxSP", "n", [](XRole& r, lua_State* S) { r.m_wMaxSP = U<uint16_t>(S, 2); });
}
int SetReviveCount(lua_State* L) {
    return Method(L, "SetReviveCount", "n", [](XRole& r, lua_State* S) { r.m_byReviveCount = U<uint8_t>(S, 2); });
}
int SetFlipX(lua_State* L) {
    return Method(L, "SetFlipX", "b", [](XRole& r, lua_State* S) {
        r.m_byFlip = XLuaArgs::Bool(S, 2) && !r.IsOnEndlessZone() ? 1 : 0;
    });
}
int AIEnabled(lua_State* L) {
    return Method(L, "AIEnabled", "b",
                  [](XRole&, lua_State* S) { XRole::m_obyAIEnabled = XLuaArgs::Bool(S, 2) ? 255 : 0; });
}
int UsePlayerAI(lua_State* L) {
    return Method(L, "UsePlayerAI", "", [](XRole& r, lua_State*) { r.m_byPAIStep = 1; });
}
int ResetPAI(lua_State* L) {
    return Method(L, "ResetPAI", "", [](XRole& r, lua_State*) {
        r.m_byPAIStep = r.m_byPAIFlee = 0;
        r.m_pAITarget = nullptr;
        if (r.m_dwHP) r.RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    });
}
int SetAITarget(lua_State* L) {
    return Method(L, "SetAITarget", "u", [](XRole& r, lua_State* S) {
        XRole* target = XLuaArgs::Object<XRole>(S, 2);
        r.m_pAITarget = target;
        if (target && r.GetTypeB() == 2) target->m_apElf[r.GetTypeC() == 1 ? 0 : 1] = &r;
    });
}
// The critical rate setters take a number and keep nothing.
int SetCritRate(lua_State* L) { return Method(L, "SetCritRate", "n", [](XRole&, lua_State*) {}); }
int SetCritRateCoefficient(lua_State* L) {
    return Method(L, "SetCritRateCoefficient", "n", [](XRole&, lua_State*) {});
}
int SetCritRateMax(lua_State* L) { return Method(L, "SetCritRateMax", "n", [](XRole&, lua_State*) {}); }
int SetCritRateMin(lua_State* L) { return Method(L, "SetCritRateMin", "n", [](XRole&, lua_State*) {}); }
int SetDeadAlphaOffSet(lua_State* L) {
    return Static(L, "SetDeadAlphaOffSet", "n",
                  [](lua_State* S) { XRole::m_byDeadAlphaOffSet = U<uint8_t>(S, 2); });
}
int setSKillPosByDir(lua_State* L) {
    return Static(L, "setSKillPosByDir", "nn", [](lua_State* S) {
        const uint32_t dir = U<uint32_t>(S, 2);
        if (dir < XRole::kSlots) XRole::m_obySkillUse[dir] = U<uint8_t>(S, 3);
    });
}
// The name as the bytes of the Lua string: never read past them.
int SetRoleNameByUnicode(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self(kRole).String().End()) return args.Fail("SetRoleNameByUnicode");
    XRole* role = XLuaArgs::SelfOf<XRole>(L, "SetRoleNameByUnicode");
    try {
        size_t bytes = 0;
        const char* text = lua_tolstring(L, 2, &bytes);
        role->SetRoleNameByUnicode(text, bytes);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// The scripts' own hit: the effect reaches the role from the right; whether
// it was taken.
int OnHurt(lua_State* L) {
    XLuaArgs args(L);
    if (!args.Self(kRole).User(kEffect).End()) return args.Fail("OnHurt");
    XRole* role = XLuaArgs::SelfOf<XRole>(L, "OnHurt");
    bool hit = false;
    try {
        hit = role->OnHurt(XLuaArgs::Object<XEffect>(L, 2), true);
    } catch (...) {
        X_LOG_CATCH();
    }
    tolua_pushboolean(L, hit);
    return 1;
}

}  // namespace

int tolua_XRole_open(lua_State* L) {
    tolua_usertype(L, kEffect);  // the effects the scripts hand to OnHurt
    XLuaReg::Class(L, kRole, "",
                   {{"SetCamp", SetCamp},
                    {"SetLevel", SetLevel},
                    {"SetHp", SetHp},
                    {"SetMp", SetMp},
                    {"SetMaxHp", SetMaxHp},
                    {"SetMaxMp", SetMaxMp},
                    {"SetAttPhy", SetAttPhy},
                    {"SetDefPhy", SetDefPhy},
                    {"SetAttSkl", SetAttSkl},
                    {"SetDefSkl", SetDefSkl},
                    {"SetCritRate", SetCritRate},
                    {"SetCritRateCoefficient", SetCritRateCoefficient},
                    {"SetCritRateMax", SetCritRateMax},
                    {"SetCritRateMin", SetCritRateMin},
                    {"SetCriMul", SetCriMul},
                    {"SetCritLvl", SetCritLvl},
                    {"SetSkillLvl", SetSkillLvl},
                    {"SetReMp", SetReMp},
                    {"SetSP", SetSP},
                    {"SetMaxSP", SetMaxSP},
                    {"SetRoleNameByUnicode", SetRoleNameByUnicode},
                    {"setSKillPosByDir", setSKillPosByDir},
                    {"UsePlayerAI", UsePlayerAI},
                    {"ResetPAI", ResetPAI},
                    {"SetRoleElf", SetRoleElf},
                    {"SetFlipX", SetFlipX},
                    {"AIEnabled", AIEnabled},
                    {"SetDeadAlphaOffSet", SetDeadAlphaOffSet},
                    {"SetAITarget", SetAITarget},
                    {"SetElemType", SetElemType},
                    {"SetElemVal", SetElemVal},
                    {"SetSpdScale", SetSpdScale},
                    {"SetRoleScale", SetRoleScale},
                    {"SetFightNum", SetFightNum},
                    {"SetPosition", SetPosition},
                    {"SetPetFramePer", SetPetFramePer},
                    {"SetBornActID", SetBornActID},
                    {"SetReviveCount", SetReviveCount},
                    {"OnHurt", OnHurt}});
    return 0;
}
