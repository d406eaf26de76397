#pragma once
// The host's terminal: the device log's lines on standard error, with the
// system's GBK texts shown as UTF-8.
#include "XHelper/XStrConvert.h"
#include "platform/Log.h"

class XTerminalLog final : public plat::LogSink {
public:
    void write(plat::LogPriority priority, std::string_view tag, std::string_view text) override;

private:
    XStrConvert m_oConvert;  // the platform log serialises writes, so one converter serves
};
