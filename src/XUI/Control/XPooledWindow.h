#pragma once
// What every control class has of its own before its behaviour: a pool of its
// class (block size from XMemPoolBlock<T>), a Create that hands one out, its
// class name (T::kControlName) and a Cleanup that runs the window's and then
// gives the object back to that pool. A control derives from
// XPooledWindow<itself> and overrides from there, calling these versions.
#include "XBase/XMemPool.h"
#include "XUI/XBaseWindow.h"

template <typename T>
class XPooledWindow : public XBaseWindow, public XMemPool<T> {
public:
    // A control from its pool (OnCreate run), or null.
    static XBaseWindow* Create() { return XMemPool<T>::TakeFromPool(); }

    void OnException(const char* file, int line, const char* text) override {
        XBaseWindow::OnException(file, line, text);
    }
    bool OnCreate() override { return XBaseWindow::OnCreate(); }
    void OnRelease() override { XBaseWindow::OnRelease(); }
    const char* GetControlName() const override { return T::kControlName; }
    void Cleanup() override {
        XBaseWindow::Cleanup();
        T* self = static_cast<T*>(this);
        XMemPool<T>::ReleaseToPool(self, __FILE__, __LINE__);
    }
};
