#pragma once
// The .xa8 fixtures that the build writes from tests/XA8/fixtures/frames.xa8.txt,
// and that description parsed, to compare decoded frames with.
#include <gtest/gtest.h>

#include <string>

#include "XA8Writer.h"
#include "XToolFile.h"

namespace xtest {

inline std::string XA8FixtureBytes(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(xtool::readFile(std::string(XC_BINARY_DIR) + "/tests/XA8/fixtures/" + name, bytes, error)) << error;
    return bytes;
}

inline xa8::File XA8FixtureSource() {
    std::string text, error;
    xa8::File file;
    EXPECT_TRUE(xtool::readFile(std::string(XC_SOURCE_DIR) + "/tests/XA8/fixtures/frames.xa8.txt", text, error));
    EXPECT_TRUE(xa8::parseDescription(text, file, error)) << error;
    return file;
}

}  // namespace xtest
