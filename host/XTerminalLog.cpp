#include "XTerminalLog.h"

#include <cstdio>
#include <string>

void XTerminalLog::write(plat::LogPriority priority, std::string_view tag, std::string_view text) {
    const std::string gbk(text);
    const char* utf8 = m_oConvert.XGB2312_TO_UTF8(gbk.c_str());
    std::fprintf(stderr, "%s/%.*s: %s\n", plat::priorityLetter(priority), int(tag.size()), tag.data(),
                 utf8 ? utf8 : gbk.c_str());
}
