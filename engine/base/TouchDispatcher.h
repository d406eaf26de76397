#pragma once
// Targeted touch dispatch, one touch at a time, with touch ids. The platform
// side (GL view, host) reports each finger by id with its view location (design
// units, y from the top). Began offers the touch to the delegates by priority
// (lower number first, equal priorities in registration order) until one claims
// it; a claimer that swallows keeps it from the rest. Moved, ended and cancelled
// go to the delegates that claimed that touch only, even when the finger has
// moved off them. Delegates are not retained: a layer removes itself when it
// leaves the stage (also from inside its own handler).
#include <cstddef>
#include <map>

#include "engine/base/DelegateList.h"

namespace eng {

class Touch;
class TouchDelegate;

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    // Releases the touches still down.
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate already registered is not added twice.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    // The delegate and its claims go; it gets no further call, also during a
    // dispatch that is running.
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered delegate to a new priority (after its new equals).
    void setPriority(int priority, TouchDelegate* delegate);
    size_t delegateCount() const { return m_oHandlers.size(); }

    // While off, reported touches are dropped (touches already down still end).
    void setDispatchEvents(bool dispatch) { m_bDispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_bDispatchEvents; }

    // A new finger. An id that is still down is first cancelled (its end was
    // lost), then begun again.
    void touchBegan(int id, float x, float y);
    // Unknown ids are ignored.
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);

    // The touch of a finger that is down, or null.
    Touch* findTouch(int id) const;

private:
    enum class Phase : unsigned char { Moved, Ended, Cancelled };

    struct Handler {
        TouchDelegate* m_pDelegate;
        int m_nPriority;
        bool m_bSwallows;
        std::vector<Touch*> m_aClaimed;
    };
    struct ByPriority {
        bool operator()(const Handler& a, const Handler& b) const { return a.m_nPriority < b.m_nPriority; }
    };

    void dispatchBegan(Touch* touch);
    // Moved, ended or cancelled to the claimers; ended and cancelled end the
    // claims and forget the finger.
    void dispatchClaimed(int id, float x, float y, Phase phase);

    DelegateList<Handler, ByPriority> m_oHandlers;
    std::map<int, Touch*> m_mapTouches;
    bool m_bDispatchEvents = true;
};

}  // namespace eng
