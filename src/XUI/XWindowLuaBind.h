#pragma once
// The shapes of the UI's bound functions, made once from the C++ signature of
// what they call: the window's methods (a member function of the window, or a
// function taking the window first) and the UI manager's statics. The checks
// follow the parameter types in order and refuse any extra argument; the
// numbers are read the kit's way (floats as they are, integers cut to the
// parameter's width: unsigned from 32 bits, signed from a signed 32-bit
// value); a result is pushed as a boolean, a number, a string, a window (nil
// for null) or, for a pair, as two numbers.
//
//   int SetSize(lua_State* L) { return XWindowLuaBind::Do<&XBaseWindow::SetSize>(L, "XBaseWindow", "SetSize"); }
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include <tolua++.h>

#include "XBase/XCatch.h"
#include "XHelper/XLua/XLuaArgs.h"
#include "XHelper/XLua/XLuaOverload.h"
#include "XUI/XBaseWindow.h"

class XWindowLuaBind {
public:
    XWindowLuaBind() = delete;

    static constexpr const char* kWindow = "XBaseWindow";

    // A Lua string taken as UTF-16 text. The callee reads up to a zero unit,
    // which a Lua string need not hold (nor a whole number of units): it gets
    // a copy, an odd last byte padded to a unit, ended by a zero unit.
    struct XUtf16 {
        std::vector<char16_t> m_aUnits;
        const char* Text() const { return reinterpret_cast<const char*>(m_aUnits.data()); }
    };

    // Runs Fn; its result is not handed to Lua.
    template <auto Fn>
    static int Do(lua_State* L, const char* owner, const char* name) {
        return Call<Fn, false>(L, owner, name, nullptr);
    }
    // Runs Fn and hands its result to Lua.
    template <auto Fn>
    static int Get(lua_State* L, const char* owner, const char* name) {
        return Call<Fn, true>(L, owner, name, nullptr);
    }
    // One signature of an overloaded name (XLuaOverload): refused arguments
    // fill `err` and give kRefused, nothing is raised.
    template <auto Fn>
    static int Try(lua_State* L, const char* owner, const char* name, tolua_Error* err) {
        return Call<Fn, false>(L, owner, name, err);
    }

private:
    template <typename... A>
    struct XTypes {};

    // What Fn is: whether it takes the window (and which arguments after it).
    template <typename F>
    struct XSig;
    template <typename R, typename... A>
    struct XSig<R (XBaseWindow::*)(A...)> {
        using Args = XTypes<A...>;
        static constexpr bool kSelf = true;
    };
    template <typename R, typename... A>
    struct XSig<R (XBaseWindow::*)(A...) const> : XSig<R (XBaseWindow::*)(A...)> {};
    template <typename R, typename... A>
    struct XSig<R (*)(XBaseWindow&, A...)> : XSig<R (XBaseWindow::*)(A...)> {};
    template <typename R, typename... A>
    struct XSig<R (*)(A...)> {
        using Args = XTypes<A...>;
        static constexpr bool kSelf = false;
    };

    // The check and the reading of one parameter type.
    template <typename T, typename = void>
    struct XArg;

    template <auto Fn, bool bAnswer>
    static int Call(lua_State* L, const char* owner, const char* name, tolua_Error* err) {
        using Sig = XSig<decltype(Fn)>;
        XLuaArgs args(L);
        if (Sig::kSelf)
            args.Self(owner);
        else
            args.Table(owner);
        if (!Check(args, typename Sig::Args{})) {
            if (!err) return args.Fail(name);
            *err = args.Error();
            return XLuaOverload::kRefused;
        }
        XBaseWindow* pSelf = Sig::kSelf ? XLuaArgs::SelfOf<XBaseWindow>(L, name) : nullptr;
        try {
            return Invoke<Fn, bAnswer>(L, pSelf, typename Sig::Args{},
                                       std::make_index_sequence<ArgCount(typename Sig::Args{})>{});
        } catch (...) {
            X_LOG_CATCH();
        }
        return 0;
    }

