/*
 * Forwards the variable arguments to the platform log at Info priority.
 */
#include "engine/base/Log.h"

#include <cstdarg>

#include "platform/Log.h"

namespace eng {

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    plat::logPrintV(plat::LogPriority::Info, "engine", format, args);
    va_end(args);
}

}  // namespace eng
