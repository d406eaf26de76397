#pragma once
// A file writer whose disk fills after a given number of bytes: the write
// that crosses the limit stores what fits and fails with ENOSPC, as do the
// writes after it. Installed for the life of the object.
#include <cerrno>
#include <cstddef>

#include "platform/FileWriter.h"

namespace xtest {

class FullDiskWriter final : public plat::StdioFileWriter {
public:
    explicit FullDiskWriter(size_t nRoom) : m_nRoom(nRoom), m_scope(*this) {}

    size_t write(FILE* file, const void* data, size_t size) override {
        const size_t nTaken = size < m_nRoom ? size : m_nRoom;
        const size_t nWritten = plat::StdioFileWriter::write(file, data, nTaken);
        m_nRoom -= nWritten;
        if (nWritten < size) errno = ENOSPC;
        return nWritten;
    }

private:
    size_t m_nRoom;  // bytes the disk still takes (the writer is used by one thread)
    plat::ScopedFileWriter m_scope;
};

}  // namespace xtest
