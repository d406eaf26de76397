#pragma once
// Chunks the bindings must refuse, each with the start of the error it raises.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace xtest {

struct LuaRefusal {
    const char* chunk;
    const char* error;
};

// `errorOf(chunk)` runs a chunk and gives its error without the chunk's place.
template <size_t N, class ErrorOf>
void ExpectRefused(const LuaRefusal (&refusals)[N], ErrorOf errorOf) {
    for (const LuaRefusal& r : refusals) {
        const std::string text = errorOf(r.chunk);
        EXPECT_EQ(text.find(r.error), 0u) << r.chunk << " gave " << text;
    }
}

}  // namespace xtest
