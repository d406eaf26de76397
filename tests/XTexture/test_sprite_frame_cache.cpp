// Sprite sheets loaded through the packs, their textures remembered and
// refilled after a GL context loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TextureStage.h"
#include "XBase/XMemLog.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XSpriteFrameCache.h"
#include "engine/io/Image.h"
#include "engine/2d/SpriteFrame.h"

namespace {

const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kBlue(0, 0, 255, 255);
const unsigned char kBluePixel[4] = {0, 0, 255, 255};

// A sheet description of two 8 x 8 frames "<prefix>a.png" and "<prefix>b.png"
// side by side; metadata/textureFileName only when a texture is named.
std::string Sheet(const std::string& prefix, const std::string& texture = "", int bX = 8) {
    auto frame = [](const std::string& name, int x) {
        return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{8,8}</string></dict>";
    };
    // The second frame starts at bX and is 8 wide. With the default it ends at 8 + 8 = 16, the
    // edge of the 16 x 8 textures used here; with 12 it ends at 20, outside them.
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                       frame(prefix + "a.png", 0) + frame(prefix + "b.png", bX) + "</dict>";
    // Without this entry the texture is looked for under the sheet's own name, as ui/icons.png for
    // ui/icons.plist.
    if (!texture.empty())
        text += "<key>metadata</key><dict><key>textureFileName</key><string>" + texture + "</string></dict>";
    return text + "</dict></plist>";
}

class XSpriteFrameCacheTest : public xtest::TextureStage {
protected:
    // The member initialisers below have run before this body, so the cache already exists when it
    // is installed as the engine's.
    XSpriteFrameCacheTest() { eng::SpriteFrameCache::setInstance(m_pFrames.get()); }

