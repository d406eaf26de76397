#pragma once
// The engine's reference-counted object. A new object holds one reference, owned
// by its creator; `autorelease` hands that reference to the current autorelease
// pool, which gives it back when the director drains the pool. The last release
// calls `onLastRelease`, which deletes the object; pooled objects override it so
// that reference counting never destroys them.
#include <cstdint>

namespace eng {

class Ref;

// Callback kinds of the scheduler and the notification centre: member functions
// of a Ref-derived class, given as schedule_selector(Class::method).
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFuncO = void (Ref::*)(Ref*);

#define schedule_selector(SELECTOR) static_cast<eng::SEL_SCHEDULE>(&SELECTOR)
#define callfuncO_selector(SELECTOR) static_cast<eng::SEL_CallFuncO>(&SELECTOR)

class Ref {
public:
    virtual ~Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_dwReference; }
    // Drops one reference; the last one runs onLastRelease. Releasing an object
    // that holds none is a fault of the caller: it is logged and ignored.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();

    uint32_t getReferenceCount() const { return m_dwReference; }
    bool isSingleReference() const { return m_dwReference == 1; }

protected:
    Ref() = default;
    // Runs when the reference count reaches 0; deletes the object.
    virtual void onLastRelease();

private:
    uint32_t m_dwReference = 1;
};

}  // namespace eng
