// Natives of the bridge test's driver class: they stand in for the GL thread
// and the scripts, which make the bridge's outgoing calls and run its ticks.
// Built with the library's own natives into a test library of its own.
#include <jni.h>
#include <tolua++.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/XGameStateManger.h"
#include "Game/XLoginState.h"
#include "SDK/XJavaEventQueue.h"
#include "SDK/XSdkManager.h"
#include "XHelper/XTable/XEdition.h"
#include "XEvent/XEventLua.h"
#include "XBase/XScreenGlobals.h"
#include "XUI/XUILua.h"
#include "XHelper/XTable/XTableFile.h"
#include "XUI/Control/XControlLua.h"
#include "XUI/Control/XInputText.h"
#include "XUI/XBaseWindowLua.h"
#include "engine/base/Touch.h"
#include "engine/gl/GLView.h"
#include "engine/script/LuaEngine.h"
#include "engine/text/IMEDispatcher.h"
#include "engine/text/TextFieldTTF.h"
#include "platform/JavaSide.h"

namespace {

// The engine's Lua state with handlers that note every event the bridge and
// the state machine raise, as "event <id> (<arguments>)".
lua_State* Script() {
    static lua_State* s_L = [] {
        lua_State* L = eng::LuaEngine::getInstance()->getLuaState();
        tolua_XEvent_open(L);
        tolua_XUI_Open(L);
        luaL_dostring(L,
                      "got = '' "
                      "local function note(id) return function(...) "
                      "  local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
                      "  got = got .. 'event ' .. id .. ' (' .. table.concat(t, ', ') .. ')\\n' end end "
                      "for _, id in ipairs({0, 36, 45, 47, 48, 49, 50, 52, 53, 54, 210, 215}) do RegEvent(id, note(id)) end");
        lua_settop(L, 0);
        return L;
    }();
    return s_L;
}

// The script events noted since the last look, one a line.
std::string TakeEvents() {
    lua_State* L = Script();
    lua_getglobal(L, "got");
    std::string events = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, 0);
    luaL_dostring(L, "got = ''");
    return events;
}

// A headless GL view (64 x 48) for what the tests draw.
void View() {
    static std::unique_ptr<eng::GLView> s_pView(eng::GLView::create(64, 48));
}

eng::TextFieldTTF& Field() {
    static eng::TextFieldTTF s_oField;
    return s_oField;
}

// A shown text input on a headless GL view (its text is really drawn), known
// to the scripts as `input`.
XInputText& InputText() {
    static XInputText* s_pInput = [] {
        View();
        lua_State* L = Script();
        tolua_XBaseWindow_open(L);
        XControlLua::Open(L);
        auto* input = static_cast<XInputText*>(XInputText::Create());
        input->SetSize(100, 30);
        input->ShowWindow(true);
        tolua_pushusertype(L, input, "XInputText");
        lua_setglobal(L, "input");
        return input;
    }();
    return *s_pInput;
}

