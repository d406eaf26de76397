#include "XBase/ZUNP/XStrHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Hash4096 = ZUNP::XStrHash<int, 1, 8, 4096, true>;
using Hash256 = ZUNP::XStrHash<int, 1, 8, 256, true>;
using Hash64 = ZUNP::XStrHash<int, 1, 8, 64, true>;
// One bucket: the walk order is the chain order.
using OneBucket = ZUNP::XStrHash<int, 8, 16, 1, true>;
// Key field of 8 bytes: 7 bytes or 3 units of key.
using Small = ZUNP::XStrHash<int, 4, 8, 64, true>;

// A NUL-terminated UTF-16 key, handed over as bytes like the system's callers do.
struct Wide {
    std::vector<uint16_t> units;
    Wide(std::initializer_list<uint16_t> list) : units(list) { units.push_back(0); }
    const char* key() const { return reinterpret_cast<const char*>(units.data()); }
};

template <typename H>
std::vector<int> Walk(H& hash) {
    std::vector<int> values;
    for (int* value = hash.Next(true); value; value = hash.Next(false)) values.push_back(*value);
    return values;
}

int g_aValue[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST(XStrHashTest, HashStrMatchesHandComputedBuckets) {
    // "a": h1 = 'a' + 1 = 98, h2 = P[97] = 56; "ab": h1 = P[98 ^ 98] = 1, h2 = P[56 ^ 98] = 17.
    EXPECT_EQ(Hash4096::HashStr("a", 8, false), (98 + 256 * 56) % 4096);
    EXPECT_EQ(Hash4096::HashStr("ab", 8, false), (1 + 256 * 17) % 4096);
    EXPECT_EQ(Hash256::HashStr("a", 8, false), 98);
    // With 256 buckets or fewer, h2 plays no part.
    EXPECT_EQ(Hash64::HashStr("a", 8, false), 98 % 64);
    EXPECT_EQ(Hash64::HashStr("ab", 8, false), 1);
    EXPECT_EQ(Hash4096::HashStr(nullptr, 8, false), 0);
    EXPECT_EQ(Hash4096::HashStr("", 8, false), 0);
    EXPECT_EQ(Hash4096::HashStr(Wide{}.key(), 8, true), 0);
}

TEST(XStrHashTest, HashStrFoldsAsciiCaseAndLimitsLength) {
    EXPECT_EQ(Hash4096::HashStr("Res/ROLE.png", 360, false), Hash4096::HashStr("res/role.PNG", 360, false));
    // Bytes from 128 up are not folded (0xC1 + 32 would be 0xE1).
    EXPECT_NE(Hash4096::HashStr("\xC1", 8, false), Hash4096::HashStr("\xE1", 8, false));
    // maxLen counts characters in all; the first is always hashed.
    EXPECT_EQ(Hash4096::HashStr("abc", 2, false), Hash4096::HashStr("ab", 8, false));
    EXPECT_EQ(Hash4096::HashStr("abc", 0, false), Hash4096::HashStr("a", 8, false));
}

TEST(XStrHashTest, HashStrOfWideKeys) {
    EXPECT_EQ(Hash4096::HashStr(Wide{0x41, 0x62}.key(), 8, true), Hash4096::HashStr("ab", 8, false));
    // Units are reduced modulo 255 before folding: 0x1FF (511) becomes 1,
    // 0x141 (321) becomes 66 ('B') and then 'b'.
    EXPECT_EQ(Hash4096::HashStr(Wide{0x1FF, 0x62}.key(), 8, true), Hash4096::HashStr("\x01" "b", 8, false));
    EXPECT_EQ(Hash4096::HashStr(Wide{0x141, 0x1FF}.key(), 8, true), Hash4096::HashStr("b\x01", 8, false));
    // maxLen / 2 units; with maxLen 3 or less only the first unit counts.
    EXPECT_EQ(Hash4096::HashStr(Wide{0x61, 0x62, 0x63}.key(), 4, true), Hash4096::HashStr("ab", 8, false));
    EXPECT_EQ(Hash4096::HashStr(Wide{0x61, 0x62}.key(), 3, true), Hash4096::HashStr("a", 8, false));
    // A unit that reduces to 0 (255, 510, ...) ends the hash like the terminator.
    EXPECT_EQ(Hash4096::HashStr(Wide{0xFF, 0x61}.key(), 8, true), 0);
    EXPECT_EQ(Hash4096::HashStr(Wide{0x61, 0x1FE, 0x62}.key(), 8, true), Hash4096::HashStr("a", 8, false));
    EXPECT_EQ(Hash4096::HashStr(Wide{0x61, 0x62, 0xFF}.key(), 8, true), Hash4096::HashStr("ab", 8, false));
    // Wide keys need no alignment.
    char buffer[8] = {'x', 'a', 0, 'b', 0, 0, 0};
    EXPECT_EQ(Hash4096::HashStr(buffer + 1, 8, true), Hash4096::HashStr("ab", 8, false));
}

TEST(XStrHashTest, PushFindAndRefusals) {
    Small hash;
    EXPECT_EQ(hash.Push("Key", &g_aValue[1]), 1);
    EXPECT_EQ(hash.Push(Wide{'K', 'e', 'y'}.key(), &g_aValue[2], true), 1);
    ASSERT_NE(hash.Find("Key"), nullptr);
    EXPECT_EQ(hash.Find("Key")->m_pValue, &g_aValue[1]);
    EXPECT_EQ(hash.Find(Wide{'K', 'e', 'y'}.key(), true)->m_pValue, &g_aValue[2]);
    // Same bucket, different case: not the same key.
    EXPECT_EQ(hash.Find("key"), nullptr);
    EXPECT_EQ(hash.Find(nullptr), nullptr);
    EXPECT_EQ(hash.Find(""), nullptr);

    const Wide emptyWide{};
    struct Case {
        const char* key;
        int* value;
        bool wide;
    } refused[] = {
        {"other", nullptr, false},
        {nullptr, &g_aValue[3], false},
        {"", &g_aValue[3], false},
        {emptyWide.key(), &g_aValue[3], true},
        {"Key", &g_aValue[3], false},
    };
    for (const Case& c : refused) EXPECT_EQ(hash.Push(c.key, c.value, c.wide), 0) << (c.key ? c.key : "(null)");
    EXPECT_EQ(hash.Find("Key")->m_pValue, &g_aValue[1]);
    EXPECT_EQ(hash.GetFreeCount(), 2);
}

TEST(XStrHashTest, HitsMoveToTheFrontOfTheirBucket) {
    OneBucket hash;
    const char* keys[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(hash.Push(keys[i], &g_aValue[i]), 1);
    EXPECT_EQ(Walk(hash), (std::vector<int>{2, 1, 0}));
    ASSERT_NE(hash.Find("a"), nullptr);
    EXPECT_EQ(Walk(hash), (std::vector<int>{0, 2, 1}));
    // A refused duplicate moves the existing node as well.
    EXPECT_EQ(hash.Push("b", &g_aValue[9]), 0);
    EXPECT_EQ(Walk(hash), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(hash.Find("zz"), nullptr);
    EXPECT_EQ(Walk(hash), (std::vector<int>{1, 0, 2}));
}

TEST(XStrHashTest, FullTableRefusesUntilADel) {
    Small hash;
    const char* keys[] = {"k0", "k1", "k2", "k3"};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(hash.Push(keys[i], &g_aValue[i]), 1);
    EXPECT_EQ(hash.Push("k4", &g_aValue[4]), 0);

    std::vector<int> before = Walk(hash);
    hash.Del(nullptr);
    hash.Del("");
    hash.Del("absent");
    hash.Del("K1");
    EXPECT_EQ(Walk(hash), before);

    hash.Del("k1");
    EXPECT_EQ(hash.Find("k1"), nullptr);
    EXPECT_EQ(hash.Push("k4", &g_aValue[4]), 1);
    EXPECT_EQ(hash.Push("k5", &g_aValue[5]), 0);
    for (const char* key : {"k0", "k2", "k3", "k4"}) EXPECT_NE(hash.Find(key), nullptr) << key;
}

TEST(XStrHashTest, NextWalksEveryValueOnceInBucketOrder) {
    ZUNP::XStrHash<int, 64, 16, 64, true> hash;
    EXPECT_EQ(hash.Next(true), nullptr);
    EXPECT_EQ(hash.Next(false), nullptr);

    std::vector<std::string> keys;
    std::vector<int> values(40);
    for (int i = 0; i < 40; ++i) {
        keys.push_back("Tex/" + std::to_string(i * 7) + ".png");
        values[i] = i;
        ASSERT_EQ(hash.Push(keys[i].c_str(), &values[i]), 1);
    }
    std::vector<int> walked = Walk(hash);
    ASSERT_EQ(walked.size(), 40u);
    EXPECT_EQ(std::set<int>(walked.begin(), walked.end()).size(), 40u);
    for (size_t i = 1; i < walked.size(); ++i)
        EXPECT_LE(hash.HashStr(keys[walked[i - 1]].c_str(), 16, false), hash.HashStr(keys[walked[i]].c_str(), 16, false));
    EXPECT_EQ(hash.Next(false), nullptr);
    EXPECT_EQ(hash.Next(true), &values[walked[0]]);
}

TEST(XStrHashTest, ClearReturnsEveryNode) {
    Small hash;
    const char* keys[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(hash.Push(keys[i], &g_aValue[i]), 1);
    hash.Clear();
    EXPECT_EQ(hash.GetFreeCount(), 4);
    EXPECT_EQ(hash.Next(true), nullptr);
    EXPECT_EQ(hash.Find("a"), nullptr);
    const char* again[] = {"e", "f", "g", "a"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hash.Push(again[i], &g_aValue[i]), 1);
    // Reused fields hold nothing of their former keys.
    for (const char* key : again) {
        auto* node = hash.Find(key);
        ASSERT_NE(node, nullptr) << key;
        char expected[8] = {key[0]};
        EXPECT_EQ(std::memcmp(node->m_szKey, expected, 8), 0) << key;
    }
}

// Long keys are cut so that the field stays terminated; every operation cuts
// the same way, so a long key, its cut form and any key sharing that form are one key.
TEST(XStrHashTest, LongKeysAreCutAtACharacterBoundary) {
    struct Case {
        std::string key;   // as pushed
        std::string kept;  // the field's key
        std::string other;  // a different text with the same cut form
    } cases[] = {
        {"abcdefghij", "abcdefg", "abcdefgXYZ"},
        {"abcdefg", "abcdefg", "abcdefg"},
        {"abcdef\xB0\xA1", "abcdef", "abcdef\xB0\xA2"},  // a GBK pair does not fit at the end
        {"abcde\xB0\xA1xyz", "abcde\xB0\xA1", "abcde\xB0\xA1Q"},
    };
    for (const Case& c : cases) {
        Small hash;
        ASSERT_EQ(hash.Push(c.key.c_str(), &g_aValue[1]), 1) << c.key;
        auto* node = hash.Find(c.key.c_str());
        ASSERT_NE(node, nullptr) << c.key;
        char expected[8] = {};
        std::memcpy(expected, c.kept.data(), c.kept.size());
        EXPECT_EQ(std::memcmp(node->m_szKey, expected, 8), 0) << c.key;
        EXPECT_EQ(hash.Find(c.kept.c_str()), node) << c.key;
        EXPECT_EQ(hash.Find(c.other.c_str()), node) << c.key;
        EXPECT_EQ(hash.Push(c.other.c_str(), &g_aValue[2]), 0) << c.key;
        hash.Del(c.other.c_str());
        EXPECT_EQ(hash.GetFreeCount(), 4) << c.key;
    }
}

TEST(XStrHashTest, LongWideKeysKeepWholeUnitsAndPairs) {
    struct Case {
        Wide key;
        Wide kept;
    } cases[] = {
        {Wide{'a', 'b', 'c', 'd', 'e'}, Wide{'a', 'b', 'c'}},
        {Wide{'a', 'b', 'c'}, Wide{'a', 'b', 'c'}},
        {Wide{'a', 'b', 0xD83D, 0xDE00}, Wide{'a', 'b'}},  // a surrogate pair is not split
    };
    for (const Case& c : cases) {
        Small hash;
        ASSERT_EQ(hash.Push(c.key.key(), &g_aValue[1], true), 1);
        auto* node = hash.Find(c.key.key(), true);
        ASSERT_NE(node, nullptr);
        char expected[8] = {};
        std::memcpy(expected, c.kept.units.data(), 2 * (c.kept.units.size() - 1));
        EXPECT_EQ(std::memcmp(node->m_szKey, expected, 8), 0);
        EXPECT_EQ(hash.Find(c.kept.key(), true), node);
    }
}

TEST(XStrHashTest, CountsItsMemoryAndHoldsTheLargestInstance) {
    using Big = ZUNP::XStrHash<int, 10240, 360, 4096, true>;
    const uint32_t start = XMemLog::m_dwHash.load();
    {
        auto hash = std::make_unique<Big>();
        // Counted whole from the start: every node's key field and the side index.
        EXPECT_EQ(XMemLog::m_dwHash.load() - start, hash->MemBytes());
        EXPECT_GT(hash->MemBytes(), 10240u * 360u);

        std::vector<std::string> keys;
        for (int i = 0; i < 10240; ++i) keys.push_back("Update/Res/Tex/" + std::to_string(i) + ".png");
        for (const std::string& key : keys) ASSERT_EQ(hash->Push(key.c_str(), &g_aValue[0]), 1) << key;
        EXPECT_EQ(hash->Push("one/more", &g_aValue[0]), 0);
        for (const std::string& key : keys) ASSERT_NE(hash->Find(key.c_str()), nullptr) << key;
        EXPECT_EQ(XMemLog::m_dwHash.load() - start, hash->MemBytes());
    }
    EXPECT_EQ(XMemLog::m_dwHash.load(), start);
}

// Wide keys with units that reduce to 0 are whole keys all the same: they
// differ after such a unit and are found by all their units.
TEST(XStrHashTest, WideKeysPastAUnitThatEndsTheHash) {
    Small hash;
    const Wide ab{0x61, 0xFF, 0x62}, ac{0x61, 0xFF, 0x63}, lead{0x1FE, 0x61};
    for (const Wide* key : {&ab, &ac, &lead}) ASSERT_EQ(hash.Push(key->key(), &g_aValue[1], true), 1);
    for (const Wide* key : {&ab, &ac, &lead}) EXPECT_NE(hash.Find(key->key(), true), nullptr);
    EXPECT_EQ(hash.Find(Wide{0x61, 0xFF}.key(), true), nullptr);
    EXPECT_EQ(hash.Push(ab.key(), &g_aValue[2], true), 0);
}

// The table against a plain model of buckets with move-to-front lists, over a
// long run of pushes, finds and deletions with many keys per bucket: the same
// answers, and the same walk after every step.
TEST(XStrHashTest, MatchesAModelOfMoveToFrontBuckets) {
    constexpr uint32_t kNodes = 48, kBuckets = 16;
    using Hash = ZUNP::XStrHash<int, kNodes, 24, kBuckets, true>;
    auto hash = std::make_unique<Hash>();
    std::vector<std::list<std::string>> model(kBuckets);
    size_t count = 0;
    std::vector<std::string> names;
    for (int i = 0; i < 80; ++i) names.push_back((i % 3 ? "Res/" : "RES/") + std::to_string(i * 37));
    std::vector<int> values(names.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = int(i);
    auto index = [&](const std::string& key) { return int(std::find(names.begin(), names.end(), key) - names.begin()); };
    // Moves the key to the front of its model bucket; false when absent.
    auto touch = [&](const std::string& key) {
        auto& bucket = model[Hash::HashStr(key.c_str(), 24, false)];
        auto at = std::find(bucket.begin(), bucket.end(), key);
        if (at == bucket.end()) return false;
        bucket.splice(bucket.begin(), bucket, at);
        return true;
    };
    std::mt19937 rng(7);
    for (int step = 0; step < 4000; ++step) {
        const std::string& key = names[rng() % names.size()];
        const char* k = key.c_str();
        switch (rng() % 4) {
            case 0: {
                const bool present = touch(key);
                auto* node = hash->Find(k);
                ASSERT_EQ(node != nullptr, present) << step;
                if (node) {
                    ASSERT_EQ(node->m_pValue, &values[index(key)]) << step;
                }
                break;
            }
            case 1:
            case 2: {
                const bool added = !touch(key) && count < kNodes;
                if (added) {
                    model[Hash::HashStr(k, 24, false)].push_front(key);
                    ++count;
                }
                ASSERT_EQ(hash->Push(k, &values[index(key)]), added ? 1 : 0) << step;
                break;
            }
            default:
                if (touch(key)) {
                    model[Hash::HashStr(k, 24, false)].pop_front();
                    --count;
                }
                hash->Del(k);
                break;
        }
        ASSERT_EQ(hash->GetFreeCount(), int32_t(kNodes - count)) << step;
        std::vector<int> expected;
        for (const auto& bucket : model)
            for (const std::string& name : bucket) expected.push_back(index(name));
        ASSERT_EQ(Walk(*hash), expected) << step;
        if (step % 1000 == 999) {
            hash->Clear();
            for (auto& bucket : model) bucket.clear();
            count = 0;
        }
    }
}

}  // namespace
