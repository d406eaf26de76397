// Arbitrary bytes as the process-list command's output: the monitor's parse
// reads nothing beyond the bytes it was given (the input is copied into a
// buffer of exactly its size) and, when it succeeds, agrees with itself.
#include <cstdint>
#include <cstring>
#include <memory>

#include "FuzzQuietLog.h"
#include "FuzzRequire.h"
#include "Game/XThreadCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    if (size > XThreadCheck::READ_SIZE) return 0;
    const long pid = 4242;  // the process the seeds' lines are of
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    std::memcpy(text.get(), data, size);

    XThreadCheck::tagSample first{}, second{};
    const bool parsed = XThreadCheck::ParseSample(text.get(), size, pid, first);
    xfuzz::Require(parsed == XThreadCheck::ParseSample(text.get(), size, pid, second));
    if (parsed)
        xfuzz::Require(first.m_byCPU == second.m_byCPU && first.m_dwMemPhy == second.m_dwMemPhy &&
                       first.m_dwMemVtl == second.m_dwMemVtl);
    return 0;
}
