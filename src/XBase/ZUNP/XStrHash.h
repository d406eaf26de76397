#pragma once
// Fixed-capacity map from text keys to T pointers (never owned). Every node is
// allocated by the constructor, so Push and Del only move nodes between the
// buckets and the free stack. Buckets come from a Pearson hash that folds ASCII
// case; keys still compare case-sensitively. A hit moves its node to the front
// of the bucket, so the keys looked up most are found first; that makes even
// Find a write: one thread at a time, or under the owner's lock.
//
// The Pearson buckets decide placement and the order of Next; a key's bucket
// is hashed once, when it is pushed. Lookups go through a side index instead:
// open addressing (linear probing, at most half full) on a wide hash of the
// case-folded key, so a hit costs one probe run and one key compare, not a
// byte-by-byte Pearson pass and a walk over nodes of L-byte keys. The bucket links sit
// in a compact array beside the nodes, so that moving a hit to the front
// touches no other node.
//
// A table costs what it holds. All its arrays are one anonymous mapping made
// by the constructor, so the system commits a page when it is first touched
// (a malloc of this size is a mapping too, but a sanitizing allocator would
// write the shadow of all of it at every construction and destruction).
// Nodes are handed out in address order the first time and written by Push;
// the side index is sized for N keys but used as a prefix twice the size of
// the content (rebuilt from the links when it doubles), so a sparse table's
// index stays in cache and only that prefix is zeroed; Clear and the
// destructor visit only the nodes in use.
//
// With `wide` set a key is a NUL-terminated string of 16-bit units (at any
// address) instead of bytes, and the key field holds L / 2 units.
//
// A key always stays terminated inside its field: a longer one is cut to
// L - 1 bytes (L / 2 - 1 units) at a character boundary (GBK double bytes,
// UTF-16 surrogate pairs). Every operation cuts its key the same way, so a
// long key is the same key as its cut form.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "XBase/XDebugLog.h"
#include "XBase/XGbkCut.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XPearson.h"
#include "XBase/ZUNP/XPearsonRows.h"
#include "XBase/ZUNP/XWideUnit.h"
#include "XBase/ZUNP/XWordHash.h"

namespace ZUNP {

// `b` is carried by every instance and changes nothing.
template <typename T, uint32_t N, uint32_t L, uint32_t B, bool b>
class XStrHash {
    static_assert(N >= 1 && N <= 0x3FFFFFFFu, "node count");
    static_assert(L >= 2 && L < 0x8000, "a key field holds at least one byte and its terminator");
    static_assert(B >= 1 && B <= 0xFFFFu, "bucket indexes are 16-bit");

public:
    // The length first, so that a compare starts on the value's cache line.
    struct XNode {
        T* m_pValue;
        uint16_t m_wKey;  // the key's bytes, with WIDE_KEY for a wide key
        char m_szKey[L];  // zero-filled behind the key
    };

    XStrHash() {
        void* block = mmap(nullptr, BLOCK_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block != MAP_FAILED) {
            char* bytes = static_cast<char*>(block);
            m_pNodes = reinterpret_cast<XNode*>(bytes);
            m_pLinks = reinterpret_cast<XLink*>(bytes + LINKS_AT);
            m_pdwFree = reinterpret_cast<uint32_t*>(bytes + FREE_AT);
            m_pSlots = reinterpret_cast<XSlot*>(bytes + SLOTS_AT);
            m_nFree = int32_t(N);
            ResetIndex();
        } else {
            XDebugLog::Log("[XStrHash] cannot allocate %u nodes of %u bytes", unsigned(N),
                                unsigned(sizeof(XNode)));
        }
        XMemLog::m_dwHash += MemBytes();
    }

    ~XStrHash() {
        XMemLog::m_dwHash -= MemBytes();
        Clear();
        FreeBlock();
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
        XSought sought;
        if (!Seek(key, wide, sought)) return nullptr;
        if (!sought.m_dwNode) return nullptr;
        ToFront(sought);
        return &Node(sought.m_dwNode);
    }

