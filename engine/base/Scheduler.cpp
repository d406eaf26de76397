/*
 * Runs scheduled member functions from one ordered vector, updates first and interval selectors
 * behind them. That vector must not grow or shrink while update() walks it, because run() holds a
 * reference to an entry whose callback may schedule or unschedule. So add() diverts new entries to
 * m_aPending and removeWhere() only flags old ones; after the walk the flagged entries are erased
 * and the pending ones merged in.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/2d/Node.h"

namespace eng {

void Scheduler::update(float dt) {
    m_bUpdating = true;
    // Entries appended during the walk wait in m_aPending, so indices hold.
    for (size_t i = 0; i < m_aEntries.size(); ++i) {
        // Both flags are read just before each call, so an entry that an earlier callback removed
        // or paused is skipped in this same frame.
        if (!m_aEntries[i].m_bRemoved && !m_aEntries[i].m_bPaused) run(m_aEntries[i], dt);
    }
    // Cleared before mergePending(), since add() would otherwise push the entries straight back to
    // m_aPending.
    m_bUpdating = false;
    m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(), [](const Entry& e) { return e.m_bRemoved; }),
                     m_aEntries.end());
    mergePending();
}

void Scheduler::run(Entry& entry, float dt) {
    if (entry.m_bUpdate) {
        (entry.m_pTarget->*entry.m_pSelector)(dt);
        return;
    }
    entry.m_fElapsed += dt;
    if (entry.m_fElapsed < entry.m_fInterval) return;
    const float elapsed = entry.m_fElapsed;
    // Reset before the call, and no remainder is kept: with interval 0.5 and dt 0.2, the third
    // frame passes about 0.6 and counting restarts from 0.
    entry.m_fElapsed = 0.0f;
    (entry.m_pTarget->*entry.m_pSelector)(elapsed);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    if (!selector || !target) return;
    if (Entry* known = findLive(target, false, selector)) {
        // Time already elapsed is kept and counts toward the new interval.
        known->m_fInterval = interval;
        return;
    }
    add(Entry{target, selector, false, 0, interval, 0.0f, paused, false});
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    removeWhere([&](const Entry& e) { return !e.m_bUpdate && e.m_pTarget == target && e.m_pSelector == selector; });
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    scheduleUpdate(schedule_selector(Node::update), target, priority, paused);
}

void Scheduler::scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused) {
    // The null selector matches whatever update the target has, so a second request is ignored,
    // its priority included, until the first is unscheduled.
    if (!selector || !target || findLive(target, true, nullptr)) return;
    add(Entry{target, selector, true, priority, 0.0f, 0.0f, paused, false});
}

void Scheduler::unscheduleUpdateForTarget(const Ref* target) {
    removeWhere([&](const Entry& e) { return e.m_bUpdate && e.m_pTarget == target; });
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    removeWhere([&](const Entry& e) { return e.m_pTarget == target; });
}

void Scheduler::unscheduleAll() {
    removeWhere([](const Entry&) { return true; });
}

// Pending entries are covered too, so one scheduled during this frame can be paused before its
// first run.
void Scheduler::pauseTarget(const Ref* target) {
    for (std::vector<Entry>* list : {&m_aEntries, &m_aPending})
        for (Entry& e : *list)
            if (e.m_pTarget == target) e.m_bPaused = true;
}

void Scheduler::resumeTarget(const Ref* target) {
    for (std::vector<Entry>* list : {&m_aEntries, &m_aPending})
        for (Entry& e : *list)
            if (e.m_pTarget == target) e.m_bPaused = false;
}

// The first live entry found answers for the whole target; flagged entries are passed over.
bool Scheduler::isTargetPaused(const Ref* target) const {
    for (const std::vector<Entry>* list : {&m_aEntries, &m_aPending})
        for (const Entry& e : *list)
            if (!e.m_bRemoved && e.m_pTarget == target) return e.m_bPaused;
    return false;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findLive(target, false, selector) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const { return findLive(target, true, nullptr) != nullptr; }

// Keeps the order of m_aEntries. With updates of priority 0, 5 and 5 followed by a selector, a new
// update of priority 3 goes before the first 5, and one of priority 5 goes just before the
// selector.
void Scheduler::add(const Entry& entry) {
    if (m_bUpdating) {
        m_aPending.push_back(entry);
        return;
    }
    // Updates by priority (after their equals), selectors after every update.
    auto pos = entry.m_bUpdate
                   ? std::find_if(m_aEntries.begin(), m_aEntries.end(),
                                  [&](const Entry& e) { return !e.m_bUpdate || e.m_nPriority > entry.m_nPriority; })
                   : m_aEntries.end();
    m_aEntries.insert(pos, entry);
}

Scheduler::Entry* Scheduler::findLive(const Ref* target, bool update, SEL_SCHEDULE selector) {
    const Scheduler* self = this;
    return const_cast<Entry*>(self->findLive(target, update, selector));
}

const Scheduler::Entry* Scheduler::findLive(const Ref* target, bool update, SEL_SCHEDULE selector) const {
    for (const std::vector<Entry>* list : {&m_aEntries, &m_aPending}) {
        for (const Entry& e : *list) {
            if (e.m_bRemoved || e.m_pTarget != target || e.m_bUpdate != update) continue;
            if (update || e.m_pSelector == selector) return &e;
        }
    }
    return nullptr;
}

template <class Match>
void Scheduler::removeWhere(Match match) {
    // Pending entries can be erased at once even during update(), because the walk indexes only
    // m_aEntries.
    m_aPending.erase(std::remove_if(m_aPending.begin(), m_aPending.end(), match), m_aPending.end());
    if (m_bUpdating) {
        for (Entry& e : m_aEntries)
            if (match(e)) e.m_bRemoved = true;
        return;
    }
    m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(), match), m_aEntries.end());
}

// Adds in scheduling order, so updates of equal priority keep that order.
void Scheduler::mergePending() {
    std::vector<Entry> pending;
    pending.swap(m_aPending);
    for (const Entry& entry : pending) add(entry);
}

}  // namespace eng
