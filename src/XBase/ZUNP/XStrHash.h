#pragma once
// Fixed-capacity map from text keys to T pointers (never owned). Every node is
// allocated by the constructor, so Push and Del only move nodes between the
// buckets and the free stack. Buckets come from a Pearson hash that folds ASCII
// case; keys still compare case-sensitively. A hit moves its node to the front
// of the bucket, so the keys looked up most are found first; that makes even
// Find a write: one thread at a time, or under the owner's lock.
//
// With `wide` set a key is a NUL-terminated string of 16-bit units (at any
// address) instead of bytes, and the key field holds L / 2 units.
//
// A key always stays terminated inside its field: a longer one is cut to
// L - 1 bytes (L / 2 - 1 units) at a character boundary (GBK double bytes,
// UTF-16 surrogate pairs). Every operation cuts its key the same way, so a
// long key is the same key as its cut form.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XPearson.h"
#include "XBase/ZUNP/XPearsonRows.h"
#include "XBase/ZUNP/XWideUnit.h"
#include "XBase/XDebugLog.h"

namespace ZUNP {

// `b` is carried by every instance and changes nothing.
template <typename T, uint32_t N, uint32_t L, uint32_t B, bool b>
class XStrHash {
    static_assert(N >= 1 && N <= 0x7FFFFFFFu, "node count");
    static_assert(L >= 2, "a key field holds at least one byte and its terminator");
    static_assert(B >= 1 && B <= 0xFFFFu, "bucket indexes are 16-bit");

public:
    // Links first: a bucket walk reads a node's link and the start of its key
    // from the same cache line.
    struct XNode {
        T* m_pValue;
        XNode* m_pNext;   // within the bucket
        char m_szKey[L];  // zero-filled behind the key
    };

    XStrHash() {
        m_pNodes = new (std::nothrow) XNode[N]();
        m_ppFree = new (std::nothrow) XNode*[N];
        if (m_pNodes && m_ppFree) {
            for (uint32_t i = 0; i < N; ++i) m_ppFree[m_nFree++] = &m_pNodes[i];
        } else {
            FreeNodes();
            XDebugLog::Log("[XStrHash] cannot allocate %u nodes of %u bytes", unsigned(N),
                                unsigned(sizeof(XNode)));
        }
        XMemLog::m_dwHash += MemBytes();
    }

    ~XStrHash() {
        XMemLog::m_dwHash -= MemBytes();
        Clear();
        FreeNodes();
    }

    XStrHash(const XStrHash&) = delete;
    XStrHash& operator=(const XStrHash&) = delete;

    // Bucket of a key, hashing at most maxLen characters (maxLen / 2 units for
    // wide keys, always at least the first). Null or empty key: 0.
    static uint16_t HashStr(const char* key, uint32_t maxLen, bool wide) {
        if (!key) return 0;
        uint32_t limit = wide ? maxLen / 2 : maxLen;
        if (limit == 0) limit = 1;
        return wide ? HashChars<true>(key, WideLen(key, limit))
                    : HashChars<false>(key, strnlen(key, limit));
    }

    // The node of the key, moved to the front of its bucket, or null.
    XNode* Find(const char* key, bool wide = false) {
        return FindCut(key, key ? KeyLen(key, wide) : 0, wide);
    }

    // 1 when added; 0 for a null value, a null or empty key, a key already
    // present (its node moves to the front) or a full table.
    int Push(const char* key, T* value, bool wide = false) {
        if (!value || !key) return 0;
        size_t len = KeyLen(key, wide);
        if (len == 0 || FindCut(key, len, wide) || m_nFree == 0) return 0;
        XNode* node = m_ppFree[--m_nFree];
        size_t bytes = wide ? 2 * len : len;
        std::memcpy(node->m_szKey, key, bytes);
        std::memset(node->m_szKey + bytes, 0, L - bytes);
        node->m_pValue = value;
        node->m_pNext = m_apBucket[m_wLastBucket];
        m_apBucket[m_wLastBucket] = node;
        return 1;
    }

    // A null, empty or absent key changes nothing.
    void Del(const char* key, bool wide = false) {
        XNode* node = Find(key, wide);
        if (!node) return;
        m_apBucket[m_wLastBucket] = node->m_pNext;  // Find put it in front
        Release(node);
    }

    // Walks the values bucket by bucket, each bucket from its front; null at the end.
    T* Next(bool restart) {
        if (restart) {
            m_wIterBucket = 0;
            m_pIterNode = nullptr;
        }
        uint32_t bucket = m_wIterBucket;
        XNode* node = nullptr;
        if (m_pIterNode) {
            node = m_pIterNode->m_pNext;
            if (!node) ++bucket;
        }
        while (!node && bucket < B) {
            node = m_apBucket[bucket];
            if (!node) ++bucket;
        }
        m_wIterBucket = uint16_t(bucket);
        m_pIterNode = node;
        return node ? node->m_pValue : nullptr;
    }

