/*
 * Opens first and checks the type on the descriptor itself, so the file checked is the file handed
 * on. On success the caller owns the descriptor.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

RegularFile openRegularFile(const char* path) {
    RegularFile file;
    if (!path) {
        errno = EINVAL;
        return file;
    }
    // Non-blocking: opening a FIFO for reading must not wait for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return file;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.notRegular = true;
        close(fd);
        return file;
    }
    // O_NONBLOCK was wanted only for the open; later reads should block as usual.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd = fd;
    file.size = uint64_t(info.st_size);
    return file;
}

std::FILE* openRegularStream(const char* path, const char* mode, RegularFile& opened) {
    opened = openRegularFile(path);
    if (opened.fd < 0) return nullptr;
    // From here the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed here.
    std::FILE* stream = fdopen(opened.fd, mode);
    if (!stream) {
        close(opened.fd);
        opened.fd = -1;
    }
    return stream;
}

}  // namespace eng
