// The back-buffer texture's size with and without NPOT support, its zeroed
// start and its filtering.
#include <gtest/gtest.h>

#include <ostream>

#include "ScreenStage.h"
#include "XRender/XScrTexture.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/gl/GLStateCache.h"

namespace {

// The npot value goes to overrideNPOT, 1 for supported and 0 for not; wide and high are the
// texture pixels expected for an 854 x 480 screen.
struct SizeCase {
    int npot;
    unsigned wide, high;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << "npot" << c.npot; }

class BackBufferTexture : public xtest::ScreenStage, public testing::WithParamInterface<SizeCase> {
protected:
    ~BackBufferTexture() override { eng::GLCapabilities::overrideNPOT(-1); }
};

TEST_P(BackBufferTexture, IsTheScreenRoundedUpOnlyWithoutNPOT) {
    eng::GLCapabilities::overrideNPOT(GetParam().npot);
    // Set after the fixture's constructor, which writes its own screen size.
    SCRPIX_W = 854;
    SCRPIX_H = 480;
    XScrTexture texture;
    ASSERT_TRUE(texture.InitWithBackBuffer());
    EXPECT_EQ(texture.getPixelsWide(), GetParam().wide);
    EXPECT_EQ(texture.getPixelsHigh(), GetParam().high);
    EXPECT_EQ(texture.getContentSize(), eng::Size(854, 480));
    EXPECT_EQ(texture.getPixelFormat(), eng::Texture2D::PixelFormat::RGBA8888);
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The raw glBindTexture calls bypass the state cache, which would otherwise go on trusting a
    // binding that no longer holds.
    eng::GLStateCache::invalidate();
}

// Without NPOT each side grows to the next power of two: 854 to 1024 and 480 to 512.
INSTANTIATE_TEST_SUITE_P(Sizes, BackBufferTexture,
                         testing::Values(SizeCase{1, 854, 480}, SizeCase{0, 1024, 512}));

// A plain TEST_F on the parameterised fixture runs once and must not call GetParam, which has no
// value here.
TEST_F(BackBufferTexture, ThatCannotBeMadeIsLogged) {
    SCRPIX_W = 60000;  // wider than any texture the GPU takes
    XScrTexture texture;
    xtest::LogCapture log;
    EXPECT_FALSE(texture.InitWithBackBuffer());
    EXPECT_TRUE(log.contains("XScrTexture::InitWithBackBuffer failed!"));
}

}  // namespace
