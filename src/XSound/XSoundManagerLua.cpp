/*
 * Gives scripts the sound manager's statics. Four templates, one for each call shape, check the
 * Lua arguments and then call the static they were built with; the one-line functions below tie
 * each static to its script name. When the arguments do not fit, the template returns through Fail
 * and the sound manager is not called.
 */
#include "XSound/XSoundManagerLua.h"

#include <cstdint>

#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XSound/XSoundManager.h"

namespace {

constexpr const char* kClass = "XSoundManager";

// The calls by shape: (id), (), (volume) and () giving a volume.
template <void (*Operation)(unsigned short)>
int ById(lua_State* L, const char* name) {
    XLuaArgs args(L);
    if (!args.Table(kClass).Number().End()) return args.Fail(name);
    // The class table is argument 1, so the id is argument 2. It is cut to 16 bits: 65541 becomes
    // 5.
    Operation(XLuaArgs::Int<uint16_t, uint32_t>(L, 2));
    // The returned number tells Lua how many results were pushed; here there are none.
    return 0;
}

template <void (*Operation)()>
int Plain(lua_State* L, const char* name) {
    XLuaArgs args(L);
    if (!args.Table(kClass).End()) return args.Fail(name);
    Operation();
    return 0;
}

template <void (*Operation)(float)>
int SetVolume(lua_State* L, const char* name) {
    XLuaArgs args(L);
    if (!args.Table(kClass).Number().End()) return args.Fail(name);
    Operation(XLuaArgs::Float(L, 2));
    return 0;
}

template <float (*Operation)()>
int GetVolume(lua_State* L, const char* name) {
    XLuaArgs args(L);
    if (!args.Table(kClass).End()) return args.Fail(name);
    // The volume is the one pushed result, hence the 1 returned.
    lua_pushnumber(L, Operation());
    return 1;
}

// Lua calls a function that takes only the state, so the static and the name for Fail are fixed
// here.
int PlaySoundByID(lua_State* L) { return ById<XSoundManager::PlaySoundByID>(L, "PlaySoundByID"); }
int StopSoundByID(lua_State* L) { return ById<XSoundManager::StopSoundByID>(L, "StopSoundByID"); }
int StopAllSound(lua_State* L) { return Plain<XSoundManager::StopAllSound>(L, "StopAllSound"); }
int ReleaseSound(lua_State* L) { return Plain<XSoundManager::ReleaseSound>(L, "ReleaseSound"); }
int PauseAllSound(lua_State* L) { return Plain<XSoundManager::PauseAllSound>(L, "PauseAllSound"); }
int ResumeAllSound(lua_State* L) { return Plain<XSoundManager::ResumeAllSound>(L, "ResumeAllSound"); }
int SetBackgroundMusicVolume(lua_State* L) {
    return SetVolume<XSoundManager::SetBackgroundMusicVolume>(L, "SetBackgroundMusicVolume");
}
int SetEffectsVolume(lua_State* L) { return SetVolume<XSoundManager::SetEffectsVolume>(L, "SetEffectsVolume"); }
int GetBackgroundMusicVolume(lua_State* L) {
    return GetVolume<XSoundManager::GetBackgroundMusicVolume>(L, "GetBackgroundMusicVolume");
}
int GetEffectsVolume(lua_State* L) { return GetVolume<XSoundManager::GetEffectsVolume>(L, "GetEffectsVolume"); }

}  // namespace

// Each string is the name a script calls; keep it the same as the one its function passes on for
// Fail.
int tolua_XSoundManager_open(lua_State* L) {
    XLuaReg::Class(L, kClass, "",
                   {{"PlaySoundByID", PlaySoundByID},
                    {"StopSoundByID", StopSoundByID},
                    {"StopAllSound", StopAllSound},
                    {"ReleaseSound", ReleaseSound},
                    {"PauseAllSound", PauseAllSound},
                    {"ResumeAllSound", ResumeAllSound},
                    {"SetBackgroundMusicVolume", SetBackgroundMusicVolume},
                    {"SetEffectsVolume", SetEffectsVolume},
                    {"GetBackgroundMusicVolume", GetBackgroundMusicVolume},
                    {"GetEffectsVolume", GetEffectsVolume}});
    return 1;
}
