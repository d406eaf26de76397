/*
 * Prints each log line to standard error as UTF-8 and keeps a copy of those that count as errors,
 * for another thread to read.
 */
#include "XTerminalLog.h"

#include <cstdio>

void XTerminalLog::write(plat::LogPriority priority, std::string_view tag, std::string_view text) {
    // The view need not end in a zero byte, which the converter's C string argument needs.
    const std::string gbk(text);
    const char* utf8 = m_oConvert.XGB2312_TO_UTF8(gbk.c_str());
    // When the conversion gives null, the unconverted bytes are shown instead.
    std::fprintf(stderr, "%s/%.*s: %s\n", plat::priorityLetter(priority), int(tag.size()), tag.data(),
                 utf8 ? utf8 : gbk.c_str());
    if (!IsError(priority, gbk)) return;
    std::lock_guard<std::mutex> oGuard(m_oLock);
    m_aErrors.push_back(std::string(tag) + ": " + (utf8 ? utf8 : gbk.c_str()));
}

std::vector<std::string> XTerminalLog::GetErrors() const {
    std::lock_guard<std::mutex> oGuard(m_oLock);
    return m_aErrors;
}

// The literals are compiled to GBK, as the system's texts are.
bool XTerminalLog::IsError(plat::LogPriority priority, const std::string& szGbk) {
    return priority == plat::LogPriority::Error || szGbk.find("ERROR") != std::string::npos ||
           szGbk.find("错误") != std::string::npos || szGbk.find("Catch c++ exception") != std::string::npos;
}
