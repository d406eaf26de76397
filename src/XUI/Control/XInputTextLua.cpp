/*
 * Gives Lua scripts the text, placeholder and clear functions of the input field. Each entry is a
 * lambda that passes an adapter over the base window to the shared Do or Get template.
 */
#include "XUI/Control/XInputTextLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XInputText.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
constexpr const char* kInput = "XInputText";

// The self check has made sure the window is a text input.
XInputText& Input(XBaseWindow& window) { return static_cast<XInputText&>(window); }

const char* GetText(XBaseWindow& w) { return Input(w).GetText(); }
void SetStr(XBaseWindow& w, const char* s) { Input(w).SetStr(s); }
void SetTextVirtual(XBaseWindow& w, const char* s) { Input(w).setText(s); }
void SetText(XBaseWindow& w, const char* s) { Input(w).SetText(s); }
void Clear(XBaseWindow& w) { Input(w).Clear(); }

// The name becomes both the Lua key and the name given to Do, so the two cannot differ. The lambda
// captures nothing, which lets it convert to a plain function pointer.
#define X_INPUT_DO(name, fn) {#name, [](lua_State* s) { return Bind::Do<&fn>(s, kInput, #name); }}

}  // namespace

void XInputTextLua::Open(lua_State* L) {
    try {
        XLuaReg::Methods(L, kInput,
                         {{"GetText", [](lua_State* s) { return Bind::Get<&GetText>(s, kInput, "GetText"); }},
                          X_INPUT_DO(SetStr, SetStr),
                          X_INPUT_DO(setText, SetTextVirtual),
                          X_INPUT_DO(SetText, SetText),
                          X_INPUT_DO(Clear, Clear)});
    } catch (...) {
        X_LOG_CATCH();
    }
}
