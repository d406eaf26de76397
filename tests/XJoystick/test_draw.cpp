// The controls drawn on the launched application's headless GL and read back:
// the frames of a sheet that the image maker drew at build time (base blue, a
// direction frame with a red bar pointing up, top yellow), the direction
// frame turned by the angle, the pad's direction frame at the finger, the
// debug circles; and the sprites' own set-up.
#include <GLES2/gl2.h>

#include <functional>

#include "StickStage.h"
#include "XBase/XMemPool.h"
#include "XRender/XSprite.h"
#include "XToolFile.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"

namespace xtest {
namespace {

const char* const kBase = "XJoystick/base.png";
const char* const kDir = "XJoystick/dir.png";
const char* const kTop = "XJoystick/top.png";

using ColourTest = std::function<bool(const eng::Color4B&)>;
// The sprites are set up at opacity 200, so a full channel over black reads about 200 and passes
// the bound of 120. Blue is left out of the red test because the bar may lie over the blue base
// and let some of it through.
const ColourTest kRed = [](const eng::Color4B& c) { return c.r > 120 && c.g < 60; };
const ColourTest kYellow = [](const eng::Color4B& c) { return c.r > 120 && c.g > 120 && c.b < 80; };
const ColourTest kBaseBlue = [](const eng::Color4B& c) { return c.b > 120 && c.r < 60 && c.g < 60; };
// The debug circles at alpha 128 over black.
const ColourTest kGreenLine = [](const eng::Color4B& c) { return c.g > 60 && c.r < 40 && c.b < 40; };
// Pixels of the blue base frame can pass this bound too, so it tells the knob's circle apart only
// while no sprites are set, as in the debug test.
const ColourTest kBlueLine = [](const eng::Color4B& c) { return c.b > 60 && c.r < 40 && c.g < 40; };

class DrawTest : public StickStage {
protected:
    DrawTest() {
        std::string png, error;
        EXPECT_TRUE(xtool::readFile(XC_BINARY_DIR "/tests/XJoystick/fixtures/sticks.png", png, error)) << error;
        eng::Image image;
        EXPECT_TRUE(image.initWithImageData(png.data(), png.size()));
        eng::Texture2D* texture = new eng::Texture2D;
        EXPECT_TRUE(texture->initWithImage(&image));
        // The sizes decide the sample points used below: about its centre the base reaches 16 px,
        // the direction frame 12 and the top 3.
        const struct {
            const char* name;
            eng::Rect rect;
        } frames[] = {{kBase, {0, 0, 32, 32}}, {kDir, {32, 0, 24, 24}}, {kTop, {56, 0, 6, 6}}};
        // Each release follows the call that hands the object on: the frame's after the cache has
        // it, the texture's after the last frame was made from it. Inside the loop the texture's
        // single reference would be given up three times.
        for (const auto& f : frames) {
            eng::SpriteFrame* frame = new eng::SpriteFrame;
            frame->initWithTexture(texture, f.rect, false, eng::Vec2(), f.rect.size);
            Cache()->addSpriteFrame(frame, f.name);
            frame->release();
        }
        texture->release();
    }
    ~DrawTest() override {
        for (XJoystick* control : {static_cast<XJoystick*>(&m_rStick), static_cast<XJoystick*>(&m_rPad)}) {
            LogCapture quiet;
            control->SetPointSpr(nullptr, nullptr, nullptr);  // lets the sprites go
        }
        // The cache is a singleton that outlives the test, so the names must go, or the next
        // test's frames would meet the old entries under the same keys.
        for (const char* name : {kBase, kDir, kTop}) Cache()->removeSpriteFrameByName(name);
    }

    static eng::SpriteFrameCache* Cache() { return eng::SpriteFrameCache::getInstance(); }
    // Sprites come from a shared pool, so a test counts the live ones by how far this number
    // falls: three sprites made take it down by 3.
    static uint32_t FreeSprites() { return XMemPool<XSprite>::GetMemPoolInst()->GetFreeCount(); }

