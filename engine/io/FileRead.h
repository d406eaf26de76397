#pragma once
// Whole-file reads from disk, shared by the file utility, the application
// package's handles and the XML loader.

namespace eng {

// Largest file the engine reads whole (sizes travel as 32-bit counts further on).
constexpr unsigned long kMaxFileBytes = 0x7FFFFFFFul;

// Reads the regular file at `path` whole with a read-only stdio mode ("r" or
// "rb"). Returns an array-allocated buffer of exactly *size bytes (no
// terminator), or NULL with *size 0: the file is missing, not a regular file,
// larger than kMaxFileBytes, reads fewer or more bytes than its size, or the
// mode would write. The
// anomalies are logged; a plain missing file is not (callers log their own line).
unsigned char* readWholeFile(const char* path, const char* mode, unsigned long* size);

// Whether `path` names a regular file that opens for reading.
bool isReadableFile(const char* path);

}  // namespace eng