    // The cache of the test, fresh: records are never given back.
    std::unique_ptr<XSpriteFrameCache> m_pFrames = std::make_unique<XSpriteFrameCache>();
    // Has to stay declared after m_pFrames, since it is bound to the object that member owns.
    XSpriteFrameCache& m_oFrames = *m_pFrames;
};

TEST_F(XSpriteFrameCacheTest, SheetLoadsOnceWithTheTextureBesideIt) {
    StartPacks({{"ui/icons.plist", Sheet("icon_")}, {"ui/icons.png", xtest::SolidPng(16, 8, kRed)}});
    // The first load goes through the engine's instance and the second through the object itself.
    // Both reach the same cache, so the second must add neither frames nor a record.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/icons.plist");
    m_oFrames.addSpriteFramesWithFile("ui/icons.plist");

    eng::Texture2D* texture = m_cache.textureForKey("ui/icons.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 2u);
    ASSERT_NE(m_oFrames.spriteFrameByName("icon_b.png"), nullptr);
    EXPECT_EQ(m_oFrames.spriteFrameByName("icon_b.png")->getTexture(), texture);
    EXPECT_EQ(m_oFrames.spriteFrameByName("icon_b.png")->getRect(), eng::Rect(8, 0, 8, 8));
    EXPECT_TRUE(m_oFrames.isSheetLoaded("ui/icons.plist"));
    ASSERT_EQ(m_oFrames.GetInfoNum(), 1);
    EXPECT_EQ(m_oFrames.GetInfo(0).m_pTexture, texture);
    EXPECT_STREQ(m_oFrames.GetInfo(0).m_szPath, "ui/icons.png");
    EXPECT_EQ(m_oFrames.GetInfo(0).m_byReloading, 0);
}

TEST_F(XSpriteFrameCacheTest, TextureNamedInTheMetadataIsTakenFromTheSheetsFolder) {
    StartPacks({{"ui/sheet.plist", Sheet("m_", "pics.png")}, {"ui/pics.png", xtest::SolidPng(16, 8, kRed)}});
    m_oFrames.addSpriteFramesWithFile("ui/sheet.plist");
    ASSERT_NE(m_oFrames.spriteFrameByName("m_a.png"), nullptr);
    // The metadata says only pics.png, and the folder ui/ is taken from the path of the sheet. The
    // pack has no ui/sheet.png, so falling back to the sheet's own name could not pass.
    EXPECT_EQ(m_oFrames.spriteFrameByName("m_a.png")->getTexture(), m_cache.textureForKey("ui/pics.png"));
    ASSERT_EQ(m_oFrames.GetInfoNum(), 1);
    EXPECT_STREQ(m_oFrames.GetInfo(0).m_szPath, "ui/pics.png");
}

TEST_F(XSpriteFrameCacheTest, BadSheetsAddNothingAndSayWhy) {
    StartPacks({{"ui/junk.plist", "this is no property list"},
                {"ui/lost.plist", Sheet("lost_")},
                {"ui/wide.plist", Sheet("wide_", "wide.png", 12)},
                {"ui/wide.png", xtest::SolidPng(16, 8, kRed)}});
    // Each line is a part of the log that tells the cause, for most cases just the name of the
    // file or frame at fault.
    struct Case {
        const char* plist;
        std::string line;
    } cases[] = {
        {nullptr, "plist filename should not be NULL"},
        {"ui/none.plist", "ui/none.plist"},
        {"ui/junk.plist", "ui/junk.plist"},
        {"ui/lost.plist", "[ERROR]XSpriteFrameCache::addSpriteFramesWithFile ui/lost.plist: texture ui/lost.png "
                          "not loaded."},
        {"ui/wide.plist", "wide_b.png"},  // the frame runs past the texture's edge
    };
    for (const Case& c : cases) {
        xtest::LogCapture log;
        m_oFrames.addSpriteFramesWithFile(c.plist);
        EXPECT_TRUE(log.contains(c.line)) << (c.plist ? c.plist : "NULL");
        // The cases share one cache, so a zero here also shows that no earlier case left anything
        // behind. In ui/wide.plist the first frame fits its texture, yet it is not kept either:
        // one bad frame rejects the whole sheet.
        EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 0u) << (c.plist ? c.plist : "NULL");
        EXPECT_EQ(m_oFrames.GetInfoNum(), 0) << (c.plist ? c.plist : "NULL");
        if (c.plist) {
            EXPECT_FALSE(m_oFrames.isSheetLoaded(c.plist)) << c.plist;
        }
    }
}

TEST_F(XSpriteFrameCacheTest, ContextLossRefillsTheFirstSixteenSheetTexturesOnce) {
    std::vector<xpack::PackEntry> entries;
    const std::string png = xtest::SolidPng(16, 8, kRed);
    // 17 sheets are one more than there are records. The index goes into the frame names too, so
    // that no sheet's frames collide with those of another.
    for (int i = 0; i < 17; ++i) {
        const std::string stem = "ui/s" + std::to_string(i);
        entries.push_back({stem + ".plist", Sheet("s" + std::to_string(i) + "_")});
        entries.push_back({stem + ".png", png});
    }
    StartPacks(entries);
    for (int i = 0; i < 17; ++i) m_oFrames.addSpriteFramesWithFile(("ui/s" + std::to_string(i) + ".plist").c_str());
    // All 17 sheets give their two frames, 34 in all; running out of records limits only which
    // textures are remembered, not which sheets load.
    EXPECT_EQ(m_oFrames.getSpriteFrameCount(), 34u);
    ASSERT_EQ(m_oFrames.GetInfoNum(), XSpriteFrameCache::kMaxSheets);
    for (uint8_t i = 0; i < XSpriteFrameCache::kMaxSheets; ++i)
        EXPECT_EQ(m_oFrames.GetInfo(i).m_szPath, "ui/s" + std::to_string(i) + ".png");

    // The context is lost; stand-in pixels show that the refill really happens.
    eng::Texture2D::contextLost();
    for (uint8_t i = 0; i < XSpriteFrameCache::kMaxSheets; ++i)
        m_oFrames.GetInfo(i).m_pTexture->initWithData(kBluePixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1,
                                                      eng::Size(1, 1));
    // The loader's counters are static and run on from test to test, so only their growth from
    // here on is compared.
    const uint32_t total = XResLoader::_dwReTotal;
    const uint32_t reloaded = XResLoader::_dwReloaded;
    m_oFrames.Reload();
    m_oFrames.Reload();  // every record is still reloading: nothing more
    EXPECT_EQ(XResLoader::_dwReTotal, total + 16);
    for (uint8_t i = 0; i < XSpriteFrameCache::kMaxSheets; ++i) EXPECT_EQ(m_oFrames.GetInfo(i).m_byReloading, 255);

    // The second Reload queued nothing, so exactly 16 reloads can end. The records are read only
    // after this wait, since until then some may still be at 255.
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwReloaded == reloaded + 16; }));
    for (uint8_t i = 0; i < XSpriteFrameCache::kMaxSheets; ++i) {
        const XSprFrmInfo& info = m_oFrames.GetInfo(i);
        EXPECT_EQ(info.m_byReloading, 0) << int(i);
        EXPECT_EQ(info.m_pTexture->getPixelsWide(), 16u) << int(i);
        EXPECT_TRUE(xtest::rgbNear(Shows(*info.m_pTexture), kRed)) << int(i);
    }
    // The 17th sheet's texture is not remembered, so not refilled: it keeps
    // the lost context's name and so binds as no texture.
    const eng::Texture2D* unremembered = m_cache.textureForKey("ui/s16.png");
    EXPECT_TRUE(unremembered->hasPixels());
    EXPECT_EQ(unremembered->getName(), 0u);
}

