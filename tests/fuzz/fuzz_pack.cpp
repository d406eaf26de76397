// The pack parser over arbitrary bytes, read from a memory stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzQuietLog.h"
#include "XHelper/XPackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfuzz::QuietLog();
    // A read-only stream never writes to the buffer.
    FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    XPackFile pack(file);
    if (pack.Parse("fuzz.xpf")) pack.Find("a");
    return 0;
}
