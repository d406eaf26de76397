/*
 * Wraps the draw count over the list: with three values, the fourth draw gives the first.
 */
#include "ScriptedRandom.h"

namespace plat {

long ScriptedRandom::next() {
    const uint32_t index = m_draws++;
    return m_values.empty() ? 0 : m_values[index % m_values.size()];
}

}  // namespace plat
