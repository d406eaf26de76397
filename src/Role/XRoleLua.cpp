/*
 * Exposes XRole to Lua scripts. Each binding hands Method or Static its script name, a string of
 * argument kinds and a lambda: the arguments are checked first, then Finish runs the lambda under
 * a catch and pushes its result through the Push overload for that type. Index 1 holds the role or
 * the class table, so a script's own arguments start at index 2. Most state lives in the role, but
 * the AI switch, the skill direction table and the death alpha offset are statics shared by every
 * role. tolua_XRole_open declares the type names before it registers the classes.
 */
#include "Role/XRoleLua.h"

#include <cstring>
#include <type_traits>

#include "Role/XRole.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XNumEffect/XComboEffect.h"

namespace {

// These names tie the argument checks, the pushes and the registration together, so a type must go
// by the same constant in all three.
const char* const kRole = "XRole";
const char* const kEffect = "XEffect";
const char* const kHeadEffect = "XHeadEffect";

// A UTF-16 text with its terminator, as the bytes of a Lua string.
struct XUtf16Bytes {
    const char* m_pText;  // null: no text
    size_t m_nBytes;
};

// Takes the arithmetic types and leaves pointers and text to the overloads below. A bool has its
// own overload, so scripts get true or false from it; in Lua the number 0 would count as true.
template <typename Number>
std::enable_if_t<std::is_arithmetic<Number>::value && !std::is_same<Number, bool>::value> Push(lua_State* L,
                                                                                               Number value) {
    tolua_pushnumber(L, static_cast<lua_Number>(value));
}
void Push(lua_State* L, bool value) { tolua_pushboolean(L, value ? 1 : 0); }
// Pushes the pointer itself, not a copy, so the script works on the live role. tolua++ pushes a
// null pointer as nil.
void Push(lua_State* L, XRole* role) { tolua_pushusertype(L, role, kRole); }
void Push(lua_State* L, XHeadEffect* plate) { tolua_pushusertype(L, plate, kHeadEffect); }
void Push(lua_State* L, XUtf16Bytes text) {
    // The length is passed because UTF-16 text holds zero bytes: "A" is 41 00 in little-endian
    // order, and a push that stops at a zero byte would keep one byte of it.
    if (text.m_pText)
        lua_pushlstring(L, text.m_pText, text.m_nBytes);
    else
        lua_pushnil(L);
}

// Runs a checked call's body and pushes what it gives: nothing for void, the
// neutral value of its type when the body throws.
template <typename Body>
int Finish(lua_State* L, Body body) {
    using Result = decltype(body());
    // The split is made at compile time because a void result can be neither stored nor pushed.
    // The return value is the number of Lua results: 0 here, 1 in the other branch.
    if constexpr (std::is_void<Result>::value) {
        try {
            body();
        } catch (...) {
            X_LOG_CATCH();
        }
        return 0;
    } else {
        // Value-initialised, so a body that throws still gives the script one result of the
        // expected kind: 0, false, a null pointer or, for GetRoleName, an empty XUtf16Bytes that
        // is pushed as nil.
        Result result{};
        try {
            result = body();
        } catch (...) {
            X_LOG_CATCH();
        }
        // Kept outside the try, so an error that Lua raises while pushing is not swallowed by the
        // catch above.
        Push(L, result);
        return 1;
    }
}

// A method: the role, the arguments checked by their kinds (XLuaMethod's: 'u'
// a role, 'v' an effect), then `body(role, L)`.
template <typename Body>
int Method(lua_State* L, const char* name, const char* kinds, Body body) {
    // The check and the fetch of the role run before Finish, outside its catch, so a bad argument
    // is not turned into a neutral result. The second argument tells a method (false) from a
    // static (true).
    XLuaMethod::Check(L, false, kRole, name, kinds, kRole, kEffect);
    XRole* role = XLuaArgs::SelfOf<XRole>(L, name);
    return Finish(L, [role, L, body] { return body(*role, L); });
}

// A static: called on the class table, then `body(L)`.
template <typename Body>
int Static(lua_State* L, const char* name, const char* kinds, Body body) {
    // Index 1 is the class table here, not a role, yet script arguments still start at index 2, as
    // in Method.
    XLuaMethod::Check(L, true, kRole, name, kinds, kRole, kEffect);
    return Finish(L, [L, body] { return body(L); });
}

// An integer argument: truncated to 32 bits unsigned, then cut to the field.
template <typename Field>
Field U(lua_State* L, int index) {
    // Field sets the width that is kept: 300 read as uint8_t becomes 44, and 70000 read as
    // uint16_t becomes 4464. Nothing is reported, so a binding that must refuse large values has
    // to test the 32-bit value first, as InRange does.
    return XLuaArgs::Int<Field, uint32_t>(L, index);
}

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

// Slot, index and direction arguments: within [0, count) or refused.
bool InRange(lua_State* L, int index, uint32_t count, uint32_t& value) {
    // Read at the full 32 bits, so 256 is refused where a cut to one byte would turn it into 0.
    // The value is unsigned, so one comparison covers both ends of the range. It is written even
    // when refused: callers must test the result before they use it as an index.
    value = U<uint32_t>(L, index);
    return value < count;
}

// ---- life and commands -------------------------------------------------------

int Create(lua_State* L) {
    // The role comes from the pool and stays taken until a script gives it back.
    return Static(L, "Create", "", [](lua_State*) { return XRole::TakeFromPool(); });
}
int Release(lua_State* L) {
    // Nothing here clears the script's own variable, so a script must drop its reference after
    // Release or Cleanup.
    return Method(L, "Release", "", [](XRole& r, lua_State*) { r.Release(); });
}
int Cleanup(lua_State* L) {
    return Method(L, "Cleanup", "", [](XRole& r, lua_State*) { r.Cleanup(); });
}
// A pet that takes its owner as target also becomes the owner's pet: slot 1
// for TypeC 1, slot 2 for any other.
int SetAITarget(lua_State* L) {
    return Method(L, "SetAITarget", "u", [](XRole& r, lua_State* S) {
        XRole* target = XLuaArgs::Object<XRole>(S, 2);
        // The target is stored even when it is null, which leaves the role without one; the null
        // test below guards only the owner's side. A role of TypeB 2 and TypeC 1 lands in
        // m_apElf[0], with any other TypeC in m_apElf[1].
        r.m_pAITarget = target;
        if (target && r.GetTypeB() == 2) target->m_apElf[r.GetTypeC() == 1 ? 0 : 1] = &r;
    });
}
int MoveTo(lua_State* L) {
    return Method(L, "MoveTo", "nnb", [](XRole& r, lua_State* S) {
        // The target point is cut to whole 16-bit numbers: 100.7 becomes 100, and 65636 wraps to
        // 100 as well.
        r.MoveTo(U<uint16_t>(S, 2), U<uint16_t>(S, 3), XLuaArgs::Bool(S, 4));
    });
}
int SetPosition(lua_State* L) {
    return Method(L, "SetPosition", "nnn", [](XRole& r, lua_State* S) {
        // Writes the coordinates straight into the role, fractions included, and gives no move
        // command, unlike MoveTo.
        r.m_fX = XLuaArgs::Float(S, 2);
        r.m_fY = XLuaArgs::Float(S, 3);
        r.m_fH = XLuaArgs::Float(S, 4);
    });
}
int SetCamp(lua_State* L) {
    return Method(L, "SetCamp", "n", [](XRole& r, lua_State* S) { r.m_byCamp = U<uint8_t>(S, 2); });
}
int Wait(lua_State* L) {
    // The kind 'B' goes with a default in the body: false here, true in SetAI. The kind 'b' has
    // none.
    return Method(L, "Wait", "B", [](XRole& r, lua_State* S) { r.Wait(XLuaArgs::Bool(S, 2, false)); });
}
int LoadAction(lua_State* L) {
    return Method(L, "LoadAction", "n", [](XRole& r, lua_State* S) { return r.LoadAction(U<uint8_t>(S, 2)); });
}
int SetRoleID(lua_State* L) {
    return Method(L, "SetRoleID", "n", [](XRole& r, lua_State* S) { r.SetRoleID(U<uint16_t>(S, 2)); });
}
int GetRoleId(lua_State* L) {
    return Method(L, "GetRoleId", "", [](XRole& r, lua_State*) { return r.m_wRoleID; });
}

// ---- types and place -----------------------------------------------------------

int SetTypeA(lua_State* L) {
    return Method(L, "SetTypeA", "n", [](XRole& r, lua_State* S) { r.SetTypeA(U<uint8_t>(S, 2)); });
}
int SetTypeB(lua_State* L) {
    // SetAITarget reads TypeB and TypeC at the moment it files a pet with its owner, so a script
    // has to set both types before it names the owner.
    return Method(L, "SetTypeB", "n", [](XRole& r, lua_State* S) { r.SetTypeB(U<uint8_t>(S, 2)); });
}
int SetTypeC(lua_State* L) {
    return Method(L, "SetTypeC", "n", [](XRole& r, lua_State* S) { r.SetTypeC(U<uint8_t>(S, 2)); });
}
int GetTypeA(lua_State* L) {
    return Method(L, "GetTypeA", "", [](XRole& r, lua_State*) { return r.GetTypeA(); });
}
int GetTypeB(lua_State* L) {
    return Method(L, "GetTypeB", "", [](XRole& r, lua_State*) { return r.GetTypeB(); });
}
int GetTypeC(lua_State* L) {
    return Method(L, "GetTypeC", "", [](XRole& r, lua_State*) { return r.GetTypeC(); });
}
int GetPosX(lua_State* L) {
    return Method(L, "GetPosX", "", [](XRole& r, lua_State*) { return r.m_fX; });
}
int GetPosY(lua_State* L) {
    return Method(L, "GetPosY", "", [](XRole& r, lua_State*) { return r.m_fY; });
}
int GetCDTimer(lua_State* L) {
    return Method(L, "GetCDTimer", "n", [](XRole& r, lua_State* S) {
        uint32_t slot = 0;
        // A refused slot gives 0, which a script can't tell from a slot whose m_wCD is 0. Slots
        // count from 0.
        return InRange(S, 2, XRole::kSlots, slot) ? r.m_astSkill[slot].m_wCD : uint16_t(0);
    });
}

// ---- attributes ------------------------------------------------------------------

int SetLevel(lua_State* L) {
    return Method(L, "SetLevel", "n", [](XRole& r, lua_State* S) { r.m_byLevel = U<uint8_t>(S, 2); });
}
int GetLevel(lua_State* L) {
    return Method(L, "GetLevel", "", [](XRole& r, lua_State*) { return r.m_byLevel; });
}
int SetHp(lua_State* L) {
    // Capped at the maximum of the moment, so a script that builds a role calls SetMaxHp first:
    // with a maximum of 300, SetHp(500) stores 300, and a later SetMaxHp(500) leaves it there.
    return Method(L, "SetHp", "n", [](XRole& r, lua_State* S) { r.m_dwHP = Min(U<uint32_t>(S, 2), r.m_dwMaxHP); });
}
int GetHp(lua_State* L) {
    return Method(L, "GetHp", "", [](XRole& r, lua_State*) { return r.m_dwHP; });
}
int SetMaxHp(lua_State* L) {
    return Method(L, "SetMaxHp", "n", [](XRole& r, lua_State* S) {
        // The new maximum goes in first because the cap below compares with it. Lowering it from
        // 1000 to 600 takes 800 HP down to 600; raising it leaves the HP alone. A maximum of 0
        // also sets the HP to 0, without a call to Dead.
        r.m_dwMaxHP = U<uint32_t>(S, 2);
        r.m_dwHP = Min(r.m_dwHP, r.m_dwMaxHP);
        // Called last, when both the maximum and the capped HP are in place.
        r.SetHeadHpProMaxHP();
    });
}
int GetMaxHp(lua_State* L) {
    return Method(L, "GetMaxHp", "", [](XRole& r, lua_State*) { return r.m_dwMaxHP; });
}
int SetMp(lua_State* L) {
    // Same rule as SetHp: the maximum has to be set first or the value is cut to the old one.
    return Method(L, "SetMp", "n", [](XRole& r, lua_State* S) { r.m_dwMP = Min(U<uint32_t>(S, 2), r.m_dwMaxMP); });
}
int GetMp(lua_State* L) {
    return Method(L, "GetMp", "", [](XRole& r, lua_State*) { return r.m_dwMP; });
}
int SetMaxMp(lua_State* L) {
    return Method(L, "SetMaxMp", "n", [](XRole& r, lua_State* S) {
        // Works in the order of SetMaxHp, maximum first and then the cap, but makes no head plate
        // call.
        r.m_dwMaxMP = U<uint32_t>(S, 2);
        r.m_dwMP = Min(r.m_dwMP, r.m_dwMaxMP);
    });
}
int GetMaxMp(lua_State* L) {
    return Method(L, "GetMaxMp", "", [](XRole& r, lua_State*) { return r.m_dwMaxMP; });
}
int SetAttPhy(lua_State* L) {
    // The attack and defence values are stored as given, with no upper limit besides the 32 bits.
    return Method(L, "SetAttPhy", "n", [](XRole& r, lua_State* S) { r.m_dwAttPhy = U<uint32_t>(S, 2); });
}
int GetAttPhy(lua_State* L) {
    return Method(L, "GetAttPhy", "", [](XRole& r, lua_State*) { return r.m_dwAttPhy; });
}
int SetDefPhy(lua_State* L) {
    return Method(L, "SetDefPhy", "n", [](XRole& r, lua_State* S) { r.m_dwDefPhy = U<uint32_t>(S, 2); });
}
int GetDefPhy(lua_State* L) {
    return Method(L, "GetDefPhy", "", [](XRole& r, lua_State*) { return r.m_dwDefPhy; });
}
int SetAttSkl(lua_State* L) {
    return Method(L, "SetAttSkl", "n", [](XRole& r, lua_State* S) { r.m_dwAttSkl = U<uint32_t>(S, 2); });
}
int GetAttSkl(lua_State* L) {
    return Method(L, "GetAttSkl", "", [](XRole& r, lua_State*) { return r.m_dwAttSkl; });
}
int SetDefSkl(lua_State* L) {
    return Method(L, "SetDefSkl", "n", [](XRole& r, lua_State* S) { r.m_dwDefSkl = U<uint32_t>(S, 2); });
}
int GetDefSkl(lua_State* L) {
    return Method(L, "GetDefSkl", "", [](XRole& r, lua_State*) { return r.m_dwDefSkl; });
}
// Scripts still call the critical-rate accessors, but a role keeps no such
// rates: the setters take a number and keep nothing, the getters give 0.
int SetCritRate(lua_State* L) { return Method(L, "SetCritRate", "n", [](XRole&, lua_State*) {}); }
int GetCritRate(lua_State* L) { return Method(L, "GetCritRate", "", [](XRole&, lua_State*) { return 0; }); }
int SetCritRateCoefficient(lua_State* L) {
    return Method(L, "SetCritRateCoefficient", "n", [](XRole&, lua_State*) {});
}
int GetCritRateCoefficient(lua_State* L) {
    return Method(L, "GetCritRateCoefficient", "", [](XRole&, lua_State*) { return 0; });
}
int SetCritRateMax(lua_State* L) { return Method(L, "SetCritRateMax", "n", [](XRole&, lua_State*) {}); }
int GetCritRateMax(lua_State* L) { return Method(L, "GetCritRateMax", "", [](XRole&, lua_State*) { return 0; }); }
int SetCritRateMin(lua_State* L) { return Method(L, "SetCritRateMin", "n", [](XRole&, lua_State*) {}); }
int GetCritRateMin(lua_State* L) { return Method(L, "GetCritRateMin", "", [](XRole&, lua_State*) { return 0; }); }
int SetCriMul(lua_State* L) {
    // Unlike the rates above, the multiplier and the critical level are real fields of the role,
    // and the getters give back what was set. The multiplier is a float and keeps its fraction.
    return Method(L, "SetCriMul", "n", [](XRole& r, lua_State* S) { r.m_fCriMul = XLuaArgs::Float(S, 2); });
}
int GetCriMul(lua_State* L) {
    return Method(L, "GetCriMul", "", [](XRole& r, lua_State*) { return r.m_fCriMul; });
}
int SetCritLvl(lua_State* L) {
    return Method(L, "SetCritLvl", "n", [](XRole& r, lua_State* S) { r.m_wCritLvl = U<uint16_t>(S, 2); });
}
int GetCritLvl(lua_State* L) {
    return Method(L, "GetCritLvl", "", [](XRole& r, lua_State*) { return r.m_wCritLvl; });
}
int SetSkillLvl(lua_State* L) {
    return Method(L, "SetSkillLvl", "nn", [](XRole& r, lua_State* S) {
        uint32_t slot = 0;
        // A slot of kSlots or more is ignored without a message. The level is cut to one byte, so
        // 256 would be stored as 0.
        if (InRange(S, 2, XRole::kSlots, slot)) r.m_astSkill[slot].m_byLevel = U<uint8_t>(S, 3);
    });
}
int GetSkillLvl(lua_State* L) {
    return Method(L, "GetSkillLvl", "n", [](XRole& r, lua_State* S) {
        uint32_t slot = 0;
        // Gives 0 for a slot out of range, the same answer as for a slot at level 0.
        return InRange(S, 2, XRole::kSlots, slot) ? r.m_astSkill[slot].m_byLevel : uint8_t(0);
    });
}
int SetReMp(lua_State* L) {
    return Method(L, "SetReMp", "n", [](XRole& r, lua_State* S) { r.m_wReMp = U<uint16_t>(S, 2); });
}
int GetReMp(lua_State* L) {
    return Method(L, "GetReMp", "", [](XRole& r, lua_State*) { return r.m_wReMp; });
}
int GetSP(lua_State* L) {
    return Method(L, "GetSP", "", [](XRole& r, lua_State*) { return r.m_wSP; });
}
int SetSP(lua_State* L) {
    // Stored as given: unlike HP and MP, SP is not held to its maximum here, and SetMaxSP does not
    // lower the current value.
    return Method(L, "SetSP", "n", [](XRole& r, lua_State* S) { r.m_wSP = U<uint16_t>(S, 2); });
}
int GetMaxSP(lua_State* L) {
    return Method(L, "GetMaxSP", "", [](XRole& r, lua_State*) { return r.m_wMaxSP; });
}
int SetMaxSP(lua_State* L) {
    return Method(L, "SetMaxSP", "n", [](XRole& r, lua_State* S) { r.m_wMaxSP = U<uint16_t>(S, 2); });
}

// ---- names and looks -------------------------------------------------------------

int SetRoleName(lua_State* L) {
    // Passes a plain C string, so the text ends at its first zero byte. UTF-16 text needs
    // SetRoleNameByUnicode, which also passes the length.
    return Method(L, "SetRoleName", "s", [](XRole& r, lua_State* S) { r.SetRoleName(XLuaArgs::Str(S, 2)); });
}
// The name as the bytes of the Lua string: never read past them, so an odd
// last byte is no half of a code unit.
int SetRoleNameByUnicode(lua_State* L) {
    return Method(L, "SetRoleNameByUnicode", "s", [](XRole& r, lua_State* S) {
        size_t bytes = 0;
        // lua_tolstring gives the full byte count, zero bytes included. The pointer belongs to the
        // Lua string and is only good while that argument is on the stack, which covers this call.
        const char* text = lua_tolstring(S, 2, &bytes);
        r.SetRoleNameByUnicode(text, bytes);
    });
}
int SetEffectId(lua_State* L) {
    return Method(L, "SetEffectId", "n", [](XRole& r, lua_State* S) { r.SetEffectId(U<uint16_t>(S, 2)); });
}
int GetRoleHeadEffect(lua_State* L) {
    // The script gets the role's own head effect, not a copy, and nil when the role has none.
    return Method(L, "GetRoleHeadEffect", "", [](XRole& r, lua_State*) { return r.m_pHeadEffect; });
}
// The table's UTF-16 text up to and with its zero unit.
XUtf16Bytes TableName(XRole& role) {
    const char* text = role.GetRoleTableName();
    // Without a text the script gets nil instead of an empty string.
    if (!text) return {nullptr, 0};
    size_t bytes = 0;
    // unit starts at 1 only to enter the loop. The step adds 2 bytes after each unit read, the
    // zero one too, so "AB" gives 6: two units and the terminator. memcpy reads the units because
    // the text may lie at an odd address. Nothing but a zero unit ends the loop.
    for (uint16_t unit = 1; unit; bytes += sizeof unit) std::memcpy(&unit, text + bytes, sizeof unit);
    return {text, bytes};
}
int GetRoleName(lua_State* L) {
    // The Lua string holds raw UTF-16 bytes with the terminator, so its length in Lua is twice the
    // number of units plus 2, and printing it as ordinary text won't show the name properly.
    return Method(L, "GetRoleName", "", [](XRole& r, lua_State*) { return TableName(r); });
}
int GetIZFinishTick(lua_State* L) {
    return Method(L, "GetIZFinishTick", "", [](XRole& r, lua_State*) { return r.GetIZFinishTick(); });
}
// The combo counter belongs to no role: the role argument is only checked.
int GetComboMaxNum(lua_State* L) {
    return Method(L, "GetComboMaxNum", "", [](XRole&, lua_State*) { return XComboEffect::Instance()->GetComboMaxNum(); });
}
int SetComboTimer(lua_State* L) {
    // The timer is cut to 16 bits and goes to the one shared counter, so a call through any role
    // changes it for all.
    return Method(L, "SetComboTimer", "n",
                  [](XRole&, lua_State* S) { XComboEffect::Instance()->SetComboTimer(U<uint16_t>(S, 2)); });
}
int Revive(lua_State* L) {
    return Method(L, "Revive", "", [](XRole& r, lua_State*) { r.Revive(); });
}
int OnLevelUp(lua_State* L) {
    return Method(L, "OnLevelUp", "", [](XRole& r, lua_State*) { r.OnLevelUp(); });
}
int GetSKillPosByDir(lua_State* L) {
    return Static(L, "GetSKillPosByDir", "n", [](lua_State* S) {
        uint32_t dir = 0;
        // 255 is the answer for a direction out of range. The table is a static of XRole, which is
        // why the call needs no role.
        return InRange(S, 2, XRole::kSlots, dir) ? XRole::m_obySkillUse[dir] : uint8_t(255);
    });
}
int setSKillPosByDir(lua_State* L) {
    return Static(L, "setSKillPosByDir", "nn", [](lua_State* S) {
        uint32_t dir = 0;
        // Changes the table for every role at once; a direction out of range changes nothing.
        if (InRange(S, 2, XRole::kSlots, dir)) XRole::m_obySkillUse[dir] = U<uint8_t>(S, 3);
    });
}

// ---- AI, acts and fighting -----------------------------------------------------------

int UsePlayerAI(lua_State* L) {
    // Sets the step to its first nonzero value; ResetPAI puts it back to 0.
    return Method(L, "UsePlayerAI", "", [](XRole& r, lua_State*) { r.m_byPAIStep = 1; });
}
// The auto-battle off, and a living role stands still at once (RecvCmd, not
// SendCmd, which would drop it while the step was still set).
int ResetPAI(lua_State* L) {
    return Method(L, "ResetPAI", "", [](XRole& r, lua_State*) {
        // The steps and the target are cleared before the wait command is given, so the command
        // finds the role already out of auto-battle.
        r.m_byPAIStep = r.m_byPAIFlee = 0;
        r.m_pAITarget = nullptr;
        if (r.m_dwHP) r.RecvCmd(XRoleCmd{XRoleCmd::WAIT, 0, 0, 0});
    });
}
int SetRoleElf(lua_State* L) {
    return Method(L, "SetRoleElf", "nu", [](XRole& r, lua_State* S) {
        // Pet slots count from 1, unlike skill slots, and slot 1 is m_apElf[0]. The number is kept
        // at 32 bits for the test: cut to a byte, 257 would pass as slot 1.
        const uint32_t slot = U<uint32_t>(S, 2);
        // Sets the owner's side only. The pet's own target is left as it is, whereas SetAITarget
        // fills in both.
        if (slot == 1 || slot == 2) r.m_apElf[slot - 1] = XLuaArgs::Object<XRole>(S, 3);
    });
}
int UseSklAfterRunTo(lua_State* L) {
    return Method(L, "UseSklAfterRunTo", "nnn", [](XRole& r, lua_State* S) {
        r.UseSklAfterRunTo(U<uint16_t>(S, 2), U<uint16_t>(S, 3), U<uint8_t>(S, 4));
    });
}
int ChangeAct(lua_State* L) {
    // Scripts choose only the act; the other two arguments are the same for every script call. The
    // result goes back to the script.
    return Method(L, "ChangeAct", "n", [](XRole& r, lua_State* S) { return r.ChangeAct(U<uint8_t>(S, 2), false, 9); });
}
// An endless zone is run to the right only.
int SetFlipX(lua_State* L) {
    return Method(L, "SetFlipX", "b", [](XRole& r, lua_State* S) {
        // The condition groups as (argument and not endless) ? 1 : 0, so in an endless zone true
        // gives 0 too. The zone is tested only at this call: a flip set earlier stays until the
        // next one.
        r.m_byFlip = XLuaArgs::Bool(S, 2) && !r.IsOnEndlessZone() ? 1 : 0;
    });
}
int Dead(lua_State* L) {
    return Method(L, "Dead", "", [](XRole& r, lua_State*) { r.Dead(); });
}
int Disappear(lua_State* L) {
    return Method(L, "Disappear", "", [](XRole& r, lua_State*) { r.Disappear(); });
}
// The scripts' own hit: the effect reaches the role from the right; whether
// it was taken.
int OnHurt(lua_State* L) {
    return Method(L, "OnHurt", "v",
                  [](XRole& r, lua_State* S) { return r.OnHurt(XLuaArgs::Object<XEffect>(S, 2), true); });
}
// Every role's AI at once: the role argument is only checked.
int AIEnabled(lua_State* L) {
    return Method(L, "AIEnabled", "b",
                  [](XRole&, lua_State* S) { XRole::m_obyAIEnabled = XLuaArgs::Bool(S, 2) ? 255 : 0; });
}
int SetDeadAlphaOffSet(lua_State* L) {
    // One offset for all roles, so it is called on the class table.
    return Static(L, "SetDeadAlphaOffSet", "n",
                  [](lua_State* S) { XRole::m_byDeadAlphaOffSet = U<uint8_t>(S, 2); });
}
int SetAI(lua_State* L) {
    return Method(L, "SetAI", "nB",
                  [](XRole& r, lua_State* S) { r.SetAI(U<uint16_t>(S, 2), XLuaArgs::Bool(S, 3, true)); });
}
int GetAIID(lua_State* L) {
    return Method(L, "GetAIID", "", [](XRole& r, lua_State*) { return r.m_wAIID; });
}
int SetElemType(lua_State* L) {
    return Method(L, "SetElemType", "n", [](XRole& r, lua_State* S) {
        uint32_t type = 0;
        // The range is tested on the 32-bit number and the cut to a byte comes after, so a large
        // number can't wrap into a valid type. A refused type leaves the old one in place.
        if (InRange(S, 2, XRole::kElems, type)) r.m_byElemType = uint8_t(type);
    });
}
int SetElemVal(lua_State* L) {
    return Method(L, "SetElemVal", "nn", [](XRole& r, lua_State* S) {
        uint32_t index = 0;
        // The index has the same range as SetElemType's type, 0 to kElems - 1, and a value out of
        // range is ignored. The stored number is cut to 16 bits.
        if (InRange(S, 2, XRole::kElems, index)) r.m_awElemVal[index] = U<uint16_t>(S, 3);
    });
}
int SetSpdScale(lua_State* L) {
    return Method(L, "SetSpdScale", "n", [](XRole& r, lua_State* S) { r.m_wSpdScale = U<uint16_t>(S, 2); });
}
int GetSpdScale(lua_State* L) {
    return Method(L, "GetSpdScale", "", [](XRole& r, lua_State*) { return r.m_wSpdScale; });
}
int SetRoleScale(lua_State* L) {
    return Method(L, "SetRoleScale", "n", [](XRole& r, lua_State* S) { r.m_fRoleScale = XLuaArgs::Float(S, 2); });
}
int SetFightNum(lua_State* L) {
    return Method(L, "SetFightNum", "n", [](XRole& r, lua_State* S) { r.m_dwFightNum = U<uint32_t>(S, 2); });
}
int GetFightNum(lua_State* L) {
    return Method(L, "GetFightNum", "", [](XRole& r, lua_State*) { return r.m_dwFightNum; });
}

// ---- equipment, rides and the rest -----------------------------------------------------

int DelRoleEquipEffect(lua_State* L) {
    return Method(L, "DelRoleEquipEffect", "", [](XRole& r, lua_State*) { r.DelRoleEquipEffect(); });
}
int SetEquipEffectId(lua_State* L) {
    return Method(L, "SetEquipEffectId", "n",
                  [](XRole& r, lua_State* S) { r.SetEquipEffectId(U<uint16_t>(S, 2)); });
}
int EquipRide(lua_State* L) {
    return Method(L, "EquipRide", "nnnnn", [](XRole& r, lua_State* S) {
        // The first number keeps 16 bits and the other four keep 8 each, so 256 in one of those
        // arrives as 0.
        r.EquipRide(U<uint16_t>(S, 2), U<uint8_t>(S, 3), U<uint8_t>(S, 4), U<uint8_t>(S, 5), U<uint8_t>(S, 6));
    });
}
int TakeOffRide(lua_State* L) {
    return Method(L, "TakeOffRide", "", [](XRole& r, lua_State*) { r.TakeOffRide(); });
}
int ChangeRideForm(lua_State* L) {
    return Method(L, "ChangeRideForm", "n", [](XRole& r, lua_State* S) { r.ChangeRideForm(U<uint8_t>(S, 2)); });
}
int SetRoleEffect(lua_State* L) {
    return Method(L, "SetRoleEffect", "n", [](XRole& r, lua_State* S) { r.SetRoleEffect(U<uint16_t>(S, 2)); });
}
int SetPetFramePer(lua_State* L) {
    return Method(L, "SetPetFramePer", "n",
                  [](XRole& r, lua_State* S) { r.m_fPetFramePer = XLuaArgs::Float(S, 2); });
}
int SetEnableSee(lua_State* L) {
    // The kind is 'n', so scripts pass a number here, not true or false; its low 8 bits are handed
    // on.
    return Method(L, "SetEnableSee", "n", [](XRole& r, lua_State* S) { r.SetEnableSee(U<uint8_t>(S, 2)); });
}
int SetBornActID(lua_State* L) {
    // Only stores the act and starts nothing.
    return Method(L, "SetBornActID", "n", [](XRole& r, lua_State* S) { r.m_byBornAct = U<uint8_t>(S, 2); });
}
int PlayBornSkill(lua_State* L) {
    return Method(L, "PlayBornSkill", "", [](XRole& r, lua_State*) { r.PlayBornSkill(); });
}
int SetReviveCount(lua_State* L) {
    return Method(L, "SetReviveCount", "n", [](XRole& r, lua_State* S) { r.m_byReviveCount = U<uint8_t>(S, 2); });
}
int GetReviveCount(lua_State* L) {
    return Method(L, "GetReviveCount", "", [](XRole& r, lua_State*) { return r.m_byReviveCount; });
}

// The table that makes the bindings reachable: a function left out of it can't be called from a
// script. The names are case-sensitive and must keep their odd spellings, such as setSKillPosByDir
// with a small s beside GetSKillPosByDir. Each name also appears in its binding's call to Method
// or Static, so a rename has to be made in both places. The empty string means no base class.
void OpenRoleClass(lua_State* L) {
    XLuaReg::Class(
        L, kRole, "",
        {{"Create", Create},
         {"Release", Release},
         {"Cleanup", Cleanup},
         {"SetAITarget", SetAITarget},
         {"MoveTo", MoveTo},
         {"SetPosition", SetPosition},
         {"SetCamp", SetCamp},
         {"Wait", Wait},
         {"LoadAction", LoadAction},
         {"SetRoleID", SetRoleID},
         {"GetRoleId", GetRoleId},
         {"SetTypeA", SetTypeA},
         {"SetTypeB", SetTypeB},
         {"SetTypeC", SetTypeC},
         {"GetTypeA", GetTypeA},
         {"GetTypeB", GetTypeB},
         {"GetTypeC", GetTypeC},
         {"GetPosX", GetPosX},
         {"GetPosY", GetPosY},
         {"GetCDTimer", GetCDTimer},
         {"SetLevel", SetLevel},
         {"GetLevel", GetLevel},
         {"SetHp", SetHp},
         {"GetHp", GetHp},
         {"SetMaxHp", SetMaxHp},
         {"GetMaxHp", GetMaxHp},
         {"SetMp", SetMp},
         {"GetMp", GetMp},
         {"SetMaxMp", SetMaxMp},
         {"GetMaxMp", GetMaxMp},
         {"SetAttPhy", SetAttPhy},
         {"GetAttPhy", GetAttPhy},
         {"SetDefPhy", SetDefPhy},
         {"GetDefPhy", GetDefPhy},
         {"SetAttSkl", SetAttSkl},
         {"GetAttSkl", GetAttSkl},
         {"SetDefSkl", SetDefSkl},
         {"GetDefSkl", GetDefSkl},
         {"SetCritRate", SetCritRate},
         {"GetCritRate", GetCritRate},
         {"SetCritRateCoefficient", SetCritRateCoefficient},
         {"GetCritRateCoefficient", GetCritRateCoefficient},
         {"SetCritRateMax", SetCritRateMax},
         {"GetCritRateMax", GetCritRateMax},
         {"SetCritRateMin", SetCritRateMin},
         {"GetCritRateMin", GetCritRateMin},
         {"SetCriMul", SetCriMul},
         {"GetCriMul", GetCriMul},
         {"SetCritLvl", SetCritLvl},
         {"GetCritLvl", GetCritLvl},
         {"SetSkillLvl", SetSkillLvl},
         {"GetSkillLvl", GetSkillLvl},
         {"SetReMp", SetReMp},
         {"GetReMp", GetReMp},
         {"GetSP", GetSP},
         {"SetSP", SetSP},
         {"GetMaxSP", GetMaxSP},
         {"SetMaxSP", SetMaxSP},
         {"SetRoleName", SetRoleName},
         {"SetRoleNameByUnicode", SetRoleNameByUnicode},
         {"SetEffectId", SetEffectId},
         {"GetRoleHeadEffect", GetRoleHeadEffect},
         {"GetRoleName", GetRoleName},
         {"GetIZFinishTick", GetIZFinishTick},
         {"GetComboMaxNum", GetComboMaxNum},
         {"SetComboTimer", SetComboTimer},
         {"Revive", Revive},
         {"OnLevelUp", OnLevelUp},
         {"GetSKillPosByDir", GetSKillPosByDir},
         {"setSKillPosByDir", setSKillPosByDir},
         {"UsePlayerAI", UsePlayerAI},
         {"ResetPAI", ResetPAI},
         {"SetRoleElf", SetRoleElf},
         {"UseSklAfterRunTo", UseSklAfterRunTo},
         {"ChangeAct", ChangeAct},
         {"SetFlipX", SetFlipX},
         {"Dead", Dead},
         {"Disappear", Disappear},
         {"OnHurt", OnHurt},
         {"AIEnabled", AIEnabled},
         {"SetDeadAlphaOffSet", SetDeadAlphaOffSet},
         {"SetAI", SetAI},
         {"GetAIID", GetAIID},
         {"SetElemType", SetElemType},
         {"SetElemVal", SetElemVal},
         {"SetSpdScale", SetSpdScale},
         {"GetSpdScale", GetSpdScale},
         {"SetRoleScale", SetRoleScale},
         {"SetFightNum", SetFightNum},
         {"GetFightNum", GetFightNum},
         {"DelRoleEquipEffect", DelRoleEquipEffect},
         {"SetEquipEffectId", SetEquipEffectId},
         {"EquipRide", EquipRide},
         {"TakeOffRide", TakeOffRide},
         {"ChangeRideForm", ChangeRideForm},
         {"SetRoleEffect", SetRoleEffect},
         {"SetPetFramePer", SetPetFramePer},
         {"SetEnableSee", SetEnableSee},
         {"SetBornActID", SetBornActID},
         {"PlayBornSkill", PlayBornSkill},
         {"SetReviveCount", SetReviveCount},
         {"GetReviveCount", GetReviveCount}});
}

}  // namespace

int tolua_XRole_open(lua_State* L) {
    try {
        tolua_open(L);
        // The types are declared before any class is registered, as tolua++ needs their metatables
        // to exist by then. XEffect is only declared: it gets no class here, but the 'v' argument
        // of OnHurt is checked against its name.
        for (const char* type : {kEffect, kRole, kHeadEffect}) tolua_usertype(L, type);
        // No methods and no base here: tolua++ keeps the base and methods a
        // later (or earlier) binding of the name plate gives it.
        XLuaReg::Class(L, kHeadEffect, "");
        // Comes last, so if an earlier step throws, the role class is not registered and the log
        // holds the only sign of it.
        OpenRoleClass(L);
    } catch (...) {
        X_LOG_CATCH();
    }
    // Gives 0 results whether or not the steps above succeeded, so the caller can't tell a failure
    // from the return value.
    return 0;
}

// With no result returned, Lua's require records the module as true; scripts reach the class by
// its registered name, not through what require gives.
int luaopen_XRole(lua_State* L) { return tolua_XRole_open(L); }
