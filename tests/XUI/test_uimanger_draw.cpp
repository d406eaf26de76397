// The UI manager's drawing, read back from the headless GL: the layers bottom
// to top, the stick and the pad after layer 0, the guide's dimming and label,
// the waiting overlay and the top layer over it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UIMangerStage.h"
#include "XControl/XJSControl.h"
#include "XControl/XJSGesture.h"
#include "engine/2d/SpriteFrameCache.h"

namespace {

using UIMangerDraw = xtest::UIMangerStage;
using xtest::Picture;
using xtest::ProbeWindow;
using xtest::rgbNear;

// Pure colours, so that a pixel tells at once which picture it came from, and any dimming shows in
// all of its channels.
const eng::Color4B kWhite(255, 255, 255, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255),
    kBlue(0, 0, 255, 255);

// White under the dimming colour (10, 10, 10) at alpha 125/255.
const eng::Color4B kDimmedWhite(135, 135, 135, 255);

// The text form of a picture with one block over its whole area; `rgb` is three numbers with
// spaces, such as "255 0 0".
std::string Solid(int w, int h, const char* rgb) {
    return "size " + std::to_string(w) + " " + std::to_string(h) + "\nblock 0 0 " + std::to_string(w) + " " +
           std::to_string(h) + " " + rgb + "\n";
}

// Left half green, right half blue: shows a mirrored picture.
const char* const kHalves =
    "size 8 8\n"
    "block 0 0 4 8 0 255 0\n"
    "block 4 0 4 8 0 0 255\n";

// The tolerance of 8 allows for small rounding in drawing, yet stays far from the dimmed white
// around the label.
bool IsRed(const eng::Color4B& c) { return rgbNear(c, kRed, 8); }

// The window covers x 16 to 31 and y 12 to 23. Where the dimmed areas around it overlapped, white
// would be dimmed twice, to about 135 * 130 / 255 + 5 = 74 instead of 135.
TEST_F(UIMangerDraw, GuideDimsTheScreenAroundItsWindowOnce) {
    const std::string label = AddPng("label.png", Picture(Solid(4, 4, "255 0 0")));
    StartPacks();
    m_stClear = kWhite;
    XBaseWindow* guided = Plain(16, 12, 16, 12);
    XUIManger::CreateGuild(0, label.c_str(), guided, guided, "");
    Frame();
    // This point is inside the window but clear of the label, which covers only 16 to 19 by 12 to
    // 15.
    EXPECT_TRUE(rgbNear(Pixel(28, 20), kWhite, 0)) << "inside";
    EXPECT_TRUE(rgbNear(Pixel(17, 13), kRed, 2)) << "the label at the window's corner";
    struct Point {
        int x, y;
        const char* where;
    };
    // The corner points would show two side areas overlapping. The four "just" points touch the
    // window's edges: 15 and 32 across, 11 and 24 upwards.
    const Point outside[] = {{4, 24, "left"},       {50, 24, "right"},      {24, 40, "above"}, {24, 4, "below"},
                             {4, 4, "lower left"},   {60, 44, "upper right"}, {15, 20, "just left"},
                             {32, 20, "just right"}, {20, 24, "just above"},  {20, 11, "just below"}};
    for (const Point& p : outside) EXPECT_TRUE(rgbNear(Pixel(p.x, p.y), kDimmedWhite, 3)) << p.where;
    XUIManger::ResetGuild();
    Frame();
    EXPECT_TRUE(rgbNear(Pixel(4, 24), kWhite, 0)) << "the guide has ended";
}

TEST_F(UIMangerDraw, GuideLabelGoesToItsSideWithTheBobbingAndTheScriptsOffset) {
    const std::string label = AddPng("label.png", Picture(Solid(4, 4, "255 0 0")));
    StartPacks();
    m_stClear = kWhite;
    XBaseWindow* guided = Plain(24, 18, 16, 12);  // to (40, 30)
    struct Case {
        uint8_t type;
        float offsetX, offsetY;
        int lx, ly;  // the label's lower-left corner
    };
    // Types 1 to 4 put the label left, right, below and above, centred along that side: (12 - 4) /
    // 2 = 4 up from 18 gives 22. The script's offset is added for these four, while type 0 ignores
    // its 5, 5.
    const Case cases[] = {
        {0, 5, 5, 24, 18},    // at the window, no offsets
        {1, 2, 0, 12, 22},    // 24 + 2 - 10 - 4, 18 + (12 - 4) / 2
        {2, -3, 0, 47, 22},   // 24 + 16 + 10 - 3
        {3, 0, -2, 30, 12},   // 24 + (16 - 4) / 2, 18 - 2 - 4
        {4, 0, 3, 30, 43},    // 18 + 12 + 10 + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        XUIManger::CreateGuild(c.type, label.c_str(), guided, guided, "");
        XUIManger::SetGuildOffset(c.offsetX, c.offsetY);
        Frame();
        // Two opposite corners must be red and one pixel beyond each side must not, which pins the
        // 4 x 4 label to its exact place.
        EXPECT_TRUE(IsRed(Pixel(c.lx, c.ly)));
        EXPECT_TRUE(IsRed(Pixel(c.lx + 3, c.ly + 3)));
        EXPECT_FALSE(IsRed(Pixel(c.lx - 1, c.ly + 2)));
        EXPECT_FALSE(IsRed(Pixel(c.lx + 4, c.ly + 2)));
        EXPECT_FALSE(IsRed(Pixel(c.lx + 2, c.ly - 1)));
        EXPECT_FALSE(IsRed(Pixel(c.lx + 2, c.ly + 4)));
    }
}

// The edition chooses the picture's path, its size and mirroring, and how many degrees it turns on
// each draw.
TEST_F(UIMangerDraw, WaitingDimsAllAndTurnsItsSpriteByEdition) {
    struct Case {
        uint16_t edition;
        const char* path;
        float step;
        // The points lie on the middle row, near the picture's edge: scaled it spans 32 - 6 to 32
        // + 6, unscaled 32 - 4 to 32 + 4. The small turn of the first frame leaves each of them in
        // its own half.
        int left, right;  // x of a pixel left and right of the centre
        eng::Color4B leftColour, rightColour;
    };
    // Edition 100: unscaled and mirrored; the others 1.5 times as large.
    const Case cases[] = {{0, "Core/loading.png", 12, 27, 37, kGreen, kBlue},
                          {100, "Image/loading.png", 6, 29, 35, kBlue, kGreen}};
    std::string png, error;
    ASSERT_TRUE(ximage::encodePng(Picture(kHalves), png, error)) << error;
    for (const Case& c : cases) m_oRoots.writePackage(c.path, png);
    m_stClear = kWhite;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        // The angle is shared state and would otherwise carry over from the edition before.
        XUIManger::m_fRotation = 0.0f;
        // The sheet does not exist, yet the call succeeds and makes the waiting sprite, which does
        // not depend on it.
        ASSERT_TRUE(XUIManger::LoadImage("no-such-sheet.plist"));
        ASSERT_NE(XUIManger::m_pWaitingSpr, nullptr);
        XSprite* sprite = XUIManger::m_pWaitingSpr;
        EXPECT_TRUE(XUIManger::LoadImage("no-such-sheet.plist"));
        EXPECT_EQ(XUIManger::m_pWaitingSpr, sprite);  // made once
        XUIManger::m_byWaiting = 1;
        Frame();
        EXPECT_FLOAT_EQ(XUIManger::m_fRotation, c.step);
        EXPECT_TRUE(rgbNear(Pixel(2, 2), kDimmedWhite, 3));
        EXPECT_TRUE(rgbNear(Pixel(61, 45), kDimmedWhite, 3));
        EXPECT_TRUE(rgbNear(Pixel(c.left, 24), c.leftColour, 8));
        EXPECT_TRUE(rgbNear(Pixel(c.right, 24), c.rightColour, 8));
        // One frame has been drawn already, so 360 / 12 - 1 = 29 more reach the full turn, or 360
        // / 6 - 1 = 59 in edition 100.
        const int toFull = int(360 / c.step) - 1;
        for (int frame = 0; frame < toFull; ++frame) Frame();
        // The angle does reach 360 and is not set back to 0 there; the next draw starts again with
        // a single step.
        EXPECT_FLOAT_EQ(XUIManger::m_fRotation, 360);
        Frame();
        EXPECT_FLOAT_EQ(XUIManger::m_fRotation, c.step);
        XUIManger::m_byWaiting = 0;
        Frame();
        EXPECT_TRUE(rgbNear(Pixel(2, 2), kWhite, 0));
        EXPECT_FLOAT_EQ(XUIManger::m_fRotation, c.step);  // turns only while drawn
        // LoadImage makes the sprite only while the pointer is null, so it is cleared here to let
        // the next edition make its own.
        sprite->cleanup();
        XUIManger::m_pWaitingSpr = nullptr;
    }
}

