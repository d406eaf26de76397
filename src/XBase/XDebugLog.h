#pragma once
// The one debug log of the system: every subsystem, on every thread, writes
// through it. A message goes to the platform's log sink as it is, converted from
// GBK to UTF-8 into a 2,048-byte ring of recent text that the debug overlay
// shows, and unconverted into the log file. One lock serialises the ring, the
// converter and the file; a report from inside the log never takes it again.
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

class XDebugLog {
public:
    XDebugLog() = delete;

    // printf-style; the text is cut at 2,047 bytes. Callable from any thread.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void LogV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // The ring's text, copied under the log's lock.
    static std::string CopyRing();
    // Zeroes the ring and puts its cursor at its start.
    static void ClearRing();

    static char m_szDebugInfo[2048];           // ring of recent log text, UTF-8
    static char* m_szNewInfo;                  // write cursor: the ring's NUL
    static std::atomic<uint8_t> m_byShowDebug; // overlay mode; 2: every message marks it dirty
    static std::atomic<uint8_t> m_byDirty;     // 255: the overlay text is rebuilt

private:
    // The steps under the lock: ring, file, dirty mark.
    static void KeepMessage(const char* text, size_t len);
    static void AppendToRing(const char* utf8, size_t len);
};
