/*
 * Formats log texts and hands them to one replaceable sink, standard error by default. logPrint
 * goes through logPrintV to logWrite, which writes under the same lock that setLogSink takes, so a
 * sink must not log or swap sinks from inside its write.
 */
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace plat {
namespace {

class StderrSink final : public LogSink {
public:
    void write(LogPriority priority, std::string_view tag, std::string_view text) override {
        // The views need not end in a NUL, so their lengths are passed as precisions.
        std::fprintf(stderr, "%s/%.*s: %.*s\n", priorityLetter(priority), int(tag.size()),
                     tag.data(), int(text.size()), text.data());
    }
};

StderrSink g_stderrSink;
// Sinks are swapped by tests while workers may log: the lock covers both.
std::mutex g_sinkLock;
LogSink* g_sink = &g_stderrSink;

}  // namespace

const char* priorityLetter(LogPriority priority) {
    switch (priority) {
    case LogPriority::Debug: return "D";
    case LogPriority::Info: return "I";
    case LogPriority::Warn: return "W";
    case LogPriority::Error: return "E";
    }
    return "?";
}

LogSink* setLogSink(LogSink* sink) {
    std::lock_guard<std::mutex> guard(g_sinkLock);
    LogSink* previous = g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    // Null stands for the built-in sink in both directions, so passing the result back restores
    // it.
    return previous == &g_stderrSink ? nullptr : previous;
}

void logWrite(LogPriority priority, std::string_view tag, std::string_view text) {
    std::lock_guard<std::mutex> guard(g_sinkLock);
    g_sink->write(priority, tag, text);
}

void logPrintV(LogPriority priority, const char* tag, const char* format, va_list args) {
    char text[1024];
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n < 0) return;
    // vsnprintf returns the full length wanted: n = 2000 gives len = 1023, the bytes stored before
    // the NUL.
    size_t len = size_t(n) < sizeof text ? size_t(n) : sizeof text - 1;
    logWrite(priority, tag ? tag : "", std::string_view(text, len));
}

void logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logPrintV(priority, tag, format, args);
    va_end(args);
}

}  // namespace plat
