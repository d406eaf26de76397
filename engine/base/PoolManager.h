#pragma once
// The stack of autorelease pools. There is always one pool at the bottom; code
// that wants a local scope pushes another and pops it. The director pops once
// per frame with a logic tick, which drains the bottom pool and keeps it.
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace eng {

class PoolManager {
public:
    // The process's manager (GL thread), made on first use and kept.
    static PoolManager* getInstance();

    PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // A new current pool on top.
    void push();
    // Drains the current pool; removes it unless it is the bottom one.
    void pop();
    // The pool new autoreleases go to.
    AutoreleasePool* getCurrentPool() { return m_aPools.back().get(); }
    size_t depth() const { return m_aPools.size(); }

private:
    std::vector<std::unique_ptr<AutoreleasePool>> m_aPools;
};

}  // namespace eng
