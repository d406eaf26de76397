#pragma once
// The body of a pooled class's creation functions: an object of T's pool that
// `init` accepts, else null with the object taken for the attempt back in the
// pool. The object's pool hand-out hook has run before `init`.
#include "XBase/XCatch.h"
#include "XBase/XMemPool.h"

template <class T, class Init>
T* XPoolCreate(Init init) {
    T* obj = nullptr;
    try {
        obj = XMemPool<T>::TakeFromPool();
        if (obj && init(*obj)) return obj;
    } catch (...) {
        X_LOG_CATCH();
    }
    XMemPool<T>::ReleaseToPool(obj, __FILE__, __LINE__);
    return nullptr;
}
