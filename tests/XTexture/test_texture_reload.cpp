// A texture refilled in place by the loader after a GL context loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextureStage.h"
#include "engine/SpriteFixtures.h"
#include "engine/gl/GLContext.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XTexture2D.h"
#include "engine/io/Image.h"
#include "engine/gl/RenderStats.h"

namespace {

// Reloads textures through XResLoader, and by calling XTexture2D::ResHandle directly, to see how a
// reload ends. The owner adds a reference, sets m_byReloading to 255 and queues a file name; the
// delivery calls ResHandle, which refills the same object. An ended reload has the flag at 0, the
// extra reference given back and _dwReloaded one higher, whether or not the file could be decoded.
// Textures of the fixture start red and the files are green, so what is drawn tells whether a
// refill took place.
const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kGreen(0, 255, 0, 255);
// 16 pixels of 4 bytes, 64 in all, which is what a 4 x 4 RGBA8888 upload reads; a larger size
// there would run past the array.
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
    // Runs before the base class is torn down, so the texture goes while the stage still stands.
    ~XTexture2DReloadTest() override { m_pTexture->release(); }

    // What the owner of the texture does when it queues a reload.
    void QueueReload(const char* name) {
        // This hold keeps the texture alive while the request waits in the loader, even if its
        // owner lets go; ResHandle releases it when the reload ends.
        m_pTexture->retain();
        m_pTexture->m_byReloading = 255;
        XSingleton<XResLoader>::InstancePtr()->AddResReload(m_pTexture, xevent_selector(XTexture2D::ResHandle),
                                                            name);
    }

    // Created after the base class is constructed and before the constructor body fills it.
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
    // The file is 8 x 8 and the old texture 4 x 4, so the total is right only if the old size was
    // taken off once and the new one added once.
    EXPECT_EQ(eng::RenderStats::getTextureBytes(), bytes - oldBytes + m_pTexture->getUploadedBytes());
}

// Takes the texture of its first delivery, as a sprite does.
class PackedViewer : public XEventObj {
public:
    // A load's callback gets a slot number, to be looked up with GetRes. A reload's callback,
    // ResHandle, gets the address of the resource itself as its long, so the two arguments must
    // not be mixed up.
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
    // The flag is 0 before a reload as well, so the wait above would also pass if Reload had
    // queued nothing; the counter proves that one reload ended.
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_TRUE(xtest::rgbNear(Shows(*texture), kGreen));
}

// A reload that fails still ends: the texture is free to be reloaded again or
// dropped, and the rebuild's progress reaches its total.
TEST_F(XTexture2DReloadTest, FailedDecodeEndsTheReloadAndGivesBackItsHold) {
    StartPacks({{"ui/other.png", xtest::SolidPng(2, 2, kGreen)}});
    const uint32_t reloaded = XResLoader::_dwReloaded;
    const uint32_t loaded = XResLoader::_dwLoaded;
    xtest::LogCapture log;
    QueueReload("ui/missing.png");
    // Waits on _dwLoaded, which rises for a failed load too, so that the flag and the reference
    // count can be checked on their own afterwards.
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwLoaded == loaded + 1; }));

    EXPECT_EQ(m_pTexture->m_byReloading, 0);
    EXPECT_EQ(m_pTexture->getReferenceCount(), 1u);
    EXPECT_EQ(XResLoader::_dwReloaded, reloaded + 1);
    EXPECT_TRUE(log.contains("can not load ui/missing.png"));
    EXPECT_TRUE(log.contains(kFailed));
    EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), kRed));  // not refilled
}

// After a real loss a texture whose refill failed keeps no name of the new
// context: the texture that is given its old number does not show through it.
TEST_F(XTexture2DReloadTest, AFailedReloadAfterARealLossShowsNoOtherTexture) {
    StartPacks({{"ui/other.png", xtest::SolidPng(2, 2, kGreen)}});
    const GLuint deadName = m_pTexture->getName();
    ASSERT_TRUE(eng::GLContext::getInstance()->recreateContext());
    const uint32_t loaded = XResLoader::_dwLoaded;
    xtest::LogCapture log;
    QueueReload("ui/missing.png");
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwLoaded == loaded + 1; }));
    EXPECT_TRUE(log.contains(kFailed));
    EXPECT_EQ(m_pTexture->m_byReloading, 0);

    // Makes textures in the new context until one gets the old number. Had m_pTexture kept that
    // number, drawing it would now show this green instead of black.
    const auto takers = xtest::texturesUntilNumber(deadName, kGreen);
    ASSERT_EQ(takers.back()->getName(), deadName);
    EXPECT_TRUE(xtest::rgbNear(Shows(*takers.back()), kGreen));
    EXPECT_EQ(m_pTexture->getName(), 0u);
    EXPECT_TRUE(m_pTexture->hasPixels()) << "it had pixels: the next loss reloads it again";
    EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), eng::Color4B(0, 0, 0, 255))) << "nothing drawn";
}

