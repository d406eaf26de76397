#pragma once
// Installs a replacement of one of the platform's process-wide services (clock,
// log sink, Java side, name resolver, process list) for the life of a scope,
// and gives the previous one back at its end.
namespace plat {

template <class T, T* (*Install)(T*)>
class ScopedReplacement {
public:
    explicit ScopedReplacement(T& replacement) : m_previous(Install(&replacement)) {}
    ~ScopedReplacement() { Install(m_previous); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    T* m_previous;
};

}  // namespace plat
