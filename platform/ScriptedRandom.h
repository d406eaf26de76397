#pragma once
// A random source that gives the values it was handed, in order, and starts
// over when they run out; it counts the draws so a test can tell how many
// numbers the code under test took.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Random.h"

namespace plat {

class ScriptedRandom final : public Random {
public:
    ScriptedRandom(std::initializer_list<long> values) : m_values(values) {}

    long next() override;

    // Draws so far.
    uint32_t drawCount() const { return m_draws; }

private:
    std::vector<long> m_values;
    uint32_t m_draws = 0;
};

}  // namespace plat
