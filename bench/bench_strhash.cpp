// Lookup of 1,000 file-name keys (8 to 40 bytes, mixed case) in the string hash
// as the resource loader sizes it (10,240 nodes, 360-byte keys, 4,096 buckets)
// against std::unordered_map<std::string, T*> holding the same keys, in two ways:
//
// - BM_UnorderedMapFind, the map at its best: its lookup keys are std::string
//   objects made beforehand, so it hashes and compares without constructing
//   anything.
// - BM_UnorderedMapFindFromCStr, the map as the system's callers would have to
//   use it: they hold names as C strings (from files, tables and scripts), and
//   C++17's unordered_map has no lookup by another key type, so every find
//   first builds a std::string from the const char* (a strlen and a copy; keys
//   past the short-string size also allocate).
//
// The string hash gets the same C strings. All look the keys up in the same
// shuffled order and every table is filled before timing. The string hash's
// lookups include its move-to-front reordering, which is part of its Find.
//
// The last two lines printed are the string hash's time divided by each map's
// (below 1.0: the string hash is faster). A fourth benchmark times the bucket
// hash alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "XBase/ZUNP/XStrHash.h"
#include "XBenchRatio.h"

namespace {

struct XRes {
    int m_nId;
};

using XResHash = ZUNP::XStrHash<XRes, 10240, 360, 4096, true>;
constexpr int kKeys = 1000;

struct XFixture {
    std::vector<std::string> keys;   // lookup order, shuffled
    std::vector<const char*> names;  // the same keys as C strings, in the same order
    std::vector<XRes> values;
    std::unique_ptr<XResHash> hash = std::make_unique<XResHash>();
    std::unordered_map<std::string, XRes*> map;

    XFixture() : values(kKeys) {
        std::mt19937 rng(12345);
        const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/";
        std::vector<std::string> made;
        while (made.size() < size_t(kKeys)) {
            size_t len = 8 + rng() % 33;
            std::string key = "Res/";
            while (key.size() < len - 4) key += alphabet[rng() % (sizeof alphabet - 1)];
            key += ".png";
            if (map.count(key)) continue;
            values[made.size()].m_nId = int(made.size());
            map.emplace(key, &values[made.size()]);
            hash->Push(key.c_str(), &values[made.size()]);
            made.push_back(key);
        }
        std::shuffle(made.begin(), made.end(), rng);
        keys = std::move(made);
        for (const std::string& key : keys) names.push_back(key.c_str());
    }
};

XFixture& Fixture() {
    static XFixture fixture;
    return fixture;
}

// Looks every key up once per iteration.
template <typename Key, typename F>
void LookUpAll(benchmark::State& state, const std::vector<Key>& keys, F lookUp) {
    for (auto _ : state) {
        for (const Key& key : keys) benchmark::DoNotOptimize(lookUp(key));
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_XStrHashFind(benchmark::State& state) {
    XResHash& hash = *Fixture().hash;
    LookUpAll(state, Fixture().names, [&hash](const char* key) { return hash.Find(key)->m_pValue; });
}
BENCHMARK(BM_XStrHashFind);

void BM_UnorderedMapFind(benchmark::State& state) {
    const auto& map = Fixture().map;
    LookUpAll(state, Fixture().keys, [&map](const std::string& key) { return map.find(key)->second; });
}
BENCHMARK(BM_UnorderedMapFind);

void BM_UnorderedMapFindFromCStr(benchmark::State& state) {
    const auto& map = Fixture().map;
    LookUpAll(state, Fixture().names, [&map](const char* key) { return map.find(std::string(key))->second; });
}
BENCHMARK(BM_UnorderedMapFindFromCStr);

// Where the string hash's time goes: hashing the key alone.
void BM_XStrHashHashOnly(benchmark::State& state) {
    LookUpAll(state, Fixture().names, [](const char* key) { return XResHash::HashStr(key, 360, false); });
}
BENCHMARK(BM_XStrHashHashOnly);

}  // namespace

int main(int argc, char** argv) {
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_XStrHashFind", "BM_UnorderedMapFind"},
                                  {"BM_XStrHashFind", "BM_UnorderedMapFindFromCStr"}});
}
