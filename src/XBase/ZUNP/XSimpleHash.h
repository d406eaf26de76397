#pragma once
// A small chained string hash for texts that are read once and then only looked
// up (the ini reader's sections and values). Keys point into the caller's text
// and are neither copied nor freed; the bucket count is fixed at construction,
// so the table never grows. Not for use by two threads: lookups write fields.
#include <cstdint>
#include <cstring>
#include <new>

#include "XBase/XMemLog.h"
#include "XBase/XSinglyLink.h"
#include "XBase/ZUNP/XPearson.h"

namespace ZUNP {

// The Pearson permutation, under the name this hash knows it by.
inline constexpr const uint32_t (&_XSimpleHashT)[256] = g_adwPearson;

// T is the stored value, copied into each link. b selects nothing yet: every
// table of the system is a <..., false> one.
template <typename T, bool b>
class XSimpleHash {
public:
    struct XHashLink {
        const char* m_szKey;
        T m_Value;
        XHashLink* next;
    };
    using XBucket = XSinglyLink<XHashLink>;

    // No buckets for n of 0 or less; an allocation failure also leaves none.
    explicit XSimpleHash(int n)
        : m_pBuckets(n > 0 ? new (std::nothrow) XBucket[n] : nullptr), m_nSize(m_pBuckets ? n : 0) {
        XMemLog::m_dwNew += sizeof(*this);
    }

    ~XSimpleHash() {
        for (int i = 0; i < m_nSize; ++i) {
            for (XHashLink* link = m_pBuckets[i].m_pHead; link;) {
                XHashLink* next = link->next;
                delete link;
                link = next;
            }
        }
        delete[] m_pBuckets;
        XMemLog::m_dwNew -= sizeof(*this);
    }

    XSimpleHash(const XSimpleHash&) = delete;
    XSimpleHash& operator=(const XSimpleHash&) = delete;

    // A table with all n buckets in place, or NULL when memory ran out.
    static XSimpleHash* Create(int n) {
        XSimpleHash* hash = new (std::nothrow) XSimpleHash(n);
        if (hash && n > 0 && !hash->m_pBuckets) {
            delete hash;
            return nullptr;
        }
        return hash;
    }

    // Appends at the tail of the key's bucket; an equal key already there stays
    // first, so lookups keep finding it.
    int Push(const char* key, T value) {
        if (!key || !m_pBuckets) return 0;
        XHashLink* link = new (std::nothrow) XHashLink{key, value, nullptr};
        if (!link) return 0;
        m_pBuckets[StrHashNum(key)].AddObj(link);
        return 1;
    }

    XHashLink* Find(const char* key) {
        if (!key || !m_pBuckets) return nullptr;
        m_nLastBucket = StrHashNum(key);
        for (XHashLink* link = m_pBuckets[m_nLastBucket].m_pHead; link; link = link->next) {
            if (std::strcmp(link->m_szKey, key) == 0) return link;
        }
        return nullptr;
    }

    // The lookup every caller makes: the link found becomes the current one and
    // its value is the answer (T() when the key is absent).
    T GetValue(const char* key) {
        m_pCurrent = Find(key);
        return m_pCurrent ? m_pCurrent->m_Value : T();
    }

    // 16-bit Pearson hash taken modulo the bucket count. The second half starts
    // from the first byte plus one rather than from a table entry; no case folding.
    int StrHashNum(const char* key) const {
        const unsigned char* s = reinterpret_cast<const unsigned char*>(key);
        if (m_nSize <= 0 || !*s) return 0;
        uint32_t h1 = _XSimpleHashT[*s];
        uint32_t h2 = (*s + 1u) & 0xFFu;
        for (++s; *s; ++s) {
            h1 = _XSimpleHashT[h1 ^ *s];
            h2 = _XSimpleHashT[h2 ^ *s];
        }
        return int((h1 * 256u + h2) % uint32_t(m_nSize));
    }

    XBucket* m_pBuckets;
    int m_nSize;
    XHashLink* m_pCurrent = nullptr;  // set by GetValue
    int m_nLastBucket = 0;            // set by Find
};

}  // namespace ZUNP
