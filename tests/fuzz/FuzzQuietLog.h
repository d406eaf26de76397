#pragma once
// The readers log every malformed input they refuse: a fuzz target whose code
// logs calls QuietLog() at the top of each input, so that millions of refusals
// neither slow the run nor bury libFuzzer's own output.
#include <string_view>

#include "platform/Log.h"

namespace xfuzz {

class XQuietLog final : public plat::LogSink {
public:
    void write(plat::LogPriority, std::string_view, std::string_view) override {}
};

// Installs a sink that drops every line, once for the whole process.
inline void QuietLog() {
    static XQuietLog s_oQuiet;
    static plat::ScopedLogSink s_oScope(s_oQuiet);
}

}  // namespace xfuzz