std::string Text(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::string Bytes(JNIEnv* env, jbyteArray bytes) {
    std::string copy(size_t(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, jsize(copy.size()), reinterpret_cast<jbyte*>(&copy[0]));
    return copy;
}

}  // namespace

extern "C" {

#define XC_DRIVER(type, name) JNIEXPORT type JNICALL Java_org_xclient_XBridgeDriver_##name

XC_DRIVER(jboolean, loadChargeTable)(JNIEnv* env, jclass, jstring text) {
    std::string bytes = Text(env, text);
    return XTableFile::stCharge.LoadTable(&bytes[0], int(bytes.size())) == 1 ? JNI_TRUE : JNI_FALSE;
}

XC_DRIVER(void, setEdition)(JNIEnv*, jclass, jint edition) { g_wChannelNum = uint16_t(edition); }

XC_DRIVER(void, sendCharge)(JNIEnv*, jclass, jint id) { XSdkManager::SendCharge(id); }

XC_DRIVER(void, setZoneID)(JNIEnv*, jclass, jint id) { XSdkManager::SetZoneID(id); }

XC_DRIVER(void, playVideo)(JNIEnv*, jclass) { XSdkManager::PlayVideo("intro"); }

XC_DRIVER(void, showGoogleShop)(JNIEnv* env, jclass, jstring id) { XSdkManager::ShowGoogleShop(Text(env, id).c_str()); }

XC_DRIVER(void, showUIMail)(JNIEnv* env, jclass, jbyteArray a, jbyteArray b, jbyteArray c) {
    XSdkManager::ShowUIMail(Bytes(env, a).c_str(), Bytes(env, b).c_str(), Bytes(env, c).c_str());
}

XC_DRIVER(jstring, getVersion)(JNIEnv* env, jclass) {
    const char* version = XSdkManager::getVersion();
    return version ? env->NewStringUTF(version) : nullptr;
}

XC_DRIVER(jint, playPackSound)(JNIEnv* env, jclass, jboolean music, jstring path, jstring pack, jint offset,
                               jint length) {
    const std::string full = Text(env, path), packPath = Text(env, pack);
    if (!music) return plat::javaSide().playEffect(full.c_str(), false, packPath.c_str(), uint32_t(offset), uint32_t(length));
    plat::javaSide().playBackgroundMusic(full.c_str(), true, packPath.c_str(), uint32_t(offset), uint32_t(length));
    return -1;
}

// One logic tick: what Java threads handed over, the state machine's flags and
// the town's head images; returns the script events raised, one a line.
XC_DRIVER(jstring, glTick)(JNIEnv* env, jclass) {
    Script();
    XJavaEventQueue::RunPending();
    XGameStateManger::OnFrame();
    XSdkManager::OnHeadImageCallBack();
    return env->NewStringUTF(TakeEvents().c_str());
}

// One drawn frame of state n as the current state, the five states made and
// the login state's start script run (its screen is the scripts' now); the
// script events raised, one a line.
XC_DRIVER(jstring, stateFrame)(JNIEnv* env, jclass, jint n) {
    Script();
    View();
    for (uint8_t byState = 0; byState < XGameStateManger::STATE_COUNT; ++byState) XGameStateManger::Create(byState);
    static_cast<XLoginState*>(XGameStateManger::GetGameState(XGameStateManger::GS_LOGIN))->m_byStep =
        XLoginState::STEP_DONE;
    XGameStateManger::m_byState = uint8_t(n);
    XGameStateManger::OnDraw();
    return env->NewStringUTF(TakeEvents().c_str());
}

XC_DRIVER(void, setScreen)(JNIEnv*, jclass, jfloat scale, jint height) {
    SCR_SCALE = scale;
    SCR_H = uint16_t(height);
}

// Runs a chunk as the scripts do: what it returns as text ("" for nothing), or
// "ERROR " and the error.
XC_DRIVER(jstring, runScript)(JNIEnv* env, jclass, jstring chunk) {
    lua_State* L = Script();
    std::string answer;
    if (luaL_loadstring(L, Text(env, chunk).c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        answer = std::string("ERROR ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
    else if (lua_isstring(L, -1))
        answer = lua_tostring(L, -1);
    lua_settop(L, 0);
    return env->NewStringUTF(answer.c_str());
}

XC_DRIVER(void, attachTextField)(JNIEnv*, jclass) { Field().attachWithIME(); }

XC_DRIVER(jstring, typedFrame)(JNIEnv* env, jclass) {
    eng::IMEDispatcher::instance().dispatchTyped();
    return env->NewStringUTF(Field().getContentText());
}

// A tap inside the text input: it takes the input method.
XC_DRIVER(void, tapInputText)(JNIEnv*, jclass) {
    eng::Touch touch;
    touch.setTouchInfo(1, 5.0f, 5.0f);
    InputText().ccTouchBegan(&touch, nullptr);
}

// The next frame's hand-over, then what the scripts read from the input.
XC_DRIVER(jstring, inputTextFrame)(JNIEnv* env, jclass) {
    eng::IMEDispatcher::instance().dispatchTyped();
    lua_State* L = Script();
    luaL_dostring(L, "return input:GetText()");
    const std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_settop(L, 0);
    return env->NewStringUTF(text.c_str());
}

}  // extern "C"
