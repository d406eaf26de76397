/*
 * Adding takes no reference, yet each entry costs its object one release at the drain.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) {
    if (object) m_aObjects.push_back(object);
}

void AutoreleasePool::clear() {
    // Swapping first keeps releases that add objects from disturbing the loop.
    std::vector<Ref*> draining;
    draining.swap(m_aObjects);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_aObjects.begin(), m_aObjects.end(), object) != m_aObjects.end();
}

}  // namespace eng