    // 1 when added; 0 for a null value, a null or empty key, a key already
    // present (its node moves to the front) or a full table.
    int Push(const char* key, T* value, bool wide = false) {
        XSought sought;
        if (!value || !Seek(key, wide, sought)) return 0;
        if (sought.m_dwNode) {
            ToFront(sought);
            return 0;
        }
        if (m_nFree == 0) return 0;
        if (2 * (N - uint32_t(m_nFree) + 1) > m_dwSlotMask + 1) {
            GrowIndex();
            Seek(key, wide, sought);  // the slot moved
        }
        const uint32_t number = TakeFree();
        XNode& node = Node(number);
        std::memcpy(node.m_szKey, key, sought.m_nBytes);
        std::memset(node.m_szKey + sought.m_nBytes, 0, L - sought.m_nBytes);
        node.m_pValue = value;
        node.m_wKey = sought.m_wKey;
        XLink& link = m_pLinks[number];
        link.m_dwHash = sought.m_dwHash;
        link.m_wBucket = wide ? HashChars<true>(key, sought.m_nLen) : HashChars<false>(key, sought.m_nLen);
        m_pSlots[sought.m_dwSlot] = SlotOf(number);
        LinkFront(number);
        return 1;
    }

    // A null, empty or absent key changes nothing.
    void Del(const char* key, bool wide = false) {
        XSought sought;
        if (!Seek(key, wide, sought) || !sought.m_dwNode) return;
        Unlink(sought.m_dwNode);
        Unindex(sought.m_dwSlot);
        Release(sought.m_dwNode);
    }

    // Walks the values bucket by bucket, each bucket from its front; null at the end.
    T* Next(bool restart) {
        if (restart) {
            m_wIterBucket = 0;
            m_dwIterNode = 0;
        }
        uint32_t bucket = m_wIterBucket;
        uint32_t number = 0;
        if (m_dwIterNode) {
            number = m_pLinks[m_dwIterNode].m_dwNext;
            if (!number) ++bucket;
        }
        while (!number && bucket < B) {
            number = m_adwBucket[bucket];
            if (!number) ++bucket;
        }
        m_wIterBucket = uint16_t(bucket);
        m_dwIterNode = number;
        return number ? Node(number).m_pValue : nullptr;
    }

    // Every node back to the free stack, bucket 0 first and each bucket from
    // its front; the iteration state stays. Visits only the nodes in use.
    void Clear() {
        if (!m_pSlots) return;
        uint32_t used = N - uint32_t(m_nFree);
        for (uint32_t bucket = 0; used && bucket < B; ++bucket) {
            uint32_t number = m_adwBucket[bucket];
            m_adwBucket[bucket] = 0;
            for (; number; --used) {
                const uint32_t next = m_pLinks[number].m_dwNext;
                Wipe(number);
                number = next;
            }
        }
        // All nodes are free again: hand them out as a new table would.
        m_dwReleased = 0;
        m_dwFresh = 0;
        m_nFree = int32_t(N);
        ResetIndex();
    }

    int32_t GetFreeCount() const { return m_nFree; }

    // Bytes counted in XMemLog::m_dwHash for this table.
    uint32_t MemBytes() const { return uint32_t(sizeof(*this) + (m_pSlots ? BLOCK_BYTES : 0)); }

private:
    // Bucket links by node number (node k is m_pNodes[k - 1]; 0 is none and
    // entry 0 a sentinel that absorbs writes through a missing neighbour).
    struct XLink {
        uint32_t m_dwNext;  // within the bucket
        uint32_t m_dwPrev;  // 0 at the front
        uint32_t m_dwHash;  // the key's side-index hash, to rebuild the index
        uint16_t m_wBucket;  // of the Pearson hash, set by Push
    };
    // One entry of the side index: node numbers and tags of 16 bits when
    // they fit, so that more of the index stays in cache.
    typedef typename std::conditional<(N < 0xFFFFu), uint16_t, uint32_t>::type XWord;
    // The bucket is copied here so that a hit learns whether its node is at
    // the front without waiting for the node.
    struct XSlot {
        XWord m_wTag;   // high bits of the key's hash
        XWord m_wNode;  // 0: empty
        uint16_t m_wBucket;
    };
    // Where a key stands: its cut length, its side-index hash, and its node
    // number (with the slot and bucket), or 0 and the empty slot that would take it.
    struct XSought {
        size_t m_nLen;
        size_t m_nBytes;
        uint16_t m_wKey;  // as the node keeps it
        uint32_t m_dwHash;
        uint32_t m_dwSlot;
        uint32_t m_dwNode;
        uint16_t m_wBucket;  // of the node found
    };

    static_assert(std::is_trivial<XNode>::value, "nodes are written by Push, not constructed");

