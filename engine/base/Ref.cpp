/*
 * Gives up a reference, either at once or later through the current autorelease pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/Log.h"
#include "engine/base/PoolManager.h"

namespace eng {

void Ref::release() {
    if (m_dwReference == 0) {
        log("Ref::release: object %p holds no reference", static_cast<void*>(this));
        return;
    }
    // The hook may delete this object, so no member is touched afterwards.
    if (--m_dwReference == 0) onLastRelease();
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

void Ref::onLastRelease() { delete this; }

}  // namespace eng
