/*
 * Makes the label's methods callable from Lua under the class table that kLabel names. Most rows
 * pair a script name with a small adapter, which casts the window to XLabel and forwards the
 * arguments through the binder. The two functions that end a rich text also accept shorter
 * argument lists, so they go through XLuaOverload with one candidate for each form. A script
 * builds rich text by calling addBegin, then the add functions, then one of the end functions. No
 * state is held here apart from the constant tables of candidates.
 */
#include "XUI/Control/XLabelLua.h"

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaOverload.h"
#include "XHelper/XLua/XLuaReg.h"
#include "XUI/Control/XLabel.h"
#include "XUI/XWindowLuaBind.h"

namespace {

using Bind = XWindowLuaBind;
constexpr const char* kLabel = "XLabel";
// Used when a script leaves out the size or the space, and shared by addEnd and addEndAutoScale.
constexpr uint8_t kRichSize = 16;   // addEnd's defaults
constexpr uint8_t kRichSpace = 4;

// The self check has made sure the window is a label.
XLabel& Label(XBaseWindow& window) { return static_cast<XLabel&>(window); }

// The adapters are free functions with the window as first parameter, the form in which the binder
// takes its target as a template argument.
void SetText(XBaseWindow& w, const char* s) { Label(w).setText(s); }
void SetTextAutoScale(XBaseWindow& w, const char* s) { Label(w).setTextAutoScale(s); }
void SetTextByGB2132(XBaseWindow& w, const char* s) { Label(w).setTextByGB2132(s); }
void SetTextByGB2132AutoScale(XBaseWindow& w, const char* s) { Label(w).setTextByGB2132AutoScale(s); }
// UTF-16 text arrives in a type of its own, which keeps it apart from the const char* of the other
// encodings; Text() gives the units the label expects.
void SetTextByUnicode(XBaseWindow& w, Bind::XUtf16 s) { Label(w).setTextByUnicode(s.Text()); }
void SetTextByUnicodeAutoScale(XBaseWindow& w, Bind::XUtf16 s) { Label(w).setTextByUnicodeAutoScale(s.Text()); }
void SetTextColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Label(w).setTextColor(r, g, b); }
void SetHAlign(XBaseWindow& w, uint8_t n) { Label(w).setHorizontalAlignment(n); }
void SetVAlign(XBaseWindow& w, uint8_t n) { Label(w).setVerticalAlignment(n); }
void SetMulti(XBaseWindow& w, bool multi) { Label(w).setMulti(multi); }
void SetIsMB(XBaseWindow& w, bool outline) { Label(w).setIsMB(outline); }
void AddBegin(XBaseWindow& w) { Label(w).addBegin(); }
void AddText(XBaseWindow& w, const char* s, uint8_t r, uint8_t g, uint8_t b) { Label(w).addText(s, r, g, b); }
void AddTextByUnicode(XBaseWindow& w, Bind::XUtf16 s, uint8_t r, uint8_t g, uint8_t b) {
    Label(w).addTextByUnicode(s.Text(), r, g, b);
}
// Serves both end functions, with End as the label method to call. Size can be given without
// space, but not space without size: (20, 6) passes both, (20) becomes (20, 4), and no arguments
// become (16, 4).
template <void (XLabel::*End)(uint8_t, uint8_t)>
struct XRichEnd {
    static void Full(XBaseWindow& w, uint8_t size, uint8_t space) { (Label(w).*End)(size, space); }
    static void Sized(XBaseWindow& w, uint8_t size) { (Label(w).*End)(size, kRichSpace); }
    static void Bare(XBaseWindow& w) { (Label(w).*End)(kRichSize, kRichSpace); }
    template <const char* const* Name>
    static int Lua(lua_State* L) {
        // Lists the forms from the most arguments to the fewest. The lambdas capture nothing, so
        // they can be stored as plain function pointers; Name and the adapters reach them as
        // compile-time values. The table is built once for each End and Name pair.
        static const XLuaOverload::Signature s_apfn[] = {
            [](lua_State* l, tolua_Error* e) { return Bind::Try<&Full>(l, kLabel, *Name, e); },
            [](lua_State* l, tolua_Error* e) { return Bind::Try<&Sized>(l, kLabel, *Name, e); },
            [](lua_State* l, tolua_Error* e) { return Bind::Try<&Bare>(l, kLabel, *Name, e); }};
        return XLuaOverload::Call(L, *Name, s_apfn);
    }
};
// Named constants are needed because a string literal cannot be a template argument, while the
// address of a static object can.
constexpr const char* kAddEnd = "addEnd";
constexpr const char* kAddEndAutoScale = "addEndAutoScale";
void ChangeColor(XBaseWindow& w, uint8_t r, uint8_t g, uint8_t b) { Label(w).ChangeColor(r, g, b); }
void SetFontSize(XBaseWindow& w, uint8_t n) { Label(w).setFontSize(n); }
void SetSpace(XBaseWindow& w, uint8_t n) { Label(w).setSpace(n); }
void SetAddPerSec(XBaseWindow& w, uint8_t speed, int16_t delay) { Label(w).SetAddPerSec(speed, delay); }
void ShowAll(XBaseWindow& w) { Label(w).ShowAll(); }
bool IsShowAll(XBaseWindow& w) { return Label(w).IsShowAll(); }

