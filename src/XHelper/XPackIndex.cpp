/*
 * Keeps one open-addressing hash table over the files of the added packs, with the names in one
 * shared string and a memory map per pack. AddPack() must succeed before Add(), which ties each
 * file to the pack added last; Finish() then records the memory used. Find() yields an entry and
 * Copy() reads its bytes through the map.
 */
#include "XHelper/XPackIndex.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XBase/ZUNP/XWordHash.h"

namespace {

constexpr size_t FIRST_SLOTS = 64;

}  // namespace

XPackIndex::XPackIndex() : m_vecSlots(FIRST_SLOTS), m_dwFiles(0), m_dwListed(0), m_dwCounted(0) {
    XMemLog::m_dwNew += sizeof(*this);
}

XPackIndex::~XPackIndex() {
    XMemLog::m_dwNew -= sizeof(*this);
    XMemLog::m_dwHash -= m_dwCounted;
}

bool XPackIndex::AddPack(XPF_PackInfo* pack, int fd, uint64_t size) {
    try {
        std::unique_ptr<eng::MappedFile> map(new (std::nothrow) eng::MappedFile);
        if (!map) {
            close(fd);  // not handed over yet
            return false;
        }
        if (!map->map(fd, size)) return false;
        // Reserving first means the second push_back cannot throw, so the two vectors stay the
        // same length.
        m_vecPacks.reserve(m_vecPacks.size() + 1);
        m_vecMaps.push_back(std::move(map));
        m_vecPacks.push_back(pack);
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XPackIndex::Add(const char* name, size_t len, const XPFInfo& entry) {
    try {
        const uint64_t hash = Hash(name, len);
        // The first entry added under a name wins; a later duplicate returns false and changes
        // nothing.
        if (m_vecSlots[Probe(name, hash)].m_dwUsed) return false;
        // Keeps the table at most half full: 64 slots hold 32 files, and the 33rd doubles them to
        // 128.
        if ((m_dwFiles + 1) * 2 > m_vecSlots.size()) Grow();
        // Slots store an offset, not a pointer, because appending may move the string's storage.
        const uint32_t at = uint32_t(m_strNames.size());
        m_strNames.append(name, len).push_back('\0');
        const XFile file{{entry.m_dwOffset, entry.m_dwLength, entry.m_byTag, m_vecPacks.back()},
                         m_vecMaps.back().get()};
        // Probes again because Grow() may have changed the mask and moved the slots.
        m_vecSlots[Probe(name, hash)] = XSlot{hash, at, 1, file};
        ++m_dwFiles;
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XPackIndex::CountListed() { return ++m_dwListed <= XPF_FILE_NUM; }

void XPackIndex::Finish() {
    // Taking off the previous count first lets a repeated call replace it instead of adding twice.
    XMemLog::m_dwHash -= m_dwCounted;
    m_dwCounted = uint32_t(m_vecSlots.capacity() * sizeof(XSlot) + m_strNames.capacity());
    XMemLog::m_dwHash += m_dwCounted;
}

const XPackIndex::XFile* XPackIndex::Find(const char* name) const {
    const XSlot& slot = m_vecSlots[Probe(name, Hash(name, std::strlen(name)))];
    return slot.m_dwUsed ? &slot.m_stFile : nullptr;
}

bool XPackIndex::Copy(const XFile& file, unsigned char* out) {
    return file.m_pMap->copy(file.m_stInfo.m_dwOffset, out, file.m_stInfo.m_dwSize);
}

uint64_t XPackIndex::Hash(const char* name, size_t len) { return ZUNP::XWordHash::Hash<false>(name, len, 0); }

size_t XPackIndex::Probe(const char* name, uint64_t hash) const {
    // The mask works because the slot count starts at 64 and only doubles. Free slots always
    // remain, so the loop ends.
    const size_t mask = m_vecSlots.size() - 1;
    for (size_t at = size_t(hash) & mask;; at = (at + 1) & mask) {
        const XSlot& slot = m_vecSlots[at];
        if (!slot.m_dwUsed || (slot.m_qwHash == hash && std::strcmp(m_strNames.data() + slot.m_dwName, name) == 0))
            return at;
    }
}

void XPackIndex::Grow() {
    // The larger table is allocated before the swap, so a failed allocation leaves the current one
    // intact. Stored hashes are reused, and names are already unique, so no strings are compared.
    std::vector<XSlot> old(m_vecSlots.size() * 2);
    old.swap(m_vecSlots);
    const size_t mask = m_vecSlots.size() - 1;
    for (const XSlot& slot : old) {
        if (!slot.m_dwUsed) continue;
        size_t at = size_t(slot.m_qwHash) & mask;
        while (m_vecSlots[at].m_dwUsed) at = (at + 1) & mask;
        m_vecSlots[at] = slot;
    }
}
