#pragma once
// The host's terminal: the device log's lines on standard error, with the
// system's GBK texts shown as UTF-8. It keeps the error-level lines for the
// run's report: those of the error priority, and the debug log's lines that
// say ERROR or 错误 or report a caught exception.
#include <mutex>
#include <string>
#include <vector>

#include "XHelper/XStrConvert.h"
#include "platform/Log.h"

class XTerminalLog final : public plat::LogSink {
public:
    void write(plat::LogPriority priority, std::string_view tag, std::string_view text) override;
    // The error-level lines so far (UTF-8), in the order they came.
    std::vector<std::string> GetErrors() const;

private:
    static bool IsError(plat::LogPriority priority, const std::string& szGbk);

    XStrConvert m_oConvert;  // the platform log serialises writes, so one converter serves
    mutable std::mutex m_oLock;
    std::vector<std::string> m_aErrors;  // guarded by m_oLock: the report reads them from the GL thread
};