// Writes one table row. The script name is turned into a string both for the table and for the
// binder, so the two match; fn is the adapter and may be spelled differently. It suits functions
// with no result only, so IsShowAll has its row written out with Get.
#define X_LABEL_DO(name, fn) {#name, [](lua_State* s) { return Bind::Do<&fn>(s, kLabel, #name); }}

}  // namespace

void XLabelLua::Open(lua_State* L) {
    try {
        // SetText and setText lead to the same adapter, so scripts may use either spelling. Names
        // are case-sensitive in Lua, which is why both need a row.
        XLuaReg::Methods(L, kLabel,
                         {X_LABEL_DO(SetText, SetText),
                          X_LABEL_DO(setText, SetText),
                          X_LABEL_DO(setTextAutoScale, SetTextAutoScale),
                          X_LABEL_DO(setTextByGB2132, SetTextByGB2132),
                          X_LABEL_DO(setTextByGB2132AutoScale, SetTextByGB2132AutoScale),
                          X_LABEL_DO(setTextByUnicode, SetTextByUnicode),
                          X_LABEL_DO(setTextByUnicodeAutoScale, SetTextByUnicodeAutoScale),
                          X_LABEL_DO(setTextColor, SetTextColor),
                          X_LABEL_DO(setHorizontalAlignment, SetHAlign),
                          X_LABEL_DO(setVerticalAlignment, SetVAlign),
                          X_LABEL_DO(setMulti, SetMulti),
                          X_LABEL_DO(setIsMB, SetIsMB),
                          X_LABEL_DO(addBegin, AddBegin),
                          X_LABEL_DO(addText, AddText),
                          X_LABEL_DO(addTextByUnicode, AddTextByUnicode),
                          {"addEnd", &XRichEnd<&XLabel::addEnd>::Lua<&kAddEnd>},
                          {"addEndAutoScale", &XRichEnd<&XLabel::addEndAutoScale>::Lua<&kAddEndAutoScale>},
                          X_LABEL_DO(ChangeColor, ChangeColor),
                          X_LABEL_DO(setFontSize, SetFontSize),
                          X_LABEL_DO(setSpace, SetSpace),
                          X_LABEL_DO(SetAddPerSec, SetAddPerSec),
                          X_LABEL_DO(ShowAll, ShowAll),
                          {"IsShowAll", [](lua_State* s) { return Bind::Get<&IsShowAll>(s, kLabel, "IsShowAll"); }}});
    } catch (...) {
        // The error stops here, so it does not pass into the code that is setting up the Lua
        // state.
        X_LOG_CATCH();
    }
}