    template <typename... A>
    static constexpr size_t ArgCount(XTypes<A...>) {
        return sizeof...(A);
    }

    template <typename... A>
    static bool Check(XLuaArgs& args, XTypes<A...>) {
        (XArg<A>::Check(args), ...);
        return args.End();
    }

    // The arguments start behind the window or the class table.
    template <auto Fn, bool bAnswer, typename... A, size_t... I>
    static int Invoke(lua_State* L, XBaseWindow* self, XTypes<A...>, std::index_sequence<I...>) {
        using Sig = XSig<decltype(Fn)>;
        if constexpr (bAnswer) {
            return Answer(L, Run<Fn, Sig::kSelf>(self, XArg<A>::Read(L, static_cast<int>(I) + 2)...));
        } else {
            Run<Fn, Sig::kSelf>(self, XArg<A>::Read(L, static_cast<int>(I) + 2)...);
            return 0;
        }
    }

    template <auto Fn, bool bSelf, typename... A>
    static decltype(auto) Run(XBaseWindow* self, A... args) {
        if constexpr (!bSelf)
            return Fn(args...);
        else if constexpr (std::is_member_function_pointer<decltype(Fn)>::value)
            return (self->*Fn)(args...);
        else
            return Fn(*self, args...);
    }

    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
    static void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
    static void Push(lua_State* L, const char* value) { tolua_pushstring(L, value); }
    static void Push(lua_State* L, XBaseWindow* window) { tolua_pushusertype(L, window, kWindow); }
    template <typename T, typename = std::enable_if_t<std::is_integral<T>::value>>
    static void Push(lua_State* L, T value) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    }

    template <typename T>
    static int Answer(lua_State* L, T value) {
        Push(L, value);
        return 1;
    }
    static int Answer(lua_State* L, std::pair<float, float> values) {
        Push(L, values.first);
        Push(L, values.second);
        return 2;
    }
};

template <>
struct XWindowLuaBind::XArg<bool> {
    static void Check(XLuaArgs& args) { args.Boolean(); }
    static bool Read(lua_State* L, int index) { return XLuaArgs::Bool(L, index); }
};

template <>
struct XWindowLuaBind::XArg<float> {
    static void Check(XLuaArgs& args) { args.Number(); }
    static float Read(lua_State* L, int index) { return XLuaArgs::Float(L, index); }
};

template <typename T>
struct XWindowLuaBind::XArg<T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value>> {
    using Wide = std::conditional_t<std::is_signed<T>::value, int32_t, uint32_t>;
    static void Check(XLuaArgs& args) { args.Number(); }
    static T Read(lua_State* L, int index) { return XLuaArgs::Int<T, Wide>(L, index); }
};

template <>
struct XWindowLuaBind::XArg<const char*> {
    static void Check(XLuaArgs& args) { args.String(); }
    static const char* Read(lua_State* L, int index) { return XLuaArgs::Str(L, index); }
};

template <>
struct XWindowLuaBind::XArg<XWindowLuaBind::XUtf16> {
    static void Check(XLuaArgs& args) { args.String(); }
    static XWindowLuaBind::XUtf16 Read(lua_State* L, int index) {
        size_t nSize = 0;
        const char* pData = lua_tolstring(L, index, &nSize);
        if (!pData) nSize = 0;
        XWindowLuaBind::XUtf16 stText{std::vector<char16_t>((nSize + 1) / 2 + 1, u'\0')};
        if (nSize) std::memcpy(stText.m_aUnits.data(), pData, nSize);
        return stText;
    }
};

// Window arguments may be nil (null).
template <>
struct XWindowLuaBind::XArg<XBaseWindow*> {
    static void Check(XLuaArgs& args) { args.User(kWindow); }
    static XBaseWindow* Read(lua_State* L, int index) { return XLuaArgs::Object<XBaseWindow>(L, index); }
};
