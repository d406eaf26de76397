#pragma once
// A list of receivers that survives changes made by the receivers themselves
// while it is being walked (a layer that leaves the stage inside its own touch
// handler, an observer that removes another). A removal during a walk marks the
// entry at once, so it gets no further call, and erases it when the outermost
// walk ends; additions during a walk wait until then. Entries stay ordered by
// `Less` (equal ones in arrival order); the default keeps arrival order only.
#include <cstddef>
#include <algorithm>
#include <vector>

namespace eng {

struct ArrivalOrder {
    template <class T>
    bool operator()(const T&, const T&) const { return false; }
};

template <class T, class Less = ArrivalOrder>
class DelegateList {
public:
    // Placed after every entry that is not greater than `value`.
    void insert(const T& value) {
        if (m_nWalkDepth > 0) {
            m_aPending.push_back(value);
            return;
        }
        auto pos = std::upper_bound(m_aEntries.begin(), m_aEntries.end(), value,
                                    [](const T& v, const Entry& e) { return Less()(v, e.value); });
        m_aEntries.insert(pos, Entry{value, false});
    }

    // Removes every entry (pending ones too) that `match` accepts; returns how many.
    template <class Match>
    size_t removeIf(Match match) {
        size_t removed = 0;
        for (Entry& entry : m_aEntries) {
            if (!entry.m_bRemoved && match(entry.value)) {
                entry.m_bRemoved = true;
                ++removed;
            }
        }
        const size_t pending = m_aPending.size();
        m_aPending.erase(std::remove_if(m_aPending.begin(), m_aPending.end(), match), m_aPending.end());
        removed += pending - m_aPending.size();
        compact();
        return removed;
    }
    size_t clear() {
        return removeIf([](const T&) { return true; });
    }

    // Calls visit(value) for each live entry in order; stops when visit returns
    // false. Entries added during the walk are not visited by it.
    template <class Visit>
    void forEach(Visit visit) {
        ++m_nWalkDepth;
        const size_t count = m_aEntries.size();
        for (size_t i = 0; i < count; ++i) {
            if (m_aEntries[i].m_bRemoved) continue;
            if (!visit(m_aEntries[i].value)) break;
        }
        --m_nWalkDepth;
        compact();
    }

    // The first live or pending entry that `match` accepts, or null.
    template <class Match>
    T* find(Match match) {
        for (Entry& entry : m_aEntries)
            if (!entry.m_bRemoved && match(entry.value)) return &entry.value;
        for (T& value : m_aPending)
            if (match(value)) return &value;
        return nullptr;
    }

    size_t size() const {
        size_t live = m_aPending.size();
        for (const Entry& entry : m_aEntries) live += entry.m_bRemoved ? 0 : 1;
        return live;
    }

private:
    struct Entry {
        T value;
        bool m_bRemoved;
    };

    void compact() {
        if (m_nWalkDepth > 0) return;
        m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(),
                                        [](const Entry& e) { return e.m_bRemoved; }),
                         m_aEntries.end());
        std::vector<T> pending;
        pending.swap(m_aPending);
        for (const T& value : pending) insert(value);
    }

    std::vector<Entry> m_aEntries;
    std::vector<T> m_aPending;
    int m_nWalkDepth = 0;
};

}  // namespace eng
