#pragma once
// The pattern every control class shares: the window part first (Base:
// XBaseWindow, or the control it extends), its own pool second (block size
// from XMemPoolBlock<T>), a Create that hands one out, its class name
// (T::kControlName), its Lua names (T::kLuaCast; kLuaBase and kLuaToBase where
// they differ) and the clean-up chain. A control derives from
// XPooledWindow<itself> and overrides from there, calling these versions.
//
// Each class names its source (T::kSourceFile) so that what these bodies catch
// is logged under the class, not under this header.
#include <cstddef>
#include <cstdint>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/XMemPool.h"
#include "XEvent/XEventManger.h"
#include "XUI/XBaseWindow.h"

template <typename T, typename Base = XBaseWindow>
class XPooledWindow : public Base, public XMemPool<T> {
public:
    static constexpr const char* kLuaBase = "XBaseWindow";  // the Lua class it derives from
    static constexpr bool kLuaToBase = true;                 // its class table has ToBaseWindow

    // A control from its pool (OnCreate run), or null.
    static XBaseWindow* Create() {
        try {
            return XMemPool<T>::TakeFromPool();
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
        return nullptr;
    }

    // The scripts and the layout treat a control's address as its window's.
    XPooledWindow() {
        static_assert(WindowAtStart(), "the window part lies at the start of the control");
        XMemLog::m_dwUI += OwnShare();
    }
    ~XPooledWindow() override {
        try {
            XMemLog::m_dwUI -= OwnShare();
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }
    XPooledWindow(const XPooledWindow&) = delete;
    XPooledWindow& operator=(const XPooledWindow&) = delete;

    void OnException(const char* file, int line, const char* text) override {
        try {
            XBaseWindow::OnException(file, line, text);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }
    bool OnCreate() override {
        try {
            return Base::OnCreate();
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
        return false;
    }
    void OnRelease() override {
        try {
            Base::OnRelease();
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }
    const char* GetControlName() const override { return T::kControlName; }

    // The window's clean-up (which also drops every handler filtered by the
    // control, whatever its event and however often it was registered), then
    // what the control owns, then back to its pool when it came from one. A
    // control that is already free is left alone.
    void Cleanup() override {
        try {
            if (XMemPool<T>::m_pMemPoolData && !XMemPool<T>::m_byInUse) return;
            Base::Cleanup();
            static_cast<T*>(this)->ReleaseOwned();
            if (!XMemPool<T>::m_pMemPoolData) return;
            T* self = static_cast<T*>(this);
            XMemPool<T>::ReleaseToPool(self, T::kSourceFile, __LINE__);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

    // What a control owns (sprites, render strings) goes here; a class that
    // owns something hides this with its own, which may run more than once.
    void ReleaseOwned() {}

    // Raises `id` with the control as parameter and filter, typed for Lua by
    // its class name: a script hears a control's events by its object id.
    void RaiseEvent(int id) {
        try {
            const uintptr_t self = reinterpret_cast<uintptr_t>(static_cast<XBaseWindow*>(this));
            XEventManger::ExecuteEvent(id, self, GetControlName(), self);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

private:
    // What the control adds to the window part it is built on.
    static constexpr size_t OwnShare() { return sizeof(T) - sizeof(Base); }

    static constexpr bool WindowAtStart() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        return offsetof(T, m_byTouchEnable) == offsetof(XBaseWindow, m_byTouchEnable);
#pragma GCC diagnostic pop
    }
};
