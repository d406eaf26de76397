// A texture refilled in place by the loader after a GL context loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextureStage.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XTexture2D.h"
#include "engine/io/Image.h"
#include "engine/gl/RenderStats.h"

namespace {

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kGreen(0, 255, 0, 255);
const unsigned char kRedPixels[4 * 4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                             255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                             255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                             255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
const char* const kFailed = "[ERROR]XTexture2D::ResHandle load res failed.";

class XTexture2DReloadTest : public xtest::TextureStage {
protected:
    XTexture2DReloadTest() {
        m_pTexture->initWithData(kRedPixels, eng::Texture2D::PixelFormat::RGBA8888, 4, 4, eng::Size(4, 4));
    }
    ~XTexture2DReloadTest() override { m_pTexture->release(); }

    // What the owner of the texture does when it queues a reload.
    void QueueReload(const char* name) {
        m_pTexture->retain();
        m_pTexture->m_byReloading = 255;
        XSingleton<XResLoader>::InstancePtr()->AddResReload(m_pTexture, xevent_selector(XTexture2D::ResHandle),
                                                            name);
    }

    XTexture2D* m_pTexture = new XTexture2D;
};

TEST_F(XTexture2DReloadTest, ContextLossRefillsTheSameTextureFromItsFile) {
    StartPacks({{"ui/tex.png", xtest::SolidPng(8, 8, kGreen)}});
    const uint32_t reloaded = XResLoader::_dwReloaded;
    const uint32_t bytes = eng::RenderStats::getTextureBytes();
    const uint32_t oldBytes = m_pTexture->getUploadedBytes();

    eng::Texture2D::contextLost();
    QueueReload("ui/tex.png");
    ASSERT_TRUE(DeliverUntil([&] { return m_pTexture->m_byReloading == 0; }));

    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_EQ(m_pTexture->getReferenceCount(), 1u);  // the reload's hold is given back
    EXPECT_EQ(m_pTexture->getPixelsWide(), 8u);
    EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), kGreen));
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes - oldBytes + m_pTexture->getUploadedBytes());
}

// Takes the texture of its first delivery, as a sprite does.
class PackedViewer : public XEventObj {
public:
    void OnLoaded(long slot) {
        XResPNG* res = XResPNG::Cast(XResLoader::Instance()->GetRes(static_cast<unsigned long>(slot)));
        if (res && res->UploadImage()) m_pShown = res->m_pTexture;
    }
    eng::Texture2D* m_pShown = nullptr;
};

TEST_F(XTexture2DReloadTest, ContextLossReloadsAPackedResourceFromItsPack) {
    StartPacks({{"ui/packed.png", xtest::SolidPng(2, 2, kGreen)}});
    PackedViewer who;
    XResLoader* loader = XSingleton<XResLoader>::InstancePtr();
    ASSERT_NE(loader->AddResLoad(0, &who, xevent_selector(PackedViewer::OnLoaded), "ui/packed.png"),
              XResLoader::NO_SLOT);
    ASSERT_TRUE(DeliverUntil([&] { return who.m_pShown != nullptr; }));
    XTexture2D* texture = static_cast<XTexture2D*>(who.m_pShown);
    const uint32_t reloaded = XResLoader::_dwReloaded;

    eng::Texture2D::contextLost();
    loader->Reload();
    ASSERT_TRUE(DeliverUntil([&] { return texture->m_byReloading == 0; }));
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_TRUE(xtest::rgbNear(Shows(*texture), kGreen));
}

TEST_F(XTexture2DReloadTest, FailedDecodeLeavesTheTextureMarkedAsReloading) {
    StartPacks({{"ui/other.png", xtest::SolidPng(2, 2, kGreen)}});
    const uint32_t reloaded = XResLoader::_dwReloaded;
    const uint32_t loaded = XResLoader::_dwLoaded;
    xtest::LogCapture log;
    QueueReload("ui/missing.png");
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwLoaded == loaded + 1; }));

    EXPECT_EQ(m_pTexture->m_byReloading, 255);
    EXPECT_EQ(m_pTexture->getReferenceCount(), 2u);
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded);
    EXPECT_FALSE(log.contains(kFailed));  // a resource that did not load is no error here
    EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), kRed));
    m_pTexture->release();  // the hold of the reload that never came
}

TEST_F(XTexture2DReloadTest, CallbackRefusesWhatItCannotUse) {
    m_pTexture->retain();
    m_pTexture->m_byReloading = 255;
    const uint32_t reloaded = XResLoader::_dwReloaded;
    xtest::OtherRes other;
    other.SetState(XResType::STATE_LOADED);
    XResPNG* png = XMemPool<XResPNG>::TakeFromPool();
    ASSERT_NE(png, nullptr);
    std::snprintf(png->m_szName, sizeof png->m_szName, "%s", "ui/bad.png");
    png->m_byType = XResType::TYPE_RELOAD;

    struct Case {
        const char* what;
        long res;
        uint8_t state;
        bool withEmptyImage;
        std::vector<std::string> lines;
    } cases[] = {
        {"no resource", 0, 0, false, {kFailed}},
        {"not an image resource", long(&other), 0, false, {kFailed}},
        {"queued, not loaded", long(png), XResType::STATE_QUEUED, false, {}},
        {"failed", long(png), XResType::STATE_FAILED, false, {}},
        {"image that does not upload",
         long(png),
         XResType::STATE_LOADED,
         true,
         {"【 - ERROR - 】XTexture2D::ResHandle initWithImage failed! ui/bad.png", kFailed}},
    };
    for (const Case& c : cases) {
        png->SetState(c.state);
        if (c.withEmptyImage) png->m_pImage = new eng::Image;
        xtest::LogCapture log;
        m_pTexture->ResHandle(c.res);
        std::vector<std::string> lines;
        for (const std::string& line : log.lines())
            if (line.find("XTexture2D") != std::string::npos) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(m_pTexture->m_byReloading, 255) << c.what;
        EXPECT_EQ(m_pTexture->getReferenceCount(), 2u) << c.what;
        EXPECT_EQ(XResLoader::_dwReloaded, reloaded) << c.what;
        if (!c.withEmptyImage) {
            EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), kRed)) << c.what;
        }
    }
    XMemPool<XResPNG>::ReleaseToPool(png, __FILE__, __LINE__);
    m_pTexture->release();
}

}  // namespace
