#pragma once
// The engine's scheduler, advanced once per drawn frame by the director with the
// frame's delta time. Two kinds of entries:
// - per-frame updates: a node's update(dt) (or another member of the same
//   form), every frame, ordered by priority (lower first, equal ones in
//   scheduling order);
// - selectors with an interval: called with the time elapsed since their last
//   call once that reaches the interval (0: every frame, with dt).
// Updates run before selectors. Entries of a paused target are skipped. A
// callback may schedule and unschedule anything, itself included: an entry
// unscheduled during a frame gets no further call, an entry scheduled during a
// frame first runs in the next one. Targets are not retained: a node
// unschedules itself in cleanup and destruction.
#include <limits>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Scheduler {
public:
    // The engine's own per-frame work (the action manager): before every other
    // update.
    static constexpr int kPrioritySystem = std::numeric_limits<int>::min();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances every entry by dt seconds.
    void update(float dt);

    // Calls (target->*selector)(elapsed) every `interval` seconds. Scheduling a
    // selector again for the same target only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    // Calls target->update(dt) every frame. A target has at most one update.
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    // Calls (target->*selector)(dt) every frame, as the target's one update.
    void scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Ref* target);
    // Updates and selectors of one target.
    void unscheduleAllForTarget(const Ref* target);
    // Everything.
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    // True when the target has entries and they are paused.
    bool isTargetPaused(const Ref* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;

private:
    struct Entry {
        Ref* m_pTarget;
        SEL_SCHEDULE m_pSelector;
        bool m_bUpdate;  // a per-frame update
        int m_nPriority;
        float m_fInterval;
        float m_fElapsed;
        bool m_bPaused;
        bool m_bRemoved;
    };

    void add(const Entry& entry);
    Entry* findLive(const Ref* target, bool update, SEL_SCHEDULE selector);
    const Entry* findLive(const Ref* target, bool update, SEL_SCHEDULE selector) const;
    template <class Match>
    void removeWhere(Match match);
    void run(Entry& entry, float dt);
    void mergePending();

    std::vector<Entry> m_aEntries;  // updates by priority, then selectors
    std::vector<Entry> m_aPending;  // scheduled during update()
    bool m_bUpdating = false;
};

}  // namespace eng
