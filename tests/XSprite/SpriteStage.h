#pragma once
// The stage of the sprite and batch-node tests: the system as a launched
// application has it (the director's first creation installs the pack-aware
// file utility and the sprite-frame cache and starts the loader's worker; the
// texture cache is installed as at launch), then a director of the test's own
// on a headless GL view, driven frame by frame on a manual clock, running a
// scene with one layer that the test's nodes are added to. Pictures are made
// by the image maker from text descriptions and put into a resource pack that
// the test starts; names carry the test's name, since the loader keeps every
// name for the life of the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XHelper/XFileUtils.h"
#include "XHelper/XPackage.h"
#include "XImageWriter.h"
#include "XRender/XDirector.h"
#include "XRender/XLayer.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XScene.h"
#include "XRender/XSprite.h"
#include "XRender/XSpriteBatchNode.h"
#include "XRender/XTextureCache.h"
#include "engine/FileTestRoots.h"
#include "engine/io/FileUtils.h"
#include "engine/GLTestView.h"
#include "engine/base/PoolManager.h"
#include "engine/gl/RenderStats.h"
#include "engine/gl/TextureCache.h"
#include "platform/ManualClock.h"
#include "support/LogCapture.h"
#include "xpack/XPackWriter.h"

namespace xtest {

// The picture of a description; fails the test when it does not parse.
inline ximage::Image Picture(const std::string& description) {
    ximage::Image image;
    std::string error;
    EXPECT_TRUE(ximage::parseDescription(description, image, error)) << error;
    return image;
}

class SpriteStage : public ::testing::Test {
protected:
    // A view of `width` x `height` pixels showing the design area given (the
    // view's own size when left out).
    explicit SpriteStage(int width = 32, int height = 32, eng::Size design = eng::Size())
        : m_oScopedClock(m_oClock), m_szPrefix(TestName()), m_oGL(width, height) {
        if (m_oGL.ok() && design.width > 0) m_oGL->setDesignResolutionSize(design.width, design.height);
        XDirector::sharedDirector();
        eng::TextureCache::setInstance(&m_oCache);
        m_oCache.removeAllTextures();
        m_pPrevious = eng::Director::getInstance();
        eng::PoolManager::getInstance()->pop();
        m_pDirector = std::make_unique<XDirector>();
        eng::Director::setInstance(m_pDirector.get());
        m_pDirector->init();
        m_pDirector->setOpenGLView(m_oGL.view());
        m_pDirector->setAnimationInterval(1.0 / 60.0);
        XDirector::m_bySDKInit = 255;
        m_pScene = XScene::create();
        m_pDirector->runWithScene(m_pScene);
        m_pLayer = new XLayer;
        m_pLayer->init();
        m_pScene->addChild(m_pLayer);
        m_pLayer->release();
    }

    ~SpriteStage() override {
        Drain();
        LetGoOfShownNodes();
        XDirector::m_bySDKInit = 0;
        m_pDirector.reset();
        eng::Director::setInstance(m_pPrevious);
        eng::PoolManager::getInstance()->pop();
        // Textures nobody shows any more leave with the next idle frame.
        loader().UpdateCallback(1.0f);
        m_oCache.removeAllTextures();
        eng::TextureCache::setInstance(nullptr);
        LogCapture quiet;  // the failed start's own lines
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo((m_oRoots.base() + "/no-such-dir").c_str(), "full", "patch", "");
        package->Start();
    }

    void SetUp() override {
        ASSERT_TRUE(m_oGL.ok());
        ASSERT_TRUE(loader().IsLoadThreadRunning());
    }

    static XResLoader& loader() { return *XResLoader::Instance(); }

    // A pack name of this test.
    std::string Name(const std::string& name) const { return m_szPrefix + "/" + name; }

    // Pictures into the pack that StartPacks writes.
    std::string AddPng(const std::string& name, const ximage::Image& image) {
        std::string png, error;
        EXPECT_TRUE(ximage::encodePng(image, png, error)) << error;
        return AddFile(name, png);
    }
    // The colour JPEG and, beside it, its alpha JPEG.
    std::string AddJpeg(const std::string& name, const ximage::Image& image) {
        std::string colour, alpha, error;
        EXPECT_TRUE(ximage::encodeJpeg(image, 100, colour, alpha, error)) << error;
        AddFile(ximage::alphaName(name), alpha);
        return AddFile(name, colour);
    }
    std::string AddFile(const std::string& name, const std::string& bytes) { return AddEntry(Name(name), bytes); }
    // A file under a name the game code makes itself, outside the test's own
    // folder: each test that uses one keeps to names of its own.
    std::string AddEntry(const std::string& fullName, const std::string& bytes) {
        m_aEntries.push_back({fullName, bytes, 0});
        return fullName;
    }