TEST_F(UIMangerDraw, LoadImageAddsTheSheetAndMakesTheWaitingSpriteOnceAtTheCentre) {
    AddPng("sheet.png", Picture(Solid(8, 8, "255 0 0")));
    const std::string sheet = AddFile("sheet.plist",
                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<plist version=\"1.0\"><dict><key>frames</key><dict>\n"
                                      "<key>uimanger-red</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                      "<key>sourceSize</key><string>{8,8}</string></dict>\n"
                                      "</dict><key>metadata</key><dict><key>textureFileName</key>"
                                      "<string>sheet.png</string></dict></dict></plist>\n");
    StartPacks();
    std::string png, error;
    ASSERT_TRUE(ximage::encodePng(Picture(kHalves), png, error)) << error;
    m_oRoots.writePackage("Core/loading.png", png);
    // 65 / 2 is 32 in whole numbers, where a float division would put the sprite at 32.5. The
    // sprite is placed while it is made, so the width has to be changed before the call and is put
    // back after it.
    SCR_W = 65;  // an odd width: the integer half
    ASSERT_TRUE(XUIManger::LoadImage(sheet.c_str()));
    SCR_W = kScreenW;
    // The sheet's frame can be found by name, so this time the call also loaded the sheet.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->spriteFrameByName("uimanger-red"), nullptr);
    XSprite* sprite = XUIManger::m_pWaitingSpr;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(32, 24));
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_TRUE(XUIManger::LoadImage(sheet.c_str()));
    EXPECT_EQ(XUIManger::m_pWaitingSpr, sprite);
}