// A texture path longer than the record is kept, cut to fit it with its
// terminator, whole characters only; the files live in the package folder,
// since pack entry names are shorter.
TEST_F(XSpriteFrameCacheTest, LongTexturePathIsKeptCutToTheRecord) {
    // The path is split into a folder of 200 bytes and a file name of under 180, because common
    // file systems allow no more than 255 bytes for one name.
    const std::string folder = "ui/" + std::string(200, 'd') + "/";
    const std::string pair = "图";  // two GBK bytes
    // Guards the encoding of this source file: saved as UTF-8 the character would have three
    // bytes, and the lengths below would no longer put the cut inside it.
    ASSERT_EQ(pair.size(), 2u);
    struct Case {
        const char* what;
        std::string stem;
        size_t kept;
    } cases[] = {
        {"single bytes", folder + std::string(170, 'e'), XSprFrmInfo::kPathBytes - 1},
        {"a double byte across the cut", folder + std::string(154, 'e') + pair + pair, XSprFrmInfo::kPathBytes - 2},
    };
    // The cases share one cache, so this is both the expected number of records and the part that
    // keeps the frame names of the two sheets apart.
    uint8_t records = 0;
    for (const Case& c : cases) {
        m_roots.writePackage(c.stem + ".plist", Sheet("long" + std::to_string(records) + "_"));
        const std::string texture = c.stem + ".png";
        m_roots.writePackage(texture, xtest::SolidPng(16, 8, kRed));
        xtest::LogCapture log;
        m_oFrames.addSpriteFramesWithFile((c.stem + ".plist").c_str());
        // The increment is part of the check: afterwards records is the new count and records - 1
        // the index of the newest record.
        ASSERT_EQ(m_oFrames.GetInfoNum(), ++records) << c.what;
        const XSprFrmInfo& info = m_oFrames.GetInfo(uint8_t(records - 1));
        // Only the record is cut. The texture was loaded under its full path and is still found by
        // it in the texture cache.
        EXPECT_EQ(info.m_pTexture, m_cache.textureForKey(texture.c_str())) << c.what;
        EXPECT_EQ(std::string(info.m_szPath), texture.substr(0, c.kept)) << c.what;
        EXPECT_TRUE(log.contains("texture path kept cut to " + std::to_string(c.kept) + " bytes")) << c.what;
    }
}

TEST_F(XSpriteFrameCacheTest, RememberedTextureOutlivesItsFramesAndItsCacheEntry) {
    StartPacks({{"ui/icons.plist", Sheet("icon_")}, {"ui/icons.png", xtest::SolidPng(16, 8, kRed)}});
    m_oFrames.addSpriteFramesWithFile("ui/icons.plist");
    ASSERT_EQ(m_oFrames.GetInfoNum(), 1);
    eng::Texture2D* texture = m_oFrames.GetInfo(0).m_pTexture;
    m_oFrames.removeSpriteFrames();
    m_cache.removeAllTextures();
    // The frames and the cache have let go, so the one reference left is the record's. It alone
    // keeps this pointer valid for the reload below.
    EXPECT_EQ(texture->getReferenceCount(), 1u);

    texture->initWithData(kBluePixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    const uint32_t reloaded = XResLoader::_dwReloaded;
    m_oFrames.Reload();
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwReloaded == reloaded + 1; }));
    EXPECT_TRUE(xtest::rgbNear(Shows(*texture), kRed));
}

// The file of a remembered texture is gone at the rebuild: the reload ends
// all the same, logged, and the next context loss queues it again.
TEST_F(XSpriteFrameCacheTest, FailedReloadIsLoggedAndQueuedAgainAtTheNextLoss) {
    const std::string sheet = Sheet("icon_");
    StartPacks({{"ui/icons.plist", sheet}, {"ui/icons.png", xtest::SolidPng(16, 8, kRed)}});
    m_oFrames.addSpriteFramesWithFile("ui/icons.plist");
    ASSERT_EQ(m_oFrames.GetInfoNum(), 1);
    // Starting the packs again replaces the first pack by one without the image, while the record
    // still holds the texture and its path.
    StartPacks({{"ui/icons.plist", sheet}});  // the update took the texture away
    const uint32_t total = XResLoader::_dwReTotal, reloaded = XResLoader::_dwReloaded;
    xtest::LogCapture log;

    eng::Texture2D::contextLost();
    m_oFrames.Reload();
    // A failed reload has to count as ended too. Otherwise the wait would use up its 2000 rounds
    // of at least 2 ms, some 4 seconds, and return false.
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwReloaded == reloaded + 1; }));
    EXPECT_EQ(XResLoader::_dwReTotal, total + 1);
    EXPECT_EQ(m_oFrames.GetInfo(0).m_byReloading, 0);
    EXPECT_TRUE(log.contains("[ERROR]XSprFrmInfo::ResHandle load res failed."));

    StartPacks({{"ui/icons.plist", sheet}, {"ui/icons.png", xtest::SolidPng(16, 8, kBlue)}});
    // The failure put m_byReloading back to 0, which lets this call queue the record again; left
    // at 255 it would be passed over and the total would stay at total + 1. The new file is blue,
    // so the old red pixels cannot pass for a refill.
    m_oFrames.Reload();
    EXPECT_EQ(XResLoader::_dwReTotal, total + 2);
    ASSERT_TRUE(DeliverUntil([&] { return XResLoader::_dwReloaded == reloaded + 2; }));
    EXPECT_TRUE(xtest::rgbNear(Shows(*m_oFrames.GetInfo(0).m_pTexture), kBlue));
}