    static constexpr uint32_t SlotCount() {
        uint32_t slots = 2;
        while (slots < 2 * N) slots *= 2;
        return slots;
    }
    static constexpr uint32_t SLOTS = SlotCount();
    static constexpr uint16_t WIDE_KEY = 0x8000;
    static constexpr uint32_t FIRST_SLOTS = SLOTS < 16 ? SLOTS : 16;
    // The mapping: nodes, links (entry 0 the sentinel, zero as mapped), the
    // free stack, the side index; each part's size keeps the next aligned.
    static constexpr uint64_t LINKS_AT = uint64_t(N) * sizeof(XNode);
    static constexpr uint64_t FREE_AT = LINKS_AT + uint64_t(N + 1) * sizeof(XLink);
    static constexpr uint64_t SLOTS_AT = FREE_AT + uint64_t(N) * sizeof(uint32_t);
    static constexpr uint64_t BLOCK_BYTES = SLOTS_AT + uint64_t(SLOTS) * sizeof(XSlot);
    static_assert(BLOCK_BYTES < 0x80000000ull, "table too large for the memory counter");
    static_assert(LINKS_AT % alignof(XLink) == 0 && SLOTS_AT % alignof(XSlot) == 0, "parts stay aligned");

    template <bool W>
    static uint32_t CharAt(const char* key, size_t index) {
        uint32_t c = W ? WideUnitAt(key, index) % 255u : uint8_t(key[index]);
        return c - 'A' < 26u ? c + 32u : c;
    }

    // Pearson hash of the first `count` characters (all non-zero); 0 for
    // none. A wide unit that reduces to 0 ends the key like its terminator.
    // Each step is h = P[h xor c], read from the row of c.
    template <bool W>
    static uint16_t HashChars(const char* key, size_t count) {
        const uint32_t first = count ? CharAt<W>(key, 0) : 0;
        if (first == 0) return 0;
        const XPearsonRow* rows = PearsonRows();
        uint32_t h1 = (first + 1) & 0xFFu;
        uint32_t h2 = g_adwPearson[first];
        for (size_t i = 1; i < count; ++i) {
            const uint32_t c = CharAt<W>(key, i);
            if (W && c == 0) break;
            const uint8_t* row = rows[c];
            h2 = row[h2];
            h1 = row[h1];
        }
        return uint16_t(B > 256 ? (h1 + 256u * h2) % B : h1 % B);
    }

    // The side index's hash: ASCII letters folded, as in the buckets; wide
    // keys start from a seed of their own.
    static uint64_t SideHash(const char* p, size_t n, bool wide) {
        return XWordHash::Hash<true>(p, n, wide ? 0x8EBC6AF09C88C6E3ull : 0);
    }

    // Length in characters of the key as the table keeps it.
    static size_t KeyLen(const char* key, bool wide) { return wide ? WideKeyLen(key) : ByteKeyLen(key); }

    static size_t ByteKeyLen(const char* key) {
        const size_t len = strnlen(key, L);
        return len < L ? len : XGbkCutLength(key, L - 1);  // too long: whole characters only
    }

    static size_t WideKeyLen(const char* key) {
        const size_t max = L / 2 - 1;
        size_t len = WideLen(key, max + 1);
        if (len <= max) return len;
        bool splitsPair = max > 0 && (WideUnitAt(key, max - 1) & 0xFC00u) == 0xD800u;
        return splitsPair ? max - 1 : max;
    }

    XNode& Node(uint32_t number) const { return m_pNodes[number - 1]; }

    // Cuts the key and looks it up in the side index; false for a null or
    // empty key or a table without nodes.
    bool Seek(const char* key, bool wide, XSought& sought) const {
        if (!key || !m_pSlots) return false;
        sought.m_nLen = KeyLen(key, wide);
        if (sought.m_nLen == 0) return false;
        sought.m_nBytes = wide ? 2 * sought.m_nLen : sought.m_nLen;
        sought.m_wKey = uint16_t(sought.m_nBytes | (wide ? WIDE_KEY : 0));
        sought.m_dwHash = uint32_t(SideHash(key, sought.m_nBytes, wide));
        const XWord tag = TagOf(sought.m_dwHash);
        // At most half full: every run of entries ends at an empty slot.
        for (uint32_t slot = sought.m_dwHash & m_dwSlotMask;; slot = (slot + 1) & m_dwSlotMask) {
            const XSlot& entry = m_pSlots[slot];
            const bool hit = entry.m_wNode && entry.m_wTag == tag &&
                             Node(entry.m_wNode).m_wKey == sought.m_wKey &&
                             XWordHash::SameBytes(Node(entry.m_wNode).m_szKey, key, sought.m_nBytes);
            if (hit || !entry.m_wNode) {
                sought.m_dwSlot = slot;
                sought.m_dwNode = entry.m_wNode;
                sought.m_wBucket = entry.m_wBucket;
                return true;
            }
        }
    }

