/*
 * Keeps one list of observers and walks it when a name is posted. The shared centre sits in a
 * function-local slot that getInstance and purgeNotificationCenter both reach by reference, so a
 * pointer kept across a purge dangles.
 */
#include "engine/base/NotificationCenter.h"

namespace eng {

namespace {

NotificationCenter*& instanceSlot() {
    static NotificationCenter* instance = nullptr;
    return instance;
}

}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    NotificationCenter*& instance = instanceSlot();
    if (!instance) instance = new NotificationCenter();
    return instance;
}

void NotificationCenter::purgeNotificationCenter() {
    NotificationCenter*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object) {
    if (!target || !selector) return;
    const bool known = m_oObservers.find([&](const Observer& o) {
        return o.m_pTarget == target && o.m_pSelector == selector && o.m_szName == name;
    });
    // The object takes no part in the comparison: repeating a registration with another object
    // keeps the first object.
    if (!known) m_oObservers.insert(Observer{target, selector, name, object});
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    m_oObservers.removeIf([&](const Observer& o) { return o.m_pTarget == target && o.m_szName == name; });
}

size_t NotificationCenter::removeAllObservers(const Ref* target) {
    return m_oObservers.removeIf([target](const Observer& o) { return o.m_pTarget == target; });
}

size_t NotificationCenter::postNotification(const std::string& name, Ref* object) {
    size_t called = 0;
    m_oObservers.forEach([&](const Observer& o) {
        // Objects filter only when both sides have one: an observer for A skips a post with B, but
        // hears a post with null and is handed A.
        if (o.m_szName != name || (object && o.m_pObject && o.m_pObject != object)) return true;
        (o.m_pTarget->*o.m_pSelector)(object ? object : o.m_pObject);
        ++called;
        return true;
    });
    return called;
}

}  // namespace eng
