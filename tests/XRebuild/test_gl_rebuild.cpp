// The game's GL rebuild after a real context loss, end to end on the director:
// sprites of every kind of texture, two screen sprites capturing the scene into
// their render textures (one frame with bloom) and a sprite drawn with an
// effect shader's one-draw program; the EGL context is destroyed and made
// again, one file is gone, XGLRebuild::Run, and director frames refill the
// textures until the rebuild's progress reaches its total. The same texture
// objects then show their pixels again and the frames look as before the loss.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "XA8Writer.h"
#include "XRender/XGLRebuild.h"
#include "XRender/XShaderColor.h"
#include "XRender/XSpriteFrameCache.h"
#include "XScreen/ScreenStage.h"
#include "engine/SpriteFixtures.h"
#include "engine/gl/GLContext.h"

namespace {

using eng::Color4B;
using xtest::rgbNear;

const Color4B kBlack(0, 0, 0, 255);
const Color4B kPng(230, 40, 30, 255);
const Color4B kJpeg(40, 200, 60, 255);
const Color4B kSheet(240, 220, 40, 255);
const Color4B kFile(200, 40, 220, 255);
const Color4B kShader(0, 0, 255, 255);
const Color4B kTaker(0, 255, 0, 255);

// A rectangle of frame pixels [x0, x1) x [y0, y1), lower-left origin.
struct Box {
    int x0, y0, x1, y1;
    bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Box Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// Where the sprites show (the view is 80 x 60 pixels for 800 x 600 units): the
// middle 8 x 8 pixels of each 10 x 10 and the whole of the gone file's.
const Box kPngBox{6, 41, 14, 49};
const Box kJpegBox{21, 41, 29, 49};
const Box kSheetBox{36, 41, 44, 49};
const Box kFileBox{51, 41, 59, 49};
const Box kFileArea{50, 40, 60, 50};
const Box kShaderBox{66, 41, 74, 49};
const Box kLowerHalf{0, 0, 80, 30};  // the palettised frame's, alone
// How far bloom carries a picture's change.
const int kBloomReach = 3;

std::string Solid(const Color4B& c) {
    std::ostringstream text;
    text << "size 16 16\nblock 0 0 16 16 " << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << '\n';
    return text.str();
}

// A sheet of one 8 x 8 frame, the left half of its 16 x 8 texture.
std::string Plist(const std::string& frame, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>\n<key>" +
           frame +
           "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{8,8}</string></dict>\n"
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>\n";
}

// One palettised 16 x 16 frame covering its canvas.
std::string PalettisedFile() {
    xa8::File file;
    std::string error;
    EXPECT_TRUE(xa8::parseDescription("size 16 16\ncolour 1 40 220 230\nframe 0 0 16 16\n"
                                      "index 0 0 16 16 1\nalpha 0 0 16 16 255\n",
                                      file, error))
        << error;
    return xa8::writeFile(file);
}

struct OrderCase {
    const char* name;
    int first;  // the screen sprite (1 or 2) whose map is drawn first after the rebuild
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The view shows the 800 x 600 logical screen in 80 x 60 pixels. The loaded
// sprites are 100 logical units a side along the top, the palettised frame
// alone in the bottom half. Each screen sprite has its map, which captures the
// scene into the sprite's render texture and shows it; one map draws a frame.
class GLRebuild : public xtest::ScreenStage, public testing::WithParamInterface<OrderCase> {
protected:
    GLRebuild() {
        SCR_EFFECT = 0;
        m_pScene->retain();
        m_oColor.m_fCr = kShader.r / 255.0f;
        m_oColor.m_fCg = kShader.g / 255.0f;
        m_oColor.m_fCb = kShader.b / 255.0f;
    }
    ~GLRebuild() override {
        m_pScene->cleanup();
        m_pScene->release();
    }

    // The sprite in the scene, centred at (x, y), `size` logical units a side
    // once Placed has run (a loading sprite takes its size and place at its
    // delivery).
    XSprite* Place(XSprite* sprite, float x, float y, float size) {
        if (!sprite) return nullptr;
        m_pScene->addChild(sprite);
        m_aPlaces.push_back({sprite, eng::Vec2(x, y), size});
        return sprite;
    }
    // Every sprite placed is ready, and then sized and placed.
    bool Placed() {
        for (const Placing& p : m_aPlaces)
            if (!p.sprite->IsReady()) return false;
        for (const Placing& p : m_aPlaces) {
            p.sprite->setScale(p.size / p.sprite->getContentSize().width);
            p.sprite->setPosition(p.centre);
        }
        return true;
    }

    void AddMap(XScrSprite& screen, int number) {
        auto* map = new xtest::VisitNode([this, &screen, number] {
            if (m_nMap != number) return;
            screen.BeginRTT();
            m_pShaderSprite->m_pDrawProgram = m_oColor.m_pProgram;
            m_pScene->visit();
            screen.GetScreen();
            screen.OnDraw();
        });
        m_pLayer->addChild(map);
        map->release();
    }

