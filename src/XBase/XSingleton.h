#pragma once
// Base of the manager classes that exist once. The instance is made on first use
// and never destroyed: at exit the holder only forgets it, so no manager's
// destructor runs while other exit code may still reach it.
//
// T's constructor reports its own failures; should `new` itself throw, the holder
// stays unbuilt and the next call tries again.

#if defined(__SANITIZE_ADDRESS__)
#define X_SINGLETON_KEEP_FROM_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define X_SINGLETON_KEEP_FROM_LSAN 1
#endif
#endif
#if defined(X_SINGLETON_KEEP_FROM_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

template <typename T>
class XSingleton {
public:
    virtual ~XSingleton() = default;

    static T* InstancePtr() {
        static XAutoDelSingleton s_oHolder;
        return s_oHolder.m_pInst;
    }

    // For hot callers: the pointer is looked up once per calling program.
    static T* Instance() {
        static T* const pInst = InstancePtr();
        return pInst;
    }

protected:
    XSingleton() = default;

private:
    class XAutoDelSingleton {
    public:
        XAutoDelSingleton() : m_pInst(new T) {
#if defined(X_SINGLETON_KEEP_FROM_LSAN)
            // Deliberately kept until the process ends: not a leak.
            __lsan_ignore_object(m_pInst);
#endif
        }
        ~XAutoDelSingleton() { m_pInst = nullptr; }
        XAutoDelSingleton(const XAutoDelSingleton&) = delete;
        XAutoDelSingleton& operator=(const XAutoDelSingleton&) = delete;

        T* m_pInst;
    };
};
