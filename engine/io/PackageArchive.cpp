/*
 * Reads whole files under the handle's lock, counting each attempt before its outcome is known.
 */
#include "engine/io/PackageArchive.h"

#include "engine/io/FileRead.h"

namespace eng {

unsigned char* PackageArchive::read(const std::string& fullPath, unsigned long* size) {
    std::lock_guard<std::mutex> guard(m_oLock);
    m_dwReads.fetch_add(1, std::memory_order_relaxed);
    return readWholeFile(fullPath.c_str(), "rb", size);
}

}  // namespace eng
