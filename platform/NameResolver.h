#pragma once
// Host-name resolution for the whole system, replaceable so that tests decide
// which names resolve without touching the network.
#include <string>

#include "platform/ScopedReplacement.h"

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
using ScopedNameResolver = ScopedReplacement<NameResolver, setNameResolver>;

}  // namespace plat
