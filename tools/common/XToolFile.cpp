/*
 * Moves whole files between disk and a string; a failure comes back as false with a sentence
 * naming the path in error.
 */
#include "XToolFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/io/RegularFile.h"

namespace xtool {

bool readFile(const std::string& path, std::string& data, std::string& error) {
    // A FIFO would block the tool, a folder would read as an empty file.
    eng::RegularFile file = eng::openRegularFile(path.c_str());
    if (file.fd < 0) {
        error = file.notRegular ? path + " is not a regular file" : "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    data.clear();
    char chunk[65536];
    ssize_t got = 0;
    while ((got = read(file.fd, chunk, sizeof chunk)) != 0) {
        // EINTR means a signal came before any byte was read, so nothing is lost by reading again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            close(file.fd);
            return false;
        }
        data.append(chunk, size_t(got));
    }
    close(file.fd);
    return true;
}

bool writeFile(const std::string& path, std::string_view data, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(data.data(), std::streamsize(data.size()));
    // Closing flushes the stream's buffer, so a full disk may show up only here; the check below
    // has to follow it.
    if (file) file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace xtool
