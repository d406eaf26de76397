#pragma once
// The debug log's file. The first line written opens it (created or truncated):
// "xdebug.log" on external storage, else in the engine's writable folder; when
// neither opens, file logging stays off for the rest of the run. Each line is
// flushed at once, so the file survives a crash. A file that cannot be opened,
// and the first line that cannot be written, are reported once to the platform
// log. Not thread-safe: the debug log calls it under its own lock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class XLogFile {
public:
    XLogFile() = default;
    ~XLogFile();
    XLogFile(const XLogFile&) = delete;
    XLogFile& operator=(const XLogFile&) = delete;

    // Writes the len bytes of text and a line feed; false while file logging is
    // off or when the line did not reach the file.
    bool WriteLine(const char* text, size_t len);

    bool IsDisabled() const { return m_byState == FILE_DISABLED; }

private:
    enum : uint8_t { FILE_UNOPENED = 0, FILE_OPEN = 1, FILE_DISABLED = 2 };

    bool Open();
    // The writable folder's file, after the first place failed with primaryError.
    void OpenFallback(const std::string& primary, int primaryError);
    void ReportWriteError();

    std::FILE* m_pFile = nullptr;
    uint8_t m_byState = FILE_UNOPENED;
    uint8_t m_byWriteReported = 0;  // a failed write was reported
};
