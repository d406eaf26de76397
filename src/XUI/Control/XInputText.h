#pragma once
// The text input, in its least form: a plain window with a pool of its own.
// Its class table has no ToBaseWindow, and its pool errors go to the debug
// log rather than to standard output.
#include "XRender/XDirector.h"
#include "XUI/Control/XPooledWindow.h"

class XInputText;

template <>
struct XMemPoolBlock<XInputText> {
    static constexpr uint16_t value = 4;
};

class XInputText : public XPooledWindow<XInputText> {
public:
    static constexpr const char* kControlName = "XInputText";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToInputText";
    static constexpr bool kLuaToBase = false;

    void OnException(const char* file, int line, const char* text) override {
        try {
            XDirector::DebugLog("[XInputText::OnException]%s(%d) : %s", file ? file : "", line, text ? text : "");
        } catch (...) {
            X_LOG_CATCH_IN(kSourceFile);
        }
    }
};