// Arguments that are no reload's outcome change nothing; a decoded outcome
// that cannot refill the texture ends the reload, logged.
TEST_F(XSpriteFrameCacheTest, ReloadCallbackEndsTheReloadOnlyWithItsOutcome) {
    const char* const failed = "[ERROR]XSprFrmInfo::ResHandle load res failed.";
    eng::Texture2D texture;
    texture.initWithData(kBluePixel, eng::Texture2D::PixelFormat::RGBA8888, 1, 1, eng::Size(1, 1));
    // One resource from the pool serves all cases; each round sets its state anew, and it goes
    // back to the pool after the last.
    XResPNG* png = XMemPool<XResPNG>::TakeFromPool();
    ASSERT_NE(png, nullptr);
    png->m_byType = XResType::TYPE_RELOAD;
    xtest::OtherRes other;
    // This resource is marked as loaded, so nothing but its kind can be the reason for refusing
    // it.
    other.SetState(XResType::STATE_LOADED);

    // The flags logged and ends are separate because they do not always go together. The first
    // three cases are logged but leave the reload pending, a queued resource does neither, and the
    // last two do both. An ended reload takes m_byReloading from 255 to 0 and raises _dwReloaded
    // by one.
    struct Case {
        const char* what;
        bool withTexture;
        long res;
        uint8_t state;
        bool withEmptyImage;
        bool logged;
        bool ends;
    } cases[] = {
        {"unused record", false, long(png), XResType::STATE_LOADED, false, true, false},
        {"no resource", true, 0, 0, false, true, false},
        {"not an image resource", true, long(&other), XResType::STATE_LOADED, false, true, false},
        {"queued, not decoded", true, long(png), XResType::STATE_QUEUED, false, false, false},
        {"failed decode", true, long(png), XResType::STATE_FAILED, false, true, true},
        {"image that does not upload", true, long(png), XResType::STATE_LOADED, true, true, true},
    };
    for (const Case& c : cases) {
        XSprFrmInfo info;
        // Puts the record in the state Reload leaves behind, without the loader, so that ResHandle
        // can be called directly with each outcome.
        info.m_byReloading = 255;
        info.m_pTexture = c.withTexture ? &texture : nullptr;
        const uint32_t reloaded = XResLoader::_dwReloaded;
        png->SetState(c.state);
        // An image that was never filled has no pixels to upload, although the resource says it is
        // loaded. This is the last case, so no other one sees the image.
        if (c.withEmptyImage) png->m_pImage = new eng::Image;
        xtest::LogCapture log;
        info.ResHandle(c.res);
        EXPECT_EQ(log.contains(failed), c.logged) << c.what;
        EXPECT_EQ(info.m_byReloading, c.ends ? 0 : 255) << c.what;
        EXPECT_EQ(XResLoader::_dwReloaded, reloaded + (c.ends ? 1 : 0)) << c.what;
        EXPECT_EQ(texture.getReferenceCount(), 1u) << c.what;  // a record holds no texture for its reload
    }
    XMemPool<XResPNG>::ReleaseToPool(png, __FILE__, __LINE__);
}

TEST_F(XSpriteFrameCacheTest, CacheIsCountedWhileItLives) {
    // Taken while the fixture's own cache already exists, so that one is part of the base value
    // and only the second cache moves the counter.
    const uint32_t objects = XMemLog::m_dwNew;
    auto other = std::make_unique<XSpriteFrameCache>();
    // How many objects one cache counts for is left open here, but destroying it has to bring the
    // counter back to exactly the value before.
    EXPECT_GT(XMemLog::m_dwNew, objects);
    EXPECT_EQ(other->GetInfoNum(), 0);
    other.reset();
    EXPECT_EQ(XMemLog::m_dwNew, objects);
}

}  // namespace
