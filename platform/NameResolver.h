#pragma once
// Host-name resolution for the whole system, replaceable so that tests decide
// which names resolve without touching the network.
#include <string>

namespace plat {

class NameResolver {
public:
    virtual ~NameResolver() = default;
    // The first IPv4 address of `name` in dotted form; false when it has none.
    virtual bool resolveIPv4(const char* name, std::string& dotted) = 0;
};

// The resolver in use: the system's (getaddrinfo) unless a test installed another.
NameResolver& nameResolver();
// Installs a resolver (nullptr restores the system's); returns the previous one.
NameResolver* setNameResolver(NameResolver* replacement);

inline bool resolveIPv4(const char* name, std::string& dotted) { return nameResolver().resolveIPv4(name, dotted); }

// Installs a resolver for the life of a scope.
class ScopedNameResolver {
public:
    explicit ScopedNameResolver(NameResolver& replacement) : m_previous(setNameResolver(&replacement)) {}
    ~ScopedNameResolver() { setNameResolver(m_previous); }
    ScopedNameResolver(const ScopedNameResolver&) = delete;
    ScopedNameResolver& operator=(const ScopedNameResolver&) = delete;

private:
    NameResolver* m_previous;
};

}  // namespace plat
