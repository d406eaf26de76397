#pragma once
// The system's director. It carries the one debug log that every subsystem and
// thread writes through; the frame loop and the overlay join it later.

class XDirector {
public:
    // printf-style; the text is cut at 2,047 bytes. Callable from any thread.
    static void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
};