// Arguments that are no reload's outcome change nothing; a decoded outcome,
// good or bad, ends the reload once.
TEST_F(XTexture2DReloadTest, CallbackEndsTheReloadOnlyWithItsOutcome) {
    xtest::OtherRes other;
    // Loaded, so its state gives no reason to refuse it; only its kind does. The slotted resource
    // below is likewise refused for its type alone.
    other.SetState(XResType::STATE_LOADED);
    XResPNG* png = XMemPool<XResPNG>::TakeFromPool();
    ASSERT_NE(png, nullptr);
    std::snprintf(png->m_szName, sizeof png->m_szName, "%s", "ui/bad.png");
    png->m_byType = XResType::TYPE_RELOAD;
    XResPNG* slotted = XMemPool<XResPNG>::TakeFromPool();  // a resource of the slot table, not a reload
    ASSERT_NE(slotted, nullptr);
    slotted->m_byType = XResType::TYPE_IMAGE;
    slotted->SetState(XResType::STATE_LOADED);

    enum Image { kNone, kEmpty, kGood };
    struct Case {
        const char* what;
        long res;
        uint8_t state;
        Image image;
        bool ends;
        const char* shows;  // the colour afterwards: "red" as before, "green" refilled, "" empty
        std::vector<std::string> lines;
    } cases[] = {
        {"no resource", 0, 0, kNone, false, "red", {kFailed}},
        {"not an image resource", long(&other), 0, kNone, false, "red", {kFailed}},
        {"not a reload resource", long(slotted), 0, kNone, false, "red", {kFailed}},
        {"queued, not decoded", long(png), XResType::STATE_QUEUED, kNone, false, "red", {}},
        {"failed decode", long(png), XResType::STATE_FAILED, kNone, true, "red", {kFailed}},
        {"loaded without an image", long(png), XResType::STATE_LOADED, kNone, true, "red", {kFailed}},
        {"image that does not upload",
         long(png),
         XResType::STATE_LOADED,
         kEmpty,
         true,
         "",
         {"【 - ERROR - 】XTexture2D::ResHandle initWithImage failed! ui/bad.png", kFailed}},
        {"decoded image", long(png), XResType::STATE_LOADED, kGood, true, "green", {}},
    };
    for (const Case& c : cases) {
        // Red again for every row, since the row before may have left the texture green or without
        // a name.
        m_pTexture->initWithData(kRedPixels, eng::Texture2D::PixelFormat::RGBA8888, 4, 4, eng::Size(4, 4));
        m_pTexture->retain();
        m_pTexture->m_byReloading = 255;
        const uint32_t reloaded = XResLoader::_dwReloaded;
        // Set on png even in the first three rows, which pass something else to ResHandle; there
        // it plays no part.
        png->SetState(c.state);
        if (c.image != kNone) {
            png->m_pImage = new eng::Image;
            if (c.image == kGood) {
                const std::string bytes = xtest::SolidPng(2, 2, kGreen);
                ASSERT_TRUE(png->m_pImage->initWithImageData(bytes.data(), bytes.size(), eng::Image::Format::Png));
            }
        }
        xtest::LogCapture log;
        m_pTexture->ResHandle(c.res);
        std::vector<std::string> lines;
        // Other code may log lines of its own during a failed upload; only those naming XTexture2D
        // are compared, in order and in full.
        for (const std::string& line : log.lines())
            if (line.find("XTexture2D") != std::string::npos) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.what;
        // The row starts at flag 255 and count 2: an ended reload leaves 0 and 1, an ignored call
        // leaves both as they were.
        EXPECT_EQ(m_pTexture->m_byReloading, c.ends ? 0 : 255) << c.what;
        EXPECT_EQ(m_pTexture->getReferenceCount(), c.ends ? 1u : 2u) << c.what;
        EXPECT_EQ(XResLoader::_dwReloaded, reloaded + (c.ends ? 1 : 0)) << c.what;
        EXPECT_EQ(png->m_pImage, nullptr) << c.what;  // no decoded image outlives its delivery
        const std::string shows = c.shows;
        // A failed decode uploads nothing and keeps the old red, but an image that fails to upload
        // costs the texture its name, so there is no colour to compare.
        if (shows == "") {
            EXPECT_EQ(m_pTexture->getName(), 0u) << c.what;
        } else {
            EXPECT_TRUE(xtest::rgbNear(Shows(*m_pTexture), shows == "red" ? kRed : kGreen)) << c.what;
        }
        // An ignored call leaves the flag and the hold in place. Without this undoing, the next
        // row's retain would bring the count to 3 and its checks would fail.
        if (!c.ends) {
            m_pTexture->m_byReloading = 0;
            m_pTexture->release();
        }
    }
    // ResHandle does not return resources to the pool, which is why png could serve every row; the
    // test took both and gives both back.
    XMemPool<XResPNG>::ReleaseToPool(slotted, __FILE__, __LINE__);
    XMemPool<XResPNG>::ReleaseToPool(png, __FILE__, __LINE__);
}

}  // namespace
