// The debug shared memory is optional: without a whole 4,096-byte file there is
// no mapping, and the device log says why.
#include <gtest/gtest.h>

#include <string>

#include "XShmAnd.h"
#include "engine/FileTestRoots.h"
#include "support/LogCapture.h"

namespace {

TEST(ShmAnd, MissingOrShortFileGivesNoMapping) {
    struct Case {
        size_t bytes;  // 0: no file
        const char* reason;
    };
    const Case cases[] = {{0, "Failed at open(XSHMEM_FILE, O_RDWR)"}, {100, "Failed at mmap"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        xtest::FileTestRoots oRoots;
        if (c.bytes) xtest::FileTestRoots::write(oRoots.sdcardDir() + "/vorn.xshm.fd", std::string(c.bytes, 'x'));
        xtest::LogCapture oLog;
        EXPECT_EQ(XShmAnd::xshmem_open(), nullptr);
        EXPECT_EQ(oLog.lines(), std::vector<std::string>{c.reason});
    }
}

}  // namespace
