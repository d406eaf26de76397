/*
 * Binds the game states and their manager to Lua. A script call lands in a small function that
 * hands its class, name, argument kinds and a lambda to XLuaMethod; the lambda reads arguments
 * from index 2 on and pushes its result through Push. The registration functions at the end
 * declare the type names first and then list those functions per class. Apart from the classes,
 * nativeGetIZGuardInfo copies a Lua table of dungeon guards into the instance dungeon's map, which
 * must exist by then.
 */
#include "Game/XGameStateLua.h"

#include <type_traits>

#include "Game/XCityState.h"
#include "Game/XEventsIZState.h"
#include "Game/XGameStateManger.h"
#include "Game/XInstZoneState.h"
#include "Game/XSelRoleState.h"
#include "SDK/XSdkManagerLua.h"
#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaMethod.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XHelper/XLua/XLuaStackTop.h"
#include "XHelper/XTable/XEdition.h"
#include "XMap/XEventsIZMap.h"
#include "XMap/XIZMap.h"

namespace {

// These names serve both the type declarations and the argument checks, so a change here changes
// the name scripts use.
const char* const kBase = "XGameSateBase";
const char* const kCity = "XCityState";
// This name and kEventsIZ are also template arguments by reference, so they must remain named
// objects and cannot become literals.
const char* const kInstZone = "XInstZoneState";
const char* const kSelRole = "XSelRoleState";
const char* const kEventsIZ = "XEventsIZState";
const char* const kManager = "XGameStateManger";
const char* const kMap = "XMap";
const char* const kIZMap = "XIZMap";
const char* const kEventsIZMap = "XEventsIZMap";
const char* const kRole = "XRole";

using M = XGameStateManger;

// The Lua type name of each object a function gives; null reaches Lua as nil.
const char* TypeOf(XGameSateBase*) { return kBase; }
// The overload follows the pointer's declared type, not the object behind it. A town state held as
// XGameSateBase* goes out as "XGameSateBase", which is why scripts need ToCityState and its like.
const char* TypeOf(XCityState*) { return kCity; }
const char* TypeOf(XInstZoneState*) { return kInstZone; }
const char* TypeOf(XSelRoleState*) { return kSelRole; }
const char* TypeOf(XEventsIZState*) { return kEventsIZ; }
const char* TypeOf(XMap*) { return kMap; }
const char* TypeOf(XIZMap*) { return kIZMap; }
const char* TypeOf(XEventsIZMap*) { return kEventsIZMap; }
const char* TypeOf(XRole*) { return kRole; }

template <typename T>
int Push(lua_State* L, T* object) {
    // The object pointer itself is pushed. A new result type needs its own TypeOf above.
    tolua_pushusertype(L, object, TypeOf(object));
    return 1;
}
int Push(lua_State* L, lua_Number value) {
    tolua_pushnumber(L, value);
    return 1;
}
// For text this plain function is preferred to the template, which would look for a TypeOf of
// characters.
int Push(lua_State* L, const char* text) {
    // A null text reaches the script as an empty string, not as nil.
    tolua_pushstring(L, text ? text : "");
    return 1;
}

// An integer argument: truncated to 32 bits unsigned, then cut to the field.
template <typename Field>
Field U(lua_State* L, int index) {
    // For a uint8_t field 300 becomes 300 - 256 = 44; the value is wrapped, not limited to 255.
    return XLuaArgs::Int<Field, uint32_t>(L, index);
}

// A manager function: a colon call on the manager's class table.
template <typename Body>
int Manager(lua_State* L, const char* name, const char* kinds, Body body) {
    // Each letter of kinds describes one argument after the class table: n a number, s a string, b
    // a boolean, u an object, B a boolean that may be left out. The letters must agree with what
    // the body reads, starting at index 2.
    return XLuaMethod::Static(L, kManager, name, kinds, kBase, body);
}

// ---- the manager ------------------------------------------------------------

int ChangeState(lua_State* L) {
    return Manager(L, "ChangeState", "n", [](lua_State* S) { M::ChangeState(U<uint8_t>(S, 2)); });
}
int GetGameState(lua_State* L) {
    // The result has the base type even for a town or dungeon state, and is nil when there is no
    // such state.
    return Manager(L, "GetGameState", "n", [](lua_State* S) { return Push(S, M::GetGameState(U<uint8_t>(S, 2))); });
}
int GetCurrState(lua_State* L) {
    return Manager(L, "GetCurrState", "", [](lua_State* S) { return Push(S, lua_Number(M::m_byState)); });
}
int OnJump(lua_State* L) {
    return Manager(L, "OnJump", "", [](lua_State*) { M::OnJump(); });
}
int SetShowJoystick(lua_State* L) {
    // Index 2 is the number and index 3 the boolean, in the order of "nb".
    return Manager(L, "SetShowJoystick", "nb",
                   [](lua_State* S) { M::SetShowJoystick(U<uint8_t>(S, 2), XLuaArgs::Bool(S, 3)); });
}
int SetCityTouch(lua_State* L) {
    return Manager(L, "SetCityTouch", "n", [](lua_State* S) { M::SetCityTouch(U<uint8_t>(S, 2)); });
}
int SetJoyStickStates(lua_State* L) {
    return Manager(L, "SetJoyStickStates", "nb",
                   [](lua_State* S) { M::SetJoyStickStates(U<uint8_t>(S, 2), XLuaArgs::Bool(S, 3)); });
}
int UseSkillByDir(lua_State* L) {
    return Manager(L, "UseSkillByDir", "n", [](lua_State* S) { M::UseSkillByDir(U<uint8_t>(S, 2)); });
}
int GetActivityRoleID(lua_State* L) {
    return Manager(L, "GetActivityRoleID", "sn", [](lua_State* S) {
        // The count is converted to lua_Number explicitly, which selects the number form of Push.
        return Push(S, lua_Number(M::GetActivityRoleID(XLuaArgs::Str(S, 2), U<uint8_t>(S, 3))));
    });
}
int SetHEARTBEAT_REQ(lua_State* L) {
    return Manager(L, "SetHEARTBEAT_REQ", "n", [](lua_State* S) { M::m_byHEARTBEAT_REQ = U<uint8_t>(S, 2); });
}
int OnReLoadGame(lua_State* L) {
    // Script code can reach this in the middle of a state's tick, so XCityState::OnFrame tests its
    // map before each step that uses it.
    return Manager(L, "OnReLoadGame", "", [](lua_State*) { M::OnReLoadGame(); });
}
int SetCheckWaiting(lua_State* L) {
    return Manager(L, "SetCheckWaiting", "n", [](lua_State* S) { M::SetCheckWaiting(U<uint8_t>(S, 2)); });
}
int GetCheckWaiting(lua_State* L) {
    return Manager(L, "GetCheckWaiting", "", [](lua_State* S) { return Push(S, lua_Number(M::m_byCheckWaiting)); });
}
int NetClose(lua_State* L) {
    return Manager(L, "NetClose", "", [](lua_State*) { M::NetClose(); });
}
int OnNetReLoadSucc(lua_State* L) {
    return Manager(L, "OnNetReLoadSucc", "", [](lua_State*) { M::OnNetReLoadSucc(); });
}
int OnNetReLoadFaild(lua_State* L) {
    return Manager(L, "OnNetReLoadFaild", "", [](lua_State*) { M::OnNetReLoadFaild(); });
}
int GetCurrMap(lua_State* L) {
    return Manager(L, "GetCurrMap", "", [](lua_State* S) { return Push(S, M::GetCurrMap()); });
}
int GetPalluID(lua_State* L) {
    return Manager(L, "GetPalluID", "", [](lua_State* S) { return Push(S, M::GetPalluID()); });
}
int SetRoleName(lua_State* L) {
    return Manager(L, "SetRoleName", "s", [](lua_State* S) { M::SetRoleName(XLuaArgs::Str(S, 2)); });
}
int OnResetLoadInfo(lua_State* L) {
    // The false at the end is the value used when the script leaves the argument out.
    return Manager(L, "OnResetLoadInfo", "B", [](lua_State* S) { M::OnResetLoadInfo(XLuaArgs::Bool(S, 2, false)); });
}
// The game ends on the next tick.
int SetNextFrameExitGame(lua_State* L) {
    return Manager(L, "SetNextFrameExitGame", "", [](lua_State*) { M::m_byNextFrameExitGame = 255; });
}
int CameraEffect(lua_State* L) {
    return Manager(L, "CameraEffect", "n", [](lua_State* S) { M::CameraEffect(U<uint16_t>(S, 2)); });
}
int SetIZStart(lua_State* L) {
    return Manager(L, "SetIZStart", "", [](lua_State*) { M::SetIZStart(); });
}

// ---- the states ---------------------------------------------------------------

// A state's cast: the state given as a base, as `State` when it is one.
template <typename State>
int Cast(lua_State* L, const char* owner, const char* name) {
    // The argument is accepted as the base type and then tested at run time.
    return XLuaMethod::Static(L, owner, name, "u", kBase, [](lua_State* S) {
        // A state of another class gives null and so nil, which lets a script test what kind of
        // state it holds.
        return Push(S, dynamic_cast<State*>(XLuaArgs::Object<XGameSateBase>(S, 2)));
    });
}

// A method of a state of class `owner`.
template <typename State, typename Body>
int StateMethod(lua_State* L, const char* owner, const char* name, const char* kinds, Body body) {
    // kRole is the object type passed on for a "u" argument, as AddRole and SetPlayerAvatar need
    // it. A method taking another kind of object needs its own call.
    return XLuaMethod::Call<State>(L, owner, name, kinds, kRole, body);
}

int ToCityState(lua_State* L) { return Cast<XCityState>(L, kCity, "ToCityState"); }
int CityGetMap(lua_State* L) {
    // The town's map is null before the first successful entry and after a reload, so scripts can
    // receive nil here.
    return StateMethod<XCityState>(L, kCity, "GetMap", "", [](XCityState& s, lua_State* S) { return Push(S, s.GetMap()); });
}
int SetMapId(lua_State* L) {
    // The id is cut to 16 bits. 65535 means no town, with which XCityState::OnInit returns 0.
    return StateMethod<XCityState>(L, kCity, "SetMapId", "n",
                                   [](XCityState& s, lua_State* S) { s.SetMapId(U<uint16_t>(S, 2)); });
}
int GetMapId(lua_State* L) {
    return StateMethod<XCityState>(L, kCity, "GetMapId", "",
                                   [](XCityState& s, lua_State* S) { return Push(S, lua_Number(s.GetMapId())); });
}

int ToSelRoleState(lua_State* L) { return Cast<XSelRoleState>(L, kSelRole, "ToSelRoleState"); }
int SelRoleGetMap(lua_State* L) {
    return StateMethod<XSelRoleState>(L, kSelRole, "GetMap", "",
                                      [](XSelRoleState& s, lua_State* S) { return Push(S, s.GetMap()); });
}
int GetRoleByID(lua_State* L) {
    return StateMethod<XSelRoleState>(L, kSelRole, "GetRoleByID", "n", [](XSelRoleState& s, lua_State* S) {
        // The id is cut to 8 bits, so 257 asks for role 1.
        return Push(S, s.GetRoleByID(U<uint8_t>(S, 2)));
    });
}
int AddRole(lua_State* L) {
    return StateMethod<XSelRoleState>(L, kSelRole, "AddRole", "u", [](XSelRoleState& s, lua_State* S) {
        s.AddRole(XLuaArgs::Object<XRole>(S, 2));
    });
}

// The six functions the two dungeon states share, for the state `State`
// bound as the Lua class `owner`.
template <typename State, const char* const& owner>
struct XIZStateFuncs {
    // Static members without captured data, so their addresses serve as plain Lua functions; each
    // state class gets a separate set.
    static int GetMap(lua_State* L) {
        return StateMethod<State>(L, owner, "GetMap", "", [](State& s, lua_State* S) { return Push(S, s.GetMap()); });
    }
    static int SetIZId(lua_State* L) {
        // The dungeon id is 16 bits wide: 65537 arrives as 1.
        return StateMethod<State>(L, owner, "SetIZId", "n", [](State& s, lua_State* S) { s.SetIZId(U<uint16_t>(S, 2)); });
    }
    static int GetIZId(lua_State* L) {
        return StateMethod<State>(L, owner, "GetIZId", "",
                                  [](State& s, lua_State* S) { return Push(S, lua_Number(s.GetIZId())); });
    }
    static int GetPlayerAvatar(lua_State* L) {
        return StateMethod<State>(L, owner, "GetPlayerAvatar", "",
                                  [](State& s, lua_State* S) { return Push(S, s.GetPlayerAvatar()); });
    }
    static int SetPlayerAvatar(lua_State* L) {
        return StateMethod<State>(L, owner, "SetPlayerAvatar", "u", [](State& s, lua_State* S) {
            s.SetPlayerAvatar(XLuaArgs::Object<XRole>(S, 2));
        });
    }
    // The cast comes in as a parameter because its Lua name differs between the two classes, while
    // the other five entries are the same.
    static void Open(lua_State* L, const char* castName, lua_CFunction cast) {
        XLuaReg::Class(L, owner, kBase,
                       {{castName, cast},
                        {"GetMap", GetMap},
                        {"SetIZId", SetIZId},
                        {"GetIZId", GetIZId},
                        {"GetPlayerAvatar", GetPlayerAvatar},
                        {"SetPlayerAvatar", SetPlayerAvatar}});
    }
};

int ToIZState(lua_State* L) { return Cast<XInstZoneState>(L, kInstZone, "ToIZState"); }
int ToEventsIZState(lua_State* L) { return Cast<XEventsIZState>(L, kEventsIZ, "ToEventsIZState"); }

// ---- the guard hand-over ---------------------------------------------------------

// Field `key` of the table at `index`, pushed; a number key counts from 0.
void PushField(lua_State* L, int index, const char* key) {
    // The index must count from the bottom of the stack: the key pushed here would shift a
    // negative one. The raw read then replaces the key with its value and runs no metamethod.
    lua_pushstring(L, key);
    lua_rawget(L, index);
}
// A number field, cut to Value; anything but a number reads as 0.
template <typename Value>
Value NumberField(lua_State* L, int index, const char* key) {
    PushField(L, index, key);
    // The type is tested strictly, so the string "5" reads as 0 although Lua could convert it.
    const Value value = lua_type(L, -1) == LUA_TNUMBER ? U<Value>(L, -1) : Value(0);
    // Leaves the stack as it was, so fields can be read one after another with the same index.
    lua_pop(L, 1);
    return value;
}
// Entry `key` of the table at `index` pushed when it is a table; nothing
// pushed and false otherwise.
bool TableAt(lua_State* L, int index, int key) {
    // A missing entry arrives as nil and is popped below. After true the table stays on the stack
    // for the caller to remove.
    lua_rawgeti(L, index, key);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}
bool TableField(lua_State* L, int index, const char* key) {
    // Keeps the same agreement as TableAt: one value more on the stack after true, none after
    // false.
    PushField(L, index, key);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// Stage `stage`'s guards from its table at the top of the stack.
void ReadStage(lua_State* L, XIZMap& map, uint8_t stage) {
    const int nStage = lua_gettop(L);
    // The count is cut to 8 bits before it is limited, so 260 reads as 4.
    uint8_t count = NumberField<uint8_t>(L, nStage, "Num");
    // A count of GUARDS or more becomes GUARDS, so j below never leaves the stage's row.
    if (count > XIZMap::GUARDS - 1) count = XIZMap::GUARDS;
    // Without a "Guard" table the stage keeps the guards it had.
    if (!TableField(L, nStage, "Guard")) return;
    const int nGuards = lua_gettop(L);
    // The entries start at 0, not at Lua's usual 1. The first one that is no table ends the loop,
    // and guards from there on keep their former values.
    for (uint8_t j = 0; j < count && TableAt(L, nGuards, j); ++j) {
        const int nGuard = lua_gettop(L);
        XIZMap::tagGuard& guard = map.m_astGuard[stage][j];
        // A missing or non-numeric field is written as 0 and replaces the old value.
        guard.m_wRoleID = NumberField<uint16_t>(L, nGuard, "id");
        guard.m_wX = NumberField<uint16_t>(L, nGuard, "PosX");
        guard.m_wY = NumberField<uint16_t>(L, nGuard, "PosY");
        // Removes this guard's table so that the next one lands at the same height. The "Guard"
        // table stays behind for HandOverGuards to drop.
        lua_pop(L, 1);
    }
}

// The instance dungeon's map when its state and map exist; none is made here.
XIZMap* GuardMap() {
    // A null state or one of another class makes the cast null, and the guard information is then
    // ignored.
    auto* state = dynamic_cast<XInstZoneState*>(M::GetGameState(M::GS_INSTZONE));
    return state ? state->GetMap() : nullptr;
}

// The expected shape is StageNum, GuardLvl and Info, where Info[0] and Info[1] are stages. A stage
// has Num and Guard, and Guard[0] onwards are tables with id, PosX and PosY.
void HandOverGuards(lua_State* L) {
    const int nInfo = lua_gettop(L);
    // With no arguments the top is 0, which is not a valid index, so it is tested before the table
    // check.
    if (!nInfo || !lua_istable(L, nInfo)) return;
    const uint8_t stages = NumberField<uint8_t>(L, nInfo, "StageNum");
    const uint32_t level = NumberField<uint32_t>(L, nInfo, "GuardLvl");
    XIZMap* map = GuardMap();
    // Other stage counts are refused before anything is written. The test sees the value cut to 8
    // bits: 258 counts as 2.
    if ((stages != 1 && stages != 2) || !map) return;
    // Only edition 100 gets the stage count and level; the guards below are copied in every
    // edition.
    if (XEditionIs100()) {
        map->m_byGuardNum = stages;
        // The level is read in 32 bits and cut here, so 300 is stored as 44.
        map->m_byGuardLvl = static_cast<uint8_t>(level);
    }
    if (!TableField(L, nInfo, "Info")) return;
    const int nStages = lua_gettop(L);
    // The count is tested before TableAt pushes, so nothing is left over when the loop ends. A
    // stage that is no table ends it early.
    for (uint8_t i = 0; i < stages && TableAt(L, nStages, i); ++i) {
        ReadStage(L, *map, i);
        // Drops the stage's table together with the "Guard" table that ReadStage may have left, so
        // the next stage is again at the top.
        lua_settop(L, nStages);
    }
}

// ---- registration ---------------------------------------------------------------------

void DeclareTypes(lua_State* L, std::initializer_list<const char*> types) {
    // The tolua library is opened first because the type declarations rely on its tables.
    tolua_open(L);
    // A list names the class, its base and the object types its functions take or return, so they
    // are known before scripts use them.
    for (const char* type : types) tolua_usertype(L, type);
}

// Each registration runs with every exception caught; 0 results.
template <typename Body>
int Open(Body body) {
    try {
        // An exception ends only this body; registrations it had already made stay in place.
        body();
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

}  // namespace

int tolua_XGameStateBase_open(lua_State* L) {
    return Open([L] {
        DeclareTypes(L, {kBase});
        // The empty base name makes this the root of the state classes, and it has no functions of
        // its own.
        XLuaReg::Class(L, kBase, "");
    });
}

int tolua_XCityState_open(lua_State* L) {
    return Open([L] {
        // kMap is declared here because GetMap returns a map.
        DeclareTypes(L, {kBase, kMap, kCity});
        XLuaReg::Class(L, kCity, kBase,
                       {{"ToCityState", ToCityState}, {"GetMap", CityGetMap}, {"SetMapId", SetMapId}, {"GetMapId", GetMapId}});
    });
}

int tolua_XInstZoneState_open(lua_State* L) {
    return Open([L] {
        DeclareTypes(L, {kInstZone, kIZMap, kBase, kRole});
        // The class name given as template argument must be the one declared above, since the
        // functions check their object against it.
        XIZStateFuncs<XInstZoneState, kInstZone>::Open(L, "ToIZState", ToIZState);
    });
}

int tolua_XSelRoleState_open(lua_State* L) {
    return Open([L] {
        // kRole is needed by both GetRoleByID, which returns a role, and AddRole, which takes one.
        DeclareTypes(L, {kSelRole, kRole, kBase});
        XLuaReg::Class(L, kSelRole, kBase,
                       {{"ToSelRoleState", ToSelRoleState},
                        {"GetMap", SelRoleGetMap},
                        {"GetRoleByID", GetRoleByID},
                        {"AddRole", AddRole}});
    });
}

int tolua_XEventsIZState_open(lua_State* L) {
    return Open([L] {
        // The events dungeon has its own map type, so kEventsIZMap takes the place of kIZMap.
        DeclareTypes(L, {kEventsIZMap, kEventsIZ, kBase, kRole});
        XIZStateFuncs<XEventsIZState, kEventsIZ>::Open(L, "ToEventsIZState", ToEventsIZState);
    });
}

int tolua_XGameStateManger_open(lua_State* L) {
    return Open([L] {
        DeclareTypes(L, {kManager, kBase, kMap});
        // The manager has no base class. Its functions are called on the class table, never on an
        // object.
        XLuaReg::Class(L, kManager, "",
                       {{"ChangeState", ChangeState},
                        {"GetGameState", GetGameState},
                        {"GetCurrState", GetCurrState},
                        {"OnJump", OnJump},
                        {"SetShowJoystick", SetShowJoystick},
                        {"SetCityTouch", SetCityTouch},
                        {"SetJoyStickStates", SetJoyStickStates},
                        {"UseSkillByDir", UseSkillByDir},
                        {"GetActivityRoleID", GetActivityRoleID},
                        {"SetHEARTBEAT_REQ", SetHEARTBEAT_REQ},
                        {"OnReLoadGame", OnReLoadGame},
                        {"SetCheckWaiting", SetCheckWaiting},
                        {"GetCheckWaiting", GetCheckWaiting},
                        {"NetClose", NetClose},
                        {"OnNetReLoadSucc", OnNetReLoadSucc},
                        {"OnNetReLoadFaild", OnNetReLoadFaild},
                        {"GetCurrMap", GetCurrMap},
                        {"GetPalluID", GetPalluID},
                        {"SetRoleName", SetRoleName},
                        {"OnResetLoadInfo", OnResetLoadInfo},
                        {"SetNextFrameExitGame", SetNextFrameExitGame},
                        {"CameraEffect", CameraEffect},
                        {"SetIZStart", SetIZStart}});
    });
}

// Lua's require looks for names beginning with luaopen_ in a C module. These six run the same
// registrations one class at a time.
int luaopen_XGameStateBase(lua_State* L) { return tolua_XGameStateBase_open(L); }
int luaopen_XCityState(lua_State* L) { return tolua_XCityState_open(L); }
int luaopen_XInstZoneState(lua_State* L) { return tolua_XInstZoneState_open(L); }
int luaopen_XSelRoleState(lua_State* L) { return tolua_XSelRoleState_open(L); }
int luaopen_XEventsIZState(lua_State* L) { return tolua_XEventsIZState_open(L); }
int luaopen_XGameStateManger(lua_State* L) { return tolua_XGameStateManger_open(L); }

int tolua_GameState_Open(lua_State* L) {
    return Open([L] {
        // The state numbers come from the manager's own constants, so scripts can pass them to
        // ChangeState and compare them with GetCurrState.
        XLuaReg::Number(L, "GS_LOGIN", M::GS_LOGIN);
        XLuaReg::Number(L, "GS_SELECTROLE", M::GS_SELECTROLE);
        XLuaReg::Number(L, "GS_CITY", M::GS_CITY);
        XLuaReg::Number(L, "GS_INSTZONE", M::GS_INSTZONE);
        XLuaReg::Number(L, "GS_EVENTSIZ", M::GS_EVENTSIZ);
        XLuaReg::Function(L, "nativeGetIZGuardInfo", lua_nativeGetIZGuardInfo);
        // The base class goes first because the four state classes after it name it as their base.
        // Each of these registrations catches its own exceptions, so a failure in one does not
        // keep the next from running.
        tolua_XGameStateBase_open(L);
        tolua_XCityState_open(L);
        tolua_XInstZoneState_open(L);
        tolua_XSelRoleState_open(L);
        tolua_XEventsIZState_open(L);
        tolua_XGameStateManger_open(L);
        tolua_XSdkManager_open(L);
    });
}

// The table is the last argument. The stack is as it was on every way out.
int lua_nativeGetIZGuardInfo(lua_State* L) {
    try {
        // Must exist before the hand-over starts: HandOverGuards leaves the "Info" table on the
        // stack and relies on this object to remove it.
        XLuaStackTop top(L);
        HandOverGuards(L);
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}
