/*
 * Turns platform touch events, keyed by finger id, into calls on targeted delegates. touchBegan
 * creates a Touch, leaves its first reference with m_mapTouches and offers it to the handlers;
 * those that accept record it in m_aClaimed. Later events go through dispatchClaimed, which finds
 * the Touch by id and calls only the handlers that claimed it, so an unknown id is ignored.
 */
#include "engine/base/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Event.h"
#include "engine/base/Touch.h"
#include "engine/base/TouchDelegate.h"

namespace eng {

namespace {

bool holds(const std::vector<Touch*>& touches, const Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

}  // namespace

TouchDispatcher::~TouchDispatcher() {
    for (auto& entry : m_mapTouches) entry.second->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (m_oHandlers.find([delegate](const Handler& h) { return h.m_pDelegate == delegate; })) return;
    m_oHandlers.insert(Handler{delegate, priority, swallowsTouches, {}});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    m_oHandlers.removeIf([delegate](const Handler& h) { return h.m_pDelegate == delegate; });
}

void TouchDispatcher::removeAllDelegates() { m_oHandlers.clear(); }

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* handler = m_oHandlers.find([delegate](const Handler& h) { return h.m_pDelegate == delegate; });
    if (!handler || handler->m_nPriority == priority) return;
    // The copy carries m_aClaimed along, so touches in progress still reach the delegate after it
    // is reinserted.
    Handler moved = *handler;
    moved.m_nPriority = priority;
    removeDelegate(delegate);
    m_oHandlers.insert(moved);
}

void TouchDispatcher::touchBegan(int id, float x, float y) {
    // An id that is still down is cancelled first; otherwise the new pointer would overwrite the
    // old one in the map and its reference would leak.
    if (m_mapTouches.count(id)) touchCancelled(id, x, y);
    // Switching dispatch off stops new touches only; those already begun still get their moves and
    // their end.
    if (!m_bDispatchEvents) return;
    Touch* touch = new Touch();
    touch->setTouchInfo(id, x, y);
    m_mapTouches[id] = touch;
    dispatchBegan(touch);
}

void TouchDispatcher::touchMoved(int id, float x, float y) { dispatchClaimed(id, x, y, Phase::Moved); }

void TouchDispatcher::touchEnded(int id, float x, float y) { dispatchClaimed(id, x, y, Phase::Ended); }

void TouchDispatcher::touchCancelled(int id, float x, float y) { dispatchClaimed(id, x, y, Phase::Cancelled); }

Touch* TouchDispatcher::findTouch(int id) const {
    auto it = m_mapTouches.find(id);
    return it == m_mapTouches.end() ? nullptr : it->second;
}

void TouchDispatcher::dispatchBegan(Touch* touch) {
    Event event;
    m_oHandlers.forEach([touch, &event](Handler& handler) {
        if (!handler.m_pDelegate->ccTouchBegan(touch, &event)) return true;
        handler.m_aClaimed.push_back(touch);
        // A claim by a swallowing handler ends the walk, so later handlers are not offered the
        // touch.
        return !handler.m_bSwallows;
    });
}

void TouchDispatcher::dispatchClaimed(int id, float x, float y, Phase phase) {
    auto it = m_mapTouches.find(id);
    if (it == m_mapTouches.end()) return;
    Touch* touch = it->second;
    touch->retain();  // a handler may end the same finger again from inside
    touch->setTouchInfo(id, x, y);
    // Erased before the callbacks, so a nested end for the same id finds nothing to dispatch.
    if (phase != Phase::Moved) m_mapTouches.erase(it);
    Event event;
    m_oHandlers.forEach([touch, phase, &event](Handler& handler) {
        if (!holds(handler.m_aClaimed, touch)) return true;
        if (phase == Phase::Moved) {
            handler.m_pDelegate->ccTouchMoved(touch, &event);
            return true;
        }
        handler.m_aClaimed.erase(std::find(handler.m_aClaimed.begin(), handler.m_aClaimed.end(), touch));
        if (phase == Phase::Ended)
            handler.m_pDelegate->ccTouchEnded(touch, &event);
        else
            handler.m_pDelegate->ccTouchCancelled(touch, &event);
        return true;
    });
    // An end or cancel gives back the map's reference here; the release after it matches the
    // retain above.
    if (phase != Phase::Moved) touch->release();
    touch->release();
}

}  // namespace eng
