#pragma once
// One read handle on the application package. On the device the package is an
// archive whose handle serves one reader at a time, so threads that read at once
// each get a handle of their own. Here the package is a plain folder: a handle
// only serialises its own reads and counts them.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace eng {

class PackageArchive {
public:
    // Reads the package file at `fullPath` (a path below the package root) whole;
    // NULL with *size 0 when it cannot be read.
    unsigned char* read(const std::string& fullPath, unsigned long* size);

    // Reads served by this handle so far.
    uint32_t reads() const { return m_dwReads.load(std::memory_order_relaxed); }

private:
    std::mutex m_oLock;
    std::atomic<uint32_t> m_dwReads{0};
};

}  // namespace eng
