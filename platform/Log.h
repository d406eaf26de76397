#pragma once
// Log sinks of the platform: the stand-in for the device's system log. Texts are
// passed on as bytes, unconverted (the system's own texts are GBK).
#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "platform/ScopedReplacement.h"

namespace plat {

enum class LogPriority { Debug = 3, Info = 4, Warn = 5, Error = 6 };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogPriority priority, std::string_view tag, std::string_view text) = 0;
};

// "D", "I", "W" or "E", as the device log shows a priority.
const char* priorityLetter(LogPriority priority);

// Installs a sink (nullptr restores the standard-error sink); returns the previous one.
LogSink* setLogSink(LogSink* sink);

void logWrite(LogPriority priority, std::string_view tag, std::string_view text);
// printf-style; the text is cut at 1,023 bytes like the device log's own buffer.
void logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logPrintV(LogPriority priority, const char* tag, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// Installs a sink for the life of a scope.
using ScopedLogSink = ScopedReplacement<LogSink, setLogSink>;

}  // namespace plat
