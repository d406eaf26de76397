// Lookup of file-name keys (8 to 40 bytes, mixed case) in the string hash
// against std::unordered_map<std::string_view, T*> over the same keys, which
// are owned elsewhere, as the system's names are (pack entries, tables, loader
// requests). Both are handed the same C strings in the same shuffled order:
// the map takes a string_view of each (a strlen, no allocation), the string
// hash the pointer itself. The names looked up are copies, not the map's own
// keys, as a caller's name is (read from a file, a table, a script): a lookup
// by the very pointer the map holds would compare a key with itself. Two tables:
//
// - sparse: 1,000 keys in the resource loader's table (10,240 nodes, 360-byte
//   keys, 4,096 buckets);
// - dense: 10,000 keys in the packs' name index (10,240 nodes, 360-byte keys,
//   2,560 buckets), nearly full as after the pack list is read.
//
// The map is reserved for its keys and filled before timing, like the string
// hash. The string hash's lookups include its move-to-front reordering, which
// is part of its Find. The last lines printed are the string hash's time
// divided by the map's (below 1.0: the string hash is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "XBase/ZUNP/XStrHash.h"
#include "XBenchRatio.h"

namespace {

struct XRes {
    int m_nId;
};

using XSparseHash = ZUNP::XStrHash<XRes, 10240, 360, 4096, true>;
using XDenseHash = ZUNP::XStrHash<XRes, 10240, 360, 2560, true>;

template <typename Hash>
struct XFixture {
    std::vector<std::string> keys;     // the owner of the map's keys
    std::vector<std::string> queries;  // copies of the keys, held by the callers
    std::vector<const char*> names;    // the copies as C strings, shuffled
    std::vector<XRes> values;
    std::unique_ptr<Hash> hash = std::make_unique<Hash>();
    std::unordered_map<std::string_view, XRes*> map;

    explicit XFixture(size_t count) : values(count) {
        std::mt19937 rng(12345);
        const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/";
        keys.reserve(count);
        map.reserve(count);
        while (keys.size() < count) {
            size_t len = 8 + rng() % 33;
            std::string key = "Res/";
            while (key.size() < len - 4) key += alphabet[rng() % (sizeof alphabet - 1)];
            key += ".png";
            if (map.count(key)) continue;
            keys.push_back(key);  // reserved: the views stay valid
            XRes* value = &values[keys.size() - 1];
            value->m_nId = int(keys.size() - 1);
            map.emplace(keys.back(), value);
            hash->Push(keys.back().c_str(), value);
        }
        queries = keys;
        for (const std::string& query : queries) names.push_back(query.c_str());
        std::shuffle(names.begin(), names.end(), rng);
    }
};

XFixture<XSparseHash>& Sparse() {
    static XFixture<XSparseHash> fixture(1000);
    return fixture;
}

XFixture<XDenseHash>& Dense() {
    static XFixture<XDenseHash> fixture(10000);
    return fixture;
}

// Looks every key up once per iteration.
template <typename F>
void LookUpAll(benchmark::State& state, const std::vector<const char*>& names, F lookUp) {
    for (auto _ : state) {
        for (const char* name : names) benchmark::DoNotOptimize(lookUp(name));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}

template <typename Fixture>
void HashFind(benchmark::State& state, Fixture& fixture) {
    auto& hash = *fixture.hash;
    LookUpAll(state, fixture.names, [&hash](const char* name) { return hash.Find(name)->m_pValue; });
}

template <typename Fixture>
void MapFind(benchmark::State& state, Fixture& fixture) {
    const auto& map = fixture.map;
    LookUpAll(state, fixture.names, [&map](const char* name) { return map.find(std::string_view(name))->second; });
}

void BM_XStrHashFindSparse(benchmark::State& state) { HashFind(state, Sparse()); }
void BM_StringViewMapFindSparse(benchmark::State& state) { MapFind(state, Sparse()); }
void BM_XStrHashFindDense(benchmark::State& state) { HashFind(state, Dense()); }
void BM_StringViewMapFindDense(benchmark::State& state) { MapFind(state, Dense()); }
BENCHMARK(BM_XStrHashFindSparse);
BENCHMARK(BM_StringViewMapFindSparse);
BENCHMARK(BM_XStrHashFindDense);
BENCHMARK(BM_StringViewMapFindDense);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_XStrHashFindSparse", "BM_StringViewMapFindSparse"},
                                  {"BM_XStrHashFindDense", "BM_StringViewMapFindDense"}});
}
