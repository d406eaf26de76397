#include "XRender/XDirector.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

void XDirector::DebugLog(const char* format, ...) {
    char text[2048] = {};
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    plat::logWrite(plat::LogPriority::Info, "XDebug", std::string_view(text, std::strlen(text)));
}
