#pragma once
// Named notifications: observers register a callback under a name and are called
// in registration order when that name is posted. An observer given an object
// hears only posts that carry that object (or none). Observers may add and
// remove observers, themselves included, inside a callback.
#include <cstddef>
#include <string>

#include "engine/base/DelegateList.h"
#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    // Posted when the GL surface was made again and the application comes back.
    static constexpr const char* kEventComeToForeground = "event_come_to_foreground";
    static constexpr const char* kEventComeToBackground = "event_come_to_background";

    // The process's centre (GL thread), made on first use.
    static NotificationCenter* getInstance();
    // Drops the centre and its observers; the next getInstance makes a new one.
    static void purgeNotificationCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The same target, selector and name twice is added once. The target is not
    // retained; it removes itself before it goes.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object);
    void removeObserver(const Ref* target, const std::string& name);
    // Every registration of the target; returns how many there were.
    size_t removeAllObservers(const Ref* target);
    // Calls each matching observer with `object` (the observer's own object when
    // the post carries none); returns how many were called.
    size_t postNotification(const std::string& name, Ref* object = nullptr);
    size_t observerCount() const { return m_oObservers.size(); }

private:
    struct Observer {
        Ref* m_pTarget;
        SEL_CallFuncO m_pSelector;
        std::string m_szName;
        Ref* m_pObject;
    };

    DelegateList<Observer> m_oObservers;
};

}  // namespace eng
