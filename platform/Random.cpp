/*
 * Serves draws from one process-wide source held in an atomic pointer, lrand48 by default.
 */
#include "Random.h"

#include <atomic>
#include <cstdlib>

namespace plat {
namespace {

// Seeded with srand48 where the application starts.
class Lrand48Random final : public Random {
public:
    long next() override { return lrand48(); }
};

Lrand48Random g_lrand48;
std::atomic<Random*> g_random{&g_lrand48};

}  // namespace

Random& random() { return *g_random.load(std::memory_order_acquire); }

Random* setRandom(Random* replacement) {
    Random* previous = g_random.exchange(replacement ? replacement : &g_lrand48,
                                         std::memory_order_acq_rel);
    // The default is reported as null, which this function takes as the request to restore it.
    return previous == &g_lrand48 ? nullptr : previous;
}

}  // namespace plat
