#pragma once
// The engine's own log: printf-style lines on the platform log under the tag
// "engine". Callable from any thread.

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
