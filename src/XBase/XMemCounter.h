#pragma once
// One byte counter of XMemLog: any thread adds to it and the overlay reads it.
// Relaxed, because a counter orders no other memory: its changes only need to
// be whole, which costs the same on x86 and saves the barriers on ARM.
#include <atomic>

template <typename T>
class XMemCounter {
public:
    constexpr XMemCounter(T value) : m_value(value) {}
    XMemCounter(const XMemCounter&) = delete;
    XMemCounter& operator=(const XMemCounter&) = delete;

    void operator+=(T n) { m_value.fetch_add(n, std::memory_order_relaxed); }
    void operator-=(T n) { m_value.fetch_sub(n, std::memory_order_relaxed); }
    void operator=(T value) { m_value.store(value, std::memory_order_relaxed); }
    T load() const { return m_value.load(std::memory_order_relaxed); }
    operator T() const { return load(); }

private:
    std::atomic<T> m_value;
};
