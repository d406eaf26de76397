#pragma once
// A list of references handed over by `Ref::autorelease`; draining the pool
// releases each of them once (an object autoreleased twice is released twice).
#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool() = default;
    // Drains what is left.
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object held at the start of the drain. Objects autoreleased
    // by those releases (destructors) stay in the pool for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t count() const { return m_aObjects.size(); }

private:
    std::vector<Ref*> m_aObjects;
};

}  // namespace eng
