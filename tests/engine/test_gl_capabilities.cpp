// What the GPU can do: the extension list, NPOT support and the texture sides
// they give, with the answers tests put in place of the driver's.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "GLTestView.h"
#include "engine/gl/GLCapabilities.h"

namespace {

using eng::GLCapabilities;

class GLCapabilitiesTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs GL calls without a
    // context.
    void SetUp() override { ASSERT_TRUE(m_gl.ok()); }
    // The overrides are static and outlive the test. Left in place they would decide the answers
    // of later tests, so -1 goes back to following the list and null back to the driver's list.
    void TearDown() override {
        GLCapabilities::overrideNPOT(-1);
        GLCapabilities::overrideExtensions(nullptr);
    }

    // Its size does not matter; it is here for the GL context, without which the driver has no
    // extension list to give.
    xtest::GLTestView m_gl{8, 8};
};

TEST(GLCapabilitiesMath, NextPowerOfTwo) {
    struct Case {
        unsigned value;
        unsigned side;
    };
    // Zero counts as 1. The highest power that fits 32 bits is 0x80000000, and anything above it
    // stays there instead of wrapping to 0, so for such values the result is smaller than the
    // input.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{60, 64}, Case{64, 64},
                          Case{100, 128}, Case{1025, 2048}, Case{0x80000000u, 0x80000000u},
                          Case{0x80000001u, 0x80000000u}})
        EXPECT_EQ(GLCapabilities::nextPowerOfTwo(c.value), c.side) << c.value;
}

TEST_F(GLCapabilitiesTest, ExtensionsMatchWholeNamesOrPrefixesAtANameStart) {
    GLCapabilities::overrideExtensions("GL_OES_depth24 GL_QCOM_tiled_rendering GL_EXT_texture_format_BGRA8888");
    struct Case {
        const char* prefix;
        bool found;
    };
    // "_QCOM" does occur in the list, but in the middle of a name. The long entry equals the whole
    // list plus one character, so the comparison must stop at the list's end. An empty prefix
    // would fit every name and is refused.
    for (const Case& c : {Case{"GL_OES_depth24", true}, Case{"GL_QCOM", true}, Case{"GL_QCOM_tiled_rendering", true},
                          Case{"GL_EXT", true}, Case{"QCOM", false}, Case{"_QCOM", false}, Case{"GL_ARB", false},
                          Case{"GL_OES_depth24 GL_QCOM_tiled_rendering GL_EXT_texture_format_BGRA88880", false},
                          Case{"", false}, Case{nullptr, false}})
        EXPECT_EQ(GLCapabilities::hasExtension(c.prefix), c.found) << (c.prefix ? c.prefix : "(null)");
}

TEST_F(GLCapabilitiesTest, NPOTFollowsTheListUnlessForced) {
    struct Case {
        const char* extensions;
        int forced;
        bool npot;
        unsigned side100;
    };
    // Forced 0 or 1 wins over the list in both directions, and -1 lets the list decide. With
    // support a side of 100 stays 100, without it grows to 128.
    for (const Case& c : {Case{"GL_OES_texture_npot", -1, true, 100}, Case{"GL_OES_depth24", -1, false, 128},
                          Case{"GL_OES_texture_npot", 0, false, 128}, Case{"GL_OES_depth24", 1, true, 100}}) {
        GLCapabilities::overrideExtensions(c.extensions);
        GLCapabilities::overrideNPOT(c.forced);
        EXPECT_EQ(GLCapabilities::supportsNPOT(), c.npot) << c.extensions << " " << c.forced;
        EXPECT_EQ(GLCapabilities::textureSide(100), c.side100) << c.extensions << " " << c.forced;
        // Already a power of two, so it is the same with and without support.
        EXPECT_EQ(GLCapabilities::textureSide(64), 64u);
    }
}

TEST_F(GLCapabilitiesTest, WithoutOverridesTheDriversListIsRead) {
    const char* driver = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(driver, nullptr);
    // Names are separated by spaces. If there is only one, find() gives npos and the whole string
    // is taken.
    const std::string first = std::string(driver).substr(0, std::string(driver).find(' '));
    ASSERT_FALSE(first.empty());
    // The override has to hide the driver's list entirely, not add to it, so a name the driver
    // does offer is no longer found.
    GLCapabilities::overrideExtensions("GL_NOTHING_else");
    EXPECT_FALSE(GLCapabilities::hasExtension(first.c_str()));
    GLCapabilities::overrideExtensions(nullptr);
    EXPECT_TRUE(GLCapabilities::hasExtension(first.c_str()));
    // What was read is read again after forget(), with the same answer here.
    GLCapabilities::forget();
    EXPECT_TRUE(GLCapabilities::hasExtension(first.c_str()));
    EXPECT_FALSE(GLCapabilities::hasExtension("GL_NOTHING_else"));
}

}  // namespace