    // Both controls drawn over black, as the UI manager draws them.
    void Draw(bool debug) {
        eng::MatrixStack::modelView().loadIdentity();
        glClearColor(0, 0, 0, 1);
        eng::GLView::getInstance()->clear();
        m_rStick.OnDraw(debug);
        m_rPad.OnDraw(debug);
    }
    // Whether a frame pixel within `slack` of the design point passes.
    static bool Near(float x, float y, const ColourTest& test, int slack = 2) {
        // The design point is scaled to frame pixels and cut to whole ones, while slack is already
        // in pixels: 2 searches 5 x 5 pixels, 0 just the one. A false result therefore means that
        // every pixel in the square failed.
        const int fx = int(x * kScale), fy = int(y * kScale);
        for (int py = fy - slack; py <= fy + slack; ++py)
            for (int px = fx - slack; px <= fx + slack; ++px)
                if (test(eng::GLView::getInstance()->readPixel(px, py))) return true;
        return false;
    }
    static bool At(float x, float y, const ColourTest& test) { return Near(x, y, test, 0); }
};

TEST_F(DrawTest, TheDirectionFrameTurnsTowardTheFinger) {
    m_rStick.SetPointSpr(kDir, kBase, kTop);
    struct Case {
        float dx, dy;
    };
    // The bar's middle, 8 px out from the centre, for a finger 40 px out.
    const Case cases[] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Down(1, kStickX + c.dx, kStickY + c.dy);
        Draw(false);
        for (const Case& other : cases) {
            const bool bPointed = &other == &c;
            EXPECT_EQ(At(kStickX + other.dx / 5, kStickY + other.dy / 5, kRed), bPointed)
                << "at " << other.dx << ", " << other.dy;
        }
        EXPECT_TRUE(At(kStickX, kStickY, kYellow)) << "the top frame over the centre";
        // 14 px lies inside the base's 16 but outside the direction frame's 12, so here the base
        // shows alone; 18 is past the base's edge.
        EXPECT_TRUE(At(kStickX + 14, kStickY - 14, kBaseBlue)) << "the base frame under both";
        EXPECT_FALSE(At(kStickX + 18, kStickY - 18, kBaseBlue)) << "the base frame's own size";
        Up(1, kStickX + c.dx, kStickY + c.dy);
    }
}

TEST_F(DrawTest, DebugCirclesOnlyWhenAsked) {
    Down(2, kPadX + 30, kPadY + 27);
    Move(2, kPadX + 40, kPadY + 37);  // below the threshold: the knob follows the finger
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        Draw(debug);
        // A fifth of the pad's radius, 24.8, so the knob's circle about (40, 37) runs from 15.2 to
        // 64.8 across.
        const float kKnob = 0.2f * 124;
        struct Point {
            float x, y;
            const ColourTest& test;
        } const points[] = {
            {kStickX + 105, kStickY, kGreenLine}, {kStickX, kStickY + 105, kGreenLine},
            {kStickX - 105, kStickY, kGreenLine}, {kStickX, kStickY - 105, kGreenLine},
            {kPadX + 124, kPadY, kGreenLine},     {kPadX, kPadY + 124, kGreenLine},
            {kPadX + 40 + kKnob, kPadY + 37, kBlueLine}, {kPadX + 40, kPadY + 37 + kKnob, kBlueLine},
            {kPadX + 40 - kKnob, kPadY + 37, kBlueLine}, {kPadX + 40, kPadY + 37 - kKnob, kBlueLine},
        };
        for (const Point& p : points) EXPECT_EQ(Near(p.x, p.y, p.test), debug) << p.x << ", " << p.y;
        EXPECT_FALSE(Near(kPadX + 40 + kKnob / 2, kPadY + 37, kBlueLine, 1)) << "an outline";
    }
}

TEST_F(DrawTest, ThePadsDirectionFrameStandsAtTheFingerAndTheKnobReturns) {
    m_rPad.SetPointSpr(kDir, kBase, kTop);
    Down(2, kPadX + 30, kPadY + 27);
    Move(2, kPadX + 40, kPadY + 37);
    Draw(false);
    // The bar's middle is 8 px from the frame's centre, so a slack of 14 finds it whatever the
    // angle, and the test needs no exact turn.
    auto RedAround = [](float x, float y) { return Near(x, y, kRed, 14); };
    EXPECT_TRUE(RedAround(kPadX + 40, kPadY + 37));
    EXPECT_FALSE(RedAround(kPadX, kPadY)) << "only the base and the top stay at the centre";
    EXPECT_TRUE(At(kPadX, kPadY, kYellow));
    EXPECT_EQ(m_rPad.m_fKnobX, m_rPad.m_stCurrent.x) << "held while touching";
    Up(2, kPadX + 40, kPadY + 37);  // a tap
    // Exactly one draw belongs here: it takes the offset from (40, 37) to (20, 18.5), and a second
    // would halve it again.
    Draw(false);
    EXPECT_NEAR(m_rPad.m_fKnobX, kPadX + 20, 1e-3) << "half way back with each draw";
    EXPECT_NEAR(m_rPad.m_fKnobY, kPadY + 18.5f, 1e-3);
}

