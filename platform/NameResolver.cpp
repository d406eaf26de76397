/*
 * Looks names up through one process-wide resolver, getaddrinfo by default, kept in an atomic
 * pointer that is never null. An installed replacement is not owned here and must outlive its use.
 */
#include "platform/NameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace plat {
namespace {

class SystemNameResolver final : public NameResolver {
public:
    bool resolveIPv4(const char* name, std::string& dotted) override {
        if (!name || !*name) return false;
        addrinfo hints{};
        // Only IPv4 results are asked for, which makes the sockaddr_in cast below valid.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) return false;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
        const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) != nullptr;
        freeaddrinfo(result);
        // Copied only on success, so a failed lookup leaves the caller's string as it was.
        if (ok) dotted = text;
        return ok;
    }
};

SystemNameResolver g_system;
std::atomic<NameResolver*> g_current{&g_system};

}  // namespace

NameResolver& nameResolver() { return *g_current.load(std::memory_order_acquire); }

NameResolver* setNameResolver(NameResolver* replacement) {
    return g_current.exchange(replacement ? replacement : &g_system, std::memory_order_acq_rel);
}

}  // namespace plat
