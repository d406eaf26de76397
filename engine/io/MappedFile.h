#pragma once
// A read-only mapping of a whole file, from which byte ranges are copied out.
//
// A file cut short under its mapping must not end the process: touching a page
// past the new end raises SIGBUS, and the bytes after the new end in its last
// page read as zeros. A copy therefore runs under a SIGBUS guard of its own
// thread (the handler jumps back into the copy, which then fails; a SIGBUS of
// any other code goes on to the handler that was installed before), and after
// the copy the file must still hold the range (see stillHolds), so a range cut
// off fails instead of passing with a zero tail.
#include <cstddef>
#include <cstdint>

namespace eng {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Takes over the descriptor of a regular file (closed with the mapping) and
    // maps `size` bytes, the size it has now; false when it cannot be mapped.
    bool map(int fd, uint64_t size);
    // Copies count bytes from offset; false when the range lies outside the
    // mapping or the file no longer holds it whole.
    bool copy(uint64_t offset, void* out, size_t count) const;

    uint64_t size() const { return m_qwSize; }

private:
    bool stillHolds(uint64_t end) const;

    int m_nFd = -1;
    const unsigned char* m_pBase = nullptr;
    uint64_t m_qwSize = 0;
};

}  // namespace eng
