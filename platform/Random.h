#pragma once
// The game's random numbers. Game code draws only from here, so tests can
// script the draws one by one.
#include "platform/ScopedReplacement.h"

namespace plat {

class Random {
public:
    virtual ~Random() = default;
    // A non-negative number below 2^31, as lrand48 gives.
    virtual long next() = 0;
};

// The source in use: lrand48 unless a test installed another one.
Random& random();
// Installs a source (nullptr restores lrand48); returns the previous one.
Random* setRandom(Random* replacement);

inline long nextRandom() { return random().next(); }

// Installs a source for the life of a scope.
using ScopedRandom = ScopedReplacement<Random, setRandom>;

}  // namespace plat
