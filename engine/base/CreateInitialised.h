#pragma once
// The common body of the engine's create functions whose initialisation takes
// arguments (Node.h's createAutoreleased covers a plain init()).

namespace eng {

// A new T that `init` (called with it) initialised, autoreleased; deleted and
// null when init returns false.
template <class T, class Init>
T* createInitialised(Init init) {
    T* object = new T();
    if (!init(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