    // Director frames until `done` (the worker decodes meanwhile); false when
    // it is not done after many.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // The frame that the map of screen sprite `map` draws (bloom on with `bloom`).
    std::vector<Color4B> Shot(int map, bool bloom = false) {
        m_nMap = map;
        XScrSprite::m_byShaderType = bloom ? 1 : 0;
        XScrSprite::m_byShaderParam = 40;
        Frame();
        XScrSprite::m_byShaderType = 0;
        std::vector<Color4B> pixels;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }

    // Pixels outside the holes that differ; the first is described.
    static int Differ(const std::vector<Color4B>& before, const std::vector<Color4B>& after,
                      const std::vector<Box>& holes, std::string& first) {
        int differ = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                bool hole = false;
                for (const Box& box : holes) hole = hole || box.Holds(x, y);
                const size_t i = size_t(y) * 80 + size_t(x);
                if (hole || rgbNear(after[i], before[i], 2)) continue;
                if (differ++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                            rgbNear(after[i], before[i], 2).message();
            }
        return differ;
    }
    static void ExpectSameOutside(const std::vector<Color4B>& before, const std::vector<Color4B>& after,
                                  const std::vector<Box>& holes, const std::string& what) {
        std::string first;
        EXPECT_EQ(Differ(before, after, holes, first), 0) << what << ", first at " << first;
    }

    static int Count(const std::vector<Color4B>& pixels, const Box& box, const Color4B& colour) {
        int count = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) count += rgbNear(pixels[size_t(y) * 80 + size_t(x)], colour, 2) ? 1 : 0;
        return count;
    }

    // The files in the pack, a sprite of each kind, both screen sprites with
    // their maps, and frames until everything is delivered; each map has drawn
    // once.
    void ShowScene() {
        const std::string png = AddPng("a.png", xtest::Picture(Solid(kPng)));
        const std::string jpeg = AddJpeg("b.jpg", xtest::Picture(Solid(kJpeg)));
        AddPng("sheet.png", xtest::Picture("size 16 8\nblock 0 0 8 8 240 220 40\nblock 8 0 8 8 255 255 255\n"));
        const std::string frame = Name("leaf");
        const std::string sheet = AddFile("sheet.plist", Plist(frame, "sheet.png"));
        m_szFile = AddPng("file.png", xtest::Picture(Solid(kFile)));
        const std::string palettised = AddFile("pal.xa8", PalettisedFile());
        StartPacks();
        XSingleton<XSpriteFrameCache>::InstancePtr()->addSpriteFramesWithFile(sheet.c_str());
        m_aShown = {
            {"threaded PNG", Place(XSprite::create(png.c_str(), true), 100, 450, 100), kPngBox, kPng},
            {"JPEG with alpha", Place(XSprite::create(jpeg.c_str(), true), 250, 450, 100), kJpegBox, kJpeg},
            {"sheet frame", Place(XSprite::createWithSpriteFrameName(frame.c_str()), 400, 450, 100), kSheetBox, kSheet},
            {"shader sprite", Place(XSprite::create(png.c_str(), true), 700, 450, 100), kShaderBox, kShader},
        };
        m_pShaderSprite = m_aShown[3].sprite;
        m_pLoadedAtOnce = Place(XSprite::create(m_szFile.c_str(), false), 550, 450, 100);
        XSprite* framed = Place(XSprite::createWithXA8(palettised.c_str(), 0), 400, 150, 160);
        for (const Shown& s : m_aShown) ASSERT_NE(s.sprite, nullptr) << s.what;
        ASSERT_NE(m_pLoadedAtOnce, nullptr);
        ASSERT_NE(framed, nullptr);
        m_pOne = std::make_unique<XScrSprite>();
        m_pTwo = std::make_unique<XScrSprite>();
        ASSERT_EQ(XScrSprite::m_byScrSprNum, 2);
        AddMap(*m_pOne, 1);
        AddMap(*m_pTwo, 2);
        ASSERT_TRUE(FramesUntil([this] { return Placed(); }));
        Shot(2);
    }

    void ExpectShown(const std::vector<Color4B>& pixels, const std::string& what) const {
        for (const Shown& s : m_aShown) EXPECT_EQ(Count(pixels, s.box, s.colour), 64) << what << ", " << s.what;
    }

    // After the rebuild's start: the cursor counts down from 2 as each screen
    // sprite captures in the order of the case, and only the one that captured
    // has rebuilt.
    void ExpectScreenSpritesRebuildInTurn() {
        EXPECT_EQ(XScrSprite::m_byReloadID, 2);
        const int first = GetParam().first;
        XScrSprite& second = first == 1 ? *m_pTwo : *m_pOne;
        const eng::Texture2D* secondsOld = second.GetRTT().getTexture();
        Shot(first);
        EXPECT_EQ(XScrSprite::m_byReloadID, 1);
        EXPECT_EQ((first == 1 ? *m_pOne : *m_pTwo).GetRTTState(), 255);
        EXPECT_EQ(second.GetRTT().getTexture(), secondsOld) << "not drawn yet";
        Shot(3 - first);
        EXPECT_EQ(XScrSprite::m_byReloadID, 0);
        EXPECT_EQ(second.GetRTTState(), 255);
    }

