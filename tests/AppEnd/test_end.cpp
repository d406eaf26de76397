// A landscape tablet start with the debug shared memory present, and the end of
// the game: the exit request ends the GL view on the next frame, which asks the
// Java side to terminate the process.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "App/AppLaunch.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "XShmAnd.h"
#include "engine/gl/GLView.h"

namespace {

class EndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { App(); }
    static xtest::LaunchedApp& App() { return xtest::LaunchApp(2560, 1600, XShmAnd::XSHMEM_SIZE); }
    static std::string ShmPath() { return App().m_oRoots.sdcardDir() + "/vorn.xshm.fd"; }
};

TEST_F(EndTest, ShmIsMappedOnceAndGetsTheStartText) {
    EXPECT_TRUE(App().m_oLog.contains("xdebug.android enabled!"));
    EXPECT_EQ(SCR_W, 959);
    char szHead[14] = {};
    std::ifstream(ShmPath(), std::ios::binary).read(szHead, sizeof szHead);
    EXPECT_EQ(std::memcmp(szHead, "Vorn started!", 14), 0);  // the NUL included

    void* pFirst = XShmAnd::xshmem_open();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(std::memcmp(pFirst, "Vorn started!", 14), 0);
    // Kept, not opened again: the file may even be gone.
    std::filesystem::rename(ShmPath(), ShmPath() + ".away");
    EXPECT_EQ(XShmAnd::xshmem_open(), pFirst);
    std::filesystem::rename(ShmPath() + ".away", ShmPath());
}

TEST_F(EndTest, ExitEndsTheViewOnTheNextFrameAndTerminatesTheProcess) {
    XDirector* pDirector = XDirector::sharedDirector();
    XAppEntry::OnInitSuc();
    XAppEntry::RendererFrame();
    XAppEntry::OnExitGame();
    EXPECT_NE(pDirector->getOpenGLView(), nullptr);
    EXPECT_EQ(plat::desktopJavaSide().terminateCount(), 0u);

    App().m_oLog.clear();
    XAppEntry::RendererFrame();
    EXPECT_TRUE(App().m_oLog.contains("pauseBackgroundMusic")) << "the exit pauses the sound";
    EXPECT_TRUE(App().m_oLog.contains("【 - 游戏结束 - 】"));
    EXPECT_EQ(pDirector->getOpenGLView(), nullptr);
    EXPECT_FALSE(eng::GLView::getInstance()->isOpenGLReady());
    EXPECT_EQ(plat::desktopJavaSide().terminateCount(), 1u);

    XAppEntry::RendererFrame();
    EXPECT_EQ(plat::desktopJavaSide().terminateCount(), 1u);
}

}  // namespace