TEST_F(UIMangerDraw, HigherLayersDrawOverLowerOnesAndTheTopLayerOverTheWaiting) {
    // Red fills the screen, blue its left half, and green a square at x 24 to 39 and y 16 to 31.
    // So x = 48 shows red alone, 8 shows blue over red, and 32 shows green over both.
    const std::string red = AddPng("red.png", Picture(Solid(kScreenW, kScreenH, "255 0 0")));
    const std::string blue = AddPng("blue.png", Picture(Solid(32, kScreenH, "0 0 255")));
    const std::string green = AddPng("green.png", Picture(Solid(16, 16, "0 255 0")));
    StartPacks();
    struct Case {
        uint16_t edition;
        int middle, top;
    };
    // In edition 100 layer 6 is an ordinary layer under the waiting overlay.
    for (const Case& c : {Case{0, 1, 6}, Case{100, 6, 11}}) {
        SCOPED_TRACE(c.edition);
        g_wChannelNum = c.edition;
        // Made top-down, so that the order comes from the layers alone.
        Plain(24, 16, 0, 0, nullptr, c.top)->SetSprByPath(green.c_str());
        Plain(0, 0, 0, 0, nullptr, c.middle)->SetSprByPath(blue.c_str());
        Plain(0, 0, 0, 0, nullptr, 0)->SetSprByPath(red.c_str());
        Frame();
        EXPECT_TRUE(rgbNear(Pixel(48, 24), kRed, 2));
        EXPECT_TRUE(rgbNear(Pixel(8, 24), kBlue, 2));
        EXPECT_TRUE(rgbNear(Pixel(32, 24), kGreen, 2));
        XUIManger::m_byWaiting = 1;
        Frame();
        // Under the dimming a full channel becomes 255 * 130 / 255 + 10 * 125 / 255, about 135,
        // and an empty one about 5.
        EXPECT_TRUE(rgbNear(Pixel(48, 24), eng::Color4B(135, 5, 5, 255), 3));
        EXPECT_TRUE(rgbNear(Pixel(8, 24), eng::Color4B(5, 5, 135, 255), 3));
        EXPECT_TRUE(rgbNear(Pixel(32, 24), kGreen, 2)) << "the top layer is not dimmed";
        XUIManger::m_byWaiting = 0;
        // The windows of this edition must go before the next, which uses other layers and would
        // otherwise draw them too.
        ClearLayers();
    }
}