    struct Shown {
        const char* what;
        XSprite* sprite;
        Box box;
        Color4B colour;
    };
    std::vector<Shown> m_aShown;  // the sprites whose textures come back
    XSprite* m_pLoadedAtOnce = nullptr;  // loaded synchronously; its file goes
    std::string m_szFile;                // its file
    std::unique_ptr<XScrSprite> m_pOne;
    std::unique_ptr<XScrSprite> m_pTwo;

private:
    eng::Node* m_pScene = eng::Node::create();
    XSprite* m_pShaderSprite = nullptr;
    XShaderColor m_oColor;
    int m_nMap = 1;

    struct Placing {
        XSprite* sprite;
        eng::Vec2 centre;
        float size;
    };
    std::vector<Placing> m_aPlaces;
};

TEST_P(GLRebuild, EveryTextureAndProgramComesBackInPlaceAfterARealLoss) {
    ShowScene();
    ASSERT_FALSE(HasFailure());
    const std::vector<Color4B> before = Shot(1);
    const std::vector<Color4B> bloomBefore = Shot(1, true);
    ExpectShown(before, "before the loss");
    EXPECT_EQ(Count(before, kFileBox, kFile), 64);
    EXPECT_GT(80 * 30 - Count(before, kLowerHalf, kBlack), 100) << "the palettised frame shows";
    std::string firstChange;
    EXPECT_GT(Differ(before, bloomBefore, {}, firstChange), 100) << "bloom changes the picture";
    const GLuint fileName = m_pLoadedAtOnce->getTexture()->getName();
    std::vector<eng::Texture2D*> textures;
    for (const Shown& s : m_aShown) textures.push_back(s.sprite->getTexture());

    ASSERT_TRUE(eng::GLContext::getInstance()->recreateContext());
    RemoveFile(m_szFile);
    StartPacks();
    xtest::LogCapture log;
    const uint32_t reTotal = XResLoader::_dwReTotal;
    XGLRebuild::Run();
    EXPECT_GE(XResLoader::_dwReTotal, reTotal + 4) << "the PNG, JPEG, sheet and file textures";
    ExpectScreenSpritesRebuildInTurn();

    ASSERT_TRUE(FramesUntil([] { return XResLoader::_dwReloaded >= XResLoader::_dwReTotal; }));
    EXPECT_EQ(XResLoader::_dwReloaded, XResLoader::_dwReTotal);
    for (size_t i = 0; i < m_aShown.size(); ++i)
        EXPECT_EQ(m_aShown[i].sprite->getTexture(), textures[i]) << m_aShown[i].what << ": the same texture object";
    EXPECT_TRUE(log.contains("can not load " + m_szFile));
    EXPECT_TRUE(log.contains("[ERROR]XSprCallback::ResHandle load res failed."));
    EXPECT_EQ(m_pLoadedAtOnce->GetSprCallback()->m_byReloading, 0) << "its reload ended";
    EXPECT_EQ(m_pLoadedAtOnce->getTexture()->getName(), 0u) << "its refill failed";
    // The number that the gone file's texture had is another texture's now
    // (the rebuild's own, or one made here: names count up).
    std::vector<xtest::Owned<eng::Texture2D>> takers;
    if (!glIsTexture(fileName)) takers = xtest::texturesUntilNumber(fileName, kTaker);
    ASSERT_TRUE(glIsTexture(fileName));

    for (int map : {1, 2}) {
        const std::vector<Color4B> after = Shot(map);
        const std::string what = "map " + std::to_string(map);
        ExpectShown(after, what);
        EXPECT_EQ(Count(after, kFileBox, kBlack), 64) << what << ": the gone file's sprite shows no picture";
        // Palettised frames are not refilled after a loss (their resource's
        // reload does nothing, by design): the frame stays empty and shows no
        // other texture's pixels either.
        EXPECT_EQ(Count(after, kLowerHalf, kBlack), 80 * 30) << what << ": the palettised frame";
        ExpectSameOutside(before, after, {kFileArea, kLowerHalf}, what);
    }
    ExpectSameOutside(bloomBefore, Shot(1, true), {kFileArea.Grown(kBloomReach), kLowerHalf.Grown(kBloomReach)},
                      "bloom");
}

INSTANTIATE_TEST_SUITE_P(Orders, GLRebuild,
                         testing::Values(OrderCase{"TwoThenOne", 2}, OrderCase{"OneThenTwo", 1}),
                         [](const testing::TestParamInfo<OrderCase>& i) { return i.param.name; });

}  // namespace
