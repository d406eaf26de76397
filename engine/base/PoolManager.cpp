#include "engine/base/PoolManager.h"

namespace eng {

PoolManager* PoolManager::getInstance() {
    // Never destroyed: objects released at exit must still find their pool.
    static PoolManager* instance = new PoolManager();
    return instance;
}

PoolManager::PoolManager() { push(); }

void PoolManager::push() { m_aPools.push_back(std::make_unique<AutoreleasePool>()); }

void PoolManager::pop() {
    m_aPools.back()->clear();
    if (m_aPools.size() > 1) m_aPools.pop_back();
}

}  // namespace eng