    // The file leaves the pack that the next StartPacks writes.
    void RemoveFile(const std::string& name) {
        m_aEntries.erase(std::remove_if(m_aEntries.begin(), m_aEntries.end(),
                                        [&name](const xpack::PackEntry& entry) { return entry.name == name; }),
                         m_aEntries.end());
    }

    // Writes the full pack of the files added and starts the packs on it.
    void StartPacks() {
        const std::string dir = m_oRoots.sdcardDir() + "/data";
        const uint32_t version = xpack::PackVersion(1, 0, 0);
        xpack::ListRecord record{version, {}};
        for (const xpack::PackEntry& entry : m_aEntries) record.names.push_back(entry.name);
        FileTestRoots::write(dir + "/full.xpf", xpack::BuildPack(version, m_aEntries).bytes);
        FileTestRoots::write(dir + "/XPF.lst", xpack::BuildList({record}));
        XPackage* package = XSingleton<XPackage>::InstancePtr();
        package->SetInfo(dir.c_str(), "full", "patch", "");
        ASSERT_EQ(package->Start(), 1);
    }

    // The node on the stage (the layer takes its own reference).
    template <class T>
    T* Show(T* node) {
        if (node) m_pLayer->addChild(node);
        return node;
    }

    // One director frame, 1/60 s after the last one; the clear colour first.
    void Frame() { FrameAfter(16667); }
    // One director frame `micros` after the last one: the director catches up
    // with as many logic ticks as fit in that time.
    void FrameAfter(uint64_t micros) {
        glClearColor(m_stClear.r / 255.0f, m_stClear.g / 255.0f, m_stClear.b / 255.0f, 1.0f);
        m_dwNow += micros;
        m_oClock.setMicros(m_dwNow);
        m_pDirector->mainLoop();
    }
    // Waits until the worker has handed over `count` decoded resources, then
    // runs the frame that delivers them.
    void FrameAfterDecode(uint32_t count = 1) {
        ASSERT_TRUE(WaitHandedOver(count)) << "the worker handed nothing over";
        Frame();
    }
    // The draw calls one frame makes.
    uint32_t DrawCallsOfFrame() {
        const uint32_t before = eng::RenderStats::getDrawCalls();
        Frame();
        return eng::RenderStats::getDrawCalls() - before;
    }

    // Keeps the worker from decoding: requests stay queued, so frames see the
    // nodes loading, until ResumeWorker.
    void HoldWorker() {
        loader().EndLoadThread();
        ASSERT_TRUE(WaitReal([] { return !loader().IsLoadThreadRunning(); }));
    }
    void ResumeWorker() { ASSERT_EQ(loader().StartLoadThread(), 1); }

    static bool WaitHandedOver(uint32_t count) {
        return WaitReal([count] {
            std::lock_guard<ZUNP::XThreadLock> guard(loader().m_stDoneLock);
            return loader().m_lstDone.m_dwCount >= count;
        });
    }

    // Delivers everything still on its way (outside a frame), so that no
    // completion reaches a node after its test.
    static void Drain() {
        if (!loader().IsLoadThreadRunning()) loader().StartLoadThread();
        WaitReal([] {
            loader().UpdateCallback(1.0f);
            return XResLoader::_dwLoaded == XResLoader::_dwTotal;
        });
    }

    eng::Color4B Pixel(int x, int y) const { return m_oGL.pixel(x, y); }

    uint32_t FreeSprites() const { return XMemPool<XSprite>::GetMemPoolInst()->GetFreeCount(); }
    uint32_t FreeBatchNodes() const { return XMemPool<XSpriteBatchNode>::GetMemPoolInst()->GetFreeCount(); }
    uint32_t FreeRecords() const { return XMemPool<XSBNChildInfo>::GetMemPoolInst()->GetFreeCount(); }

    eng::Color4B m_stClear{0, 0, 0, 255};
    XLayer* m_pLayer = nullptr;
    XTextureCache& m_oCache = *XSingleton<XTextureCache>::InstancePtr();

private:
    plat::ManualClock m_oClock;
    plat::ScopedClock m_oScopedClock;
    std::string m_szPrefix;

protected:
    FileTestRoots m_oRoots;

private:
    static std::string TestName() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return "XSprite/" + name;
    }

    // Polls in real time (the worker runs on its own); false after about 20 s.
    template <class Done>
    static bool WaitReal(Done done) {
        for (int i = 0; i < 20000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }


    void LetGoOfShownNodes() {
        std::vector<eng::Node*> shown(m_pLayer->getChildren());
        for (eng::Node* node : shown) node->cleanup();
    }

    GLTestView m_oGL;
    std::vector<xpack::PackEntry> m_aEntries;
    eng::Director* m_pPrevious = nullptr;
    std::unique_ptr<XDirector> m_pDirector;
    XScene* m_pScene = nullptr;
    uint64_t m_dwNow = 1'000'000'000'000ull;
};

}  // namespace xtest
