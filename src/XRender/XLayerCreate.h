#pragma once
// The body of a layer's creation function: a new T whose initialisation
// succeeded, handed to the engine's autorelease pool; else null, the object
// deleted.
#include "XBase/XCatch.h"

template <class T>
T* XLayerCreate() {
    T* layer = nullptr;
    try {
        layer = new T;
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    delete layer;
    return nullptr;
}