// Idle controls take their knob half way back to the centre on each draw, so
// the knob's distance tells how often they were drawn.
constexpr float kKnobStart = 1024;

// Each idle draw halves the distance: 1024 gives 0 draws, 512 gives 1 and 256 gives 2. This needs
// the centre at 0 and a knob that is not there yet; rounding takes up small float errors.
int Draws(const XJoystick* control) { return int(std::lround(std::log2(kKnobStart / control->m_fKnobX))); }

TEST_F(UIMangerDraw, StickAndPadDrawRightAfterLayerZeroInTheirStates) {
    XJSControl* stick = XSingleton<XJSControl>::Instance();
    XJSGesture* pad = XSingleton<XJSGesture>::Instance();
    struct Case {
        uint16_t edition;
        uint8_t state;
        bool layerZero;
        bool drawn;
    };
    // States 3 and 4 draw the controls in edition 0, and state 2 does so only in edition 100. The
    // last two cases leave layer 0 empty, and then nothing is drawn even in a state that would
    // allow it.
    const Case cases[] = {
        {0, 3, true, true},   {0, 4, true, true},   {0, 2, true, false}, {100, 2, true, true},
        {100, 1, true, false}, {0, 0, true, false}, {0, 3, false, false}, {100, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition << " state " << int(c.state));
        g_wChannelNum = c.edition;
        XGameStateManger::m_byState = c.state;
        // Both controls are single shared objects, so every case has to put them back: centre at
        // 0, not touched, knob at its start. A touched control would not take its knob back.
        for (XJoystick* control : {static_cast<XJoystick*>(stick), static_cast<XJoystick*>(pad)}) {
            control->m_stCentre = eng::Vec2(0, 0);
            control->m_byTouching = 0;
            control->m_fKnobX = kKnobStart;
        }
        // The value -1 stands for a probe that was never drawn, which differs from a probe drawn
        // before the stick.
        int stickAtZero = -1, stickAtOne = -1;
        // The probes note the stick's draw count at the moment they are drawn themselves, which
        // turns the order of drawing into numbers.
        if (c.layerZero) Probe(0, 0, 8, 8, nullptr, 0)->m_fnOnDraw = [&] { stickAtZero = Draws(stick); };
        Probe(0, 0, 8, 8, nullptr, 1)->m_fnOnDraw = [&] { stickAtOne = Draws(stick); };
        Frame();
        EXPECT_EQ(Draws(stick), c.drawn ? 1 : 0);
        EXPECT_EQ(Draws(pad), c.drawn ? 1 : 0);
        // Without a window in layer 0 there is no probe to ask, and the value is still -1.
        if (c.layerZero) {
            EXPECT_EQ(stickAtZero, 0);
        }
        // By layer 1 the stick has had its draw, if it gets one at all: the count seen there is
        // already the final one, 1 or 0.
        EXPECT_EQ(stickAtOne, Draws(stick));
        // The probes' functions refer to variables of this turn of the loop, so the probes must
        // leave the layers before another frame is drawn.
        ClearLayers();
    }
}

}  // namespace