    // Every node back to the free stack; the iteration state stays.
    void Clear() {
        for (uint32_t i = 0; i < B; ++i) {
            XNode* node = m_apBucket[i];
            m_apBucket[i] = nullptr;
            while (node) {
                XNode* next = node->m_pNext;
                Release(node);
                node = next;
            }
        }
    }

    int32_t GetFreeCount() const { return m_nFree; }

    // Bytes counted in XMemLog::m_dwHash for this table.
    uint32_t MemBytes() const {
        return uint32_t(sizeof(*this) + (m_pNodes ? NODE_BYTES : 0));
    }

private:
    static constexpr uint64_t NODE_BYTES = uint64_t(N) * (sizeof(XNode) + sizeof(XNode*));
    static_assert(NODE_BYTES < 0x80000000ull, "table too large for the memory counter");

    template <bool W>
    static uint32_t CharAt(const char* key, size_t index) {
        uint32_t c = W ? WideUnitAt(key, index) % 255u : uint8_t(key[index]);
        return c - 'A' < 26u ? c + 32u : c;
    }

    // Hash of the first `count` characters (all non-zero); 0 for none.
    // Each step is h = P[h xor c], read from the row of c.
    template <bool W>
    static uint16_t HashChars(const char* key, size_t count) {
        if (count == 0) return 0;
        const XPearsonRow* rows = PearsonRows();
        uint32_t c = CharAt<W>(key, 0);
        uint32_t h1 = (c + 1) & 0xFFu;
        uint32_t h2 = g_adwPearson[c];
        for (size_t i = 1; i < count; ++i) {
            const uint8_t* row = rows[CharAt<W>(key, i)];
            h2 = row[h2];
            h1 = row[h1];
        }
        return uint16_t(B > 256 ? (h1 + 256u * h2) % B : h1 % B);
    }

    // Length in characters of the key as the table keeps it.
    static size_t KeyLen(const char* key, bool wide) { return wide ? WideKeyLen(key) : ByteKeyLen(key); }

    static size_t ByteKeyLen(const char* key) {
        size_t len = strnlen(key, L);
        if (len < L) return len;
        // Too long: keep whole characters; a byte from 0x81 up leads a GBK pair.
        size_t cut = 0;
        while (true) {
            size_t width = uint8_t(key[cut]) >= 0x81 ? 2 : 1;
            if (cut + width > L - 1) return cut;
            cut += width;
        }
    }

    static size_t WideKeyLen(const char* key) {
        const size_t max = L / 2 - 1;
        size_t len = WideLen(key, max + 1);
        if (len <= max) return len;
        bool splitsPair = max > 0 && (WideUnitAt(key, max - 1) & 0xFC00u) == 0xD800u;
        return splitsPair ? max - 1 : max;
    }

    static bool SameKey(const XNode* node, const char* key, size_t len, bool wide) {
        size_t bytes = wide ? 2 * len : len;
        if (std::memcmp(node->m_szKey, key, bytes) != 0 || node->m_szKey[bytes] != 0) return false;
        return !wide || node->m_szKey[bytes + 1] == 0;
    }

    // Find for a key already cut to `len` characters; sets the last bucket.
    XNode* FindCut(const char* key, size_t len, bool wide) {
        m_wLastBucket = wide ? HashChars<true>(key, len) : HashChars<false>(key, len);
        if (len == 0) return nullptr;
        XNode** head = &m_apBucket[m_wLastBucket];
        for (XNode** link = head; *link; link = &(*link)->m_pNext) {
            XNode* node = *link;
            if (!SameKey(node, key, len, wide)) continue;
            if (link != head) {
                *link = node->m_pNext;
                node->m_pNext = *head;
                *head = node;
            }
            return node;
        }
        return nullptr;
    }

    void Release(XNode* node) {
        node->m_pValue = nullptr;
        node->m_pNext = nullptr;
        std::memset(node->m_szKey, 0, L);
        m_ppFree[m_nFree++] = node;
    }

    void FreeNodes() {
        delete[] m_pNodes;
        delete[] m_ppFree;
        m_pNodes = nullptr;
        m_ppFree = nullptr;
    }

    XNode* m_apBucket[B] = {};
    XNode** m_ppFree = nullptr;  // the free stack, N entries
    int32_t m_nFree = 0;
    uint16_t m_wLastBucket = 0;  // of the last Find, used by Push and Del
    uint16_t m_wIterBucket = 0;
    XNode* m_pIterNode = nullptr;
    XNode* m_pNodes = nullptr;   // all N nodes, one allocation
};

}  // namespace ZUNP