    // Empties a slot and moves back the entries of its run that may take it,
    // so that no lookup stops early at the hole.
    void Unindex(uint32_t hole) {
        const uint32_t mask = m_dwSlotMask;
        for (uint32_t slot = (hole + 1) & mask; m_pSlots[slot].m_wNode; slot = (slot + 1) & mask) {
            const uint32_t home = m_pLinks[m_pSlots[slot].m_wNode].m_dwHash & mask;
            if (((slot - home) & mask) < ((slot - hole) & mask)) continue;
            m_pSlots[hole] = m_pSlots[slot];
            hole = slot;
        }
        m_pSlots[hole] = XSlot{};
    }

    // Tags are the hash's high bits, homes its low ones.
    static XWord TagOf(uint32_t hash) { return XWord(sizeof(XWord) == 2 ? hash >> 16 : hash); }

    XSlot SlotOf(uint32_t number) const {
        const XLink& link = m_pLinks[number];
        return XSlot{TagOf(link.m_dwHash), XWord(number), link.m_wBucket};
    }

    void ResetIndex() {
        m_dwSlotMask = FIRST_SLOTS - 1;
        std::memset(m_pSlots, 0, sizeof(XSlot) * FIRST_SLOTS);
    }

    // Doubles the part of the index in use and enters every key again.
    void GrowIndex() {
        const uint32_t mask = 2 * m_dwSlotMask + 1;
        m_dwSlotMask = mask;
        std::memset(m_pSlots, 0, sizeof(XSlot) * (mask + 1));
        for (uint32_t bucket = 0; bucket < B; ++bucket) {
            for (uint32_t number = m_adwBucket[bucket]; number; number = m_pLinks[number].m_dwNext) {
                const uint32_t hash = m_pLinks[number].m_dwHash;
                uint32_t slot = hash & mask;
                while (m_pSlots[slot].m_wNode) slot = (slot + 1) & mask;
                m_pSlots[slot] = SlotOf(number);
            }
        }
    }

    void LinkFront(uint32_t number) {
        XLink& link = m_pLinks[number];
        uint32_t& head = m_adwBucket[link.m_wBucket];
        link.m_dwPrev = 0;
        link.m_dwNext = head;
        m_pLinks[head].m_dwPrev = number;
        head = number;
    }

    void Unlink(uint32_t number) {
        const XLink& link = m_pLinks[number];
        if (link.m_dwPrev)
            m_pLinks[link.m_dwPrev].m_dwNext = link.m_dwNext;
        else
            m_adwBucket[link.m_wBucket] = link.m_dwNext;
        m_pLinks[link.m_dwNext].m_dwPrev = link.m_dwPrev;
    }

    void ToFront(const XSought& sought) {
        if (m_adwBucket[sought.m_wBucket] == sought.m_dwNode) return;
        Unlink(sought.m_dwNode);
        LinkFront(sought.m_dwNode);
    }

    // A released node first, else one never used yet.
    uint32_t TakeFree() {
        --m_nFree;
        return m_dwReleased ? m_pdwFree[--m_dwReleased] : ++m_dwFresh;
    }

    // Value, link and key cleared, as a free node holds nothing.
    void Wipe(uint32_t number) {
        XNode& node = Node(number);
        node.m_pValue = nullptr;
        node.m_wKey = 0;
        std::memset(node.m_szKey, 0, L);
        m_pLinks[number].m_dwNext = 0;
    }

    void Release(uint32_t number) {
        Wipe(number);
        m_pdwFree[m_dwReleased++] = number;
        ++m_nFree;
    }

    void FreeBlock() {
        if (m_pNodes) munmap(m_pNodes, BLOCK_BYTES);
        m_pNodes = nullptr;
        m_pLinks = nullptr;
        m_pdwFree = nullptr;
        m_pSlots = nullptr;
    }

    uint32_t m_adwBucket[B] = {};   // front node number of each bucket, 0 when empty
    uint32_t* m_pdwFree = nullptr;  // the free stack of released nodes
    int32_t m_nFree = 0;            // free nodes: released ones and those never used
    uint32_t m_dwReleased = 0;      // entries on the free stack
    uint32_t m_dwFresh = 0;         // nodes 1 to m_dwFresh have been handed out
    uint16_t m_wIterBucket = 0;
    uint32_t m_dwIterNode = 0;
    XNode* m_pNodes = nullptr;      // all N nodes, at the start of the mapping
    XLink* m_pLinks = nullptr;      // N + 1 links, entry 0 the sentinel
    XSlot* m_pSlots = nullptr;      // the side index, SLOTS entries
    uint32_t m_dwSlotMask = 0;      // the part in use: a power of two, less one
};

}  // namespace ZUNP
