#pragma once
// The debug log's file. The first line written opens it (created or truncated):
// "xdebug.log" on external storage, else in the engine's writable folder; when
// neither opens, file logging stays off for the rest of the run. Each line is
// flushed at once, so the file survives a crash. Not thread-safe: the debug log
// calls it under its own lock.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class XLogFile {
public:
    XLogFile() = default;
    ~XLogFile();
    XLogFile(const XLogFile&) = delete;
    XLogFile& operator=(const XLogFile&) = delete;

    // Writes the len bytes of text and a line feed; false while file logging is off.
    bool WriteLine(const char* text, size_t len);

    bool IsDisabled() const { return m_byState == FILE_DISABLED; }

private:
    enum : uint8_t { FILE_UNOPENED = 0, FILE_OPEN = 1, FILE_DISABLED = 2 };

    bool Open();

    std::FILE* m_pFile = nullptr;
    uint8_t m_byState = FILE_UNOPENED;
};