TEST_F(DrawTest, NothingWhileHidden) {
    m_rStick.SetPointSpr(kDir, kBase, kTop);
    m_rStick.m_byShow = 0;
    m_rStick.m_fKnobX = 100;
    Draw(true);
    EXPECT_FALSE(Near(kStickX, kStickY, kYellow, 10));
    EXPECT_FALSE(Near(kStickX + 105, kStickY, kGreenLine));
    EXPECT_EQ(m_rStick.m_fKnobX, 100) << "the knob stays too";
}

TEST_F(DrawTest, SpritesStandAtTheCentreAndTheOldOnesGo) {
    const uint32_t dwFree = FreeSprites();
    m_rStick.SetPointSpr(kDir, kBase, kTop);
    // The second call replaces the first one's sprites; were they not returned to the pool, the
    // count would be down by 6, not 3.
    m_rStick.SetPointSpr(kDir, kBase, kTop);
    EXPECT_EQ(FreeSprites(), dwFree - 3);
    for (XSprite* sprite : {m_rStick.m_pBaseSpr, m_rStick.m_pDirSpr, m_rStick.m_pTopSpr}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(sprite->getPosition(), eng::Vec2(kStickX, kStickY));
        EXPECT_EQ(sprite->getOpacity(), 200);
    }
    Down(1, kStickX + 40, kStickY);
    Draw(false);
    EXPECT_EQ(m_rStick.m_pDirSpr->getRotation(), 90);
    // Odd values in the knob and the sprite's place show that ReSetPos writes them itself. The
    // knob goes to 0, not to the stick's centre.
    m_rStick.m_fKnobX = m_rStick.m_fKnobY = 7;
    m_rStick.m_pDirSpr->setPosition(eng::Vec2(1, 1));
    m_rStick.ReSetPos();
    EXPECT_EQ(m_rStick.m_pDirSpr->getRotation(), 0);
    EXPECT_EQ(m_rStick.m_pDirSpr->getPosition(), eng::Vec2(kStickX, kStickY));
    EXPECT_EQ(m_rStick.m_fAngle, 0);
    EXPECT_EQ(m_rStick.m_fKnobX, 0);
    EXPECT_EQ(m_rStick.m_fKnobY, 0);
}

TEST_F(DrawTest, AFrameThatCannotBeMadeStopsTheRest) {
    struct Case {
        const char *name1, *name2, *name3;
        bool base, dir, top;
        const char* logged;
    };
    // The sprites are made in the order base, direction, top, though the arguments come as
    // direction, base, top, and the first failure ends the call. The message carries the first
    // argument even when another frame is the missing one.
    const Case cases[] = {
        {kDir, "XJoystick/none.png", kTop, false, false, false, "SetPointSpr XJoystick/dir.png failed!"},
        {"XJoystick/none.png", kBase, kTop, true, false, false, "SetPointSpr XJoystick/none.png failed!"},
        {kDir, kBase, "XJoystick/none.png", true, true, false, "SetPointSpr XJoystick/dir.png failed!"},
    };
    const uint32_t dwFree = FreeSprites();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A full set first gives each case three old sprites to lose, and the cleared log keeps an
        // earlier message from matching.
        m_rStick.SetPointSpr(kDir, kBase, kTop);
        m_log.clear();
        m_rStick.SetPointSpr(c.name1, c.name2, c.name3);
        EXPECT_TRUE(m_log.contains(std::string("[ERROR]XJoystick::") + c.logged));
        EXPECT_EQ(m_rStick.m_pBaseSpr != nullptr, c.base);
        EXPECT_EQ(m_rStick.m_pDirSpr != nullptr, c.dir);
        EXPECT_EQ(m_rStick.m_pTopSpr != nullptr, c.top);
        // A bool counts as 1, so the last case leaves two sprites out of the pool; the top is
        // false in every case and needs no term.
        EXPECT_EQ(FreeSprites(), dwFree - c.base - c.dir) << "the old sprites went back";
    }
}

}  // namespace
}  // namespace xtest
