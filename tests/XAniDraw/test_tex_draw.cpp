// Textures loaded and drawn, read back from the headless view (y from the
// bottom): cut sheets as normal and mirrored batches placed on whole units,
// the mirrored layout by scale code, a normal batch waiting for its mirrored
// one, palettised frames and plain files as single sprites, the blend of an
// extended draw restored, additive animations and flip flags cancelling.
#include <gtest/gtest.h>

#include "AniDrawStage.h"
#include "XA8Writer.h"
#include "XRender/XShaderColor.h"

namespace {

using xtest::rgbNear;

const eng::Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);
const eng::Color3B kWhite(255, 255, 255);
constexpr int kTolerance = 12;  // JPEG sheets
// At double size a 10 high picture covers y 4 to 24, so row 14 is its middle. At single size it
// ends at 14, which is why those checks pass a lower row of their own.
constexpr int kRow = 14;        // a pixel row through every picture drawn at y 4

// Fixture for textures drawn either as cut batches or as single sprites. A test loads the rows,
// makes the texture, takes a reference, drains the deliveries, draws one frame and reads pixels
// back. It gives its own reference back at the end.
class TexDraw : public xtest::AniDrawStage {
protected:
    // Texture 5, 200 wide with scale code 0: a red piece 30 x 10 at offset 10
    // and a green one at offset 150, both on sheet `sheet`.
    XDrawTex* CutTexture(uint16_t sheet) {
        AddSheet(sheet, "size 64 16\nblock 0 0 30 10 255 0 0\nblock 32 0 30 10 0 255 0\n");
        const std::string s = std::to_string(sheet);
        LoadTextures({"5\tcut\t200\t10\t0"});
        // Each row gives the piece, sheet, x and y on the sheet, texture, x and y offset in the
        // texture, width and height. The green piece sits at x 32 of the sheet but at 150 in the
        // texture.
        LoadCuts({"0\t" + s + "\t0\t0\t5\t10\t0\t30\t10", "1\t" + s + "\t32\t0\t5\t150\t0\t30\t10"});
        StartPacks();
        XDrawTex* tex = MakeTex(5, 200, 10);
        Cut(*tex, {0, 1}, {sheet});
        return tex;
    }
    // Texture `index` as a single sprite of a 20 x 10 PNG, red left, green right.
    XDrawTex* HalvesTexture(uint16_t index, const char* scale = "0") {
        // The halves differ in colour, so one pixel on either side shows whether the picture was
        // flipped.
        const std::string png =
            AddPng("halves.png", xtest::Picture("size 20 10\nblock 0 0 10 10 255 0 0\nblock 10 0 10 10 0 255 0\n"));
        LoadTextures({std::to_string(index) + "\t" + png + "\t20\t10\t" + scale});
        StartPacks();
        return MakeTex(index, 20, 10);
    }
    // One frame drawing `draw`.
    void DrawFrame(std::function<void()> draw) {
        m_fnDraw = std::move(draw);
        Frame();
    }
    // The third argument is the row to read, not a tolerance, which is the same kTolerance for
    // each check.
    testing::AssertionResult Shows(int x, const eng::Color4B& colour, int y = kRow) const {
        return rgbNear(Pixel(x, y), colour, kTolerance) << " at (" << x << ", " << y << ")";
    }
};

TEST_F(TexDraw, CutTexturesDrawOnWholeUnitsAndFlippedInTheirMirroredLayout) {
    XDrawTex* tex = CutTexture(211);
    tex->AddRef();
    Drain();
    ASSERT_EQ(tex->m_wBatchCount, 1);
    XSpriteBatchNode* normal = tex->m_ppBatch[0];
    XSpriteBatchNode* mirror = tex->m_ppBatchMirror[0];
    ASSERT_TRUE(normal && mirror && normal->IsReady() && mirror->IsReady());
    EXPECT_EQ(normal->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));
    EXPECT_EQ(normal->m_byAntiAlias, 255);
    EXPECT_EQ(normal->m_byScaleDiv, 0) << "scale code 0 leaves it";

    // The fractions are dropped and half the unscaled width is taken off, so the batch starts at x
    // 0. Scale 2 then puts red at 20 to 80 and green at 300 to 360, and leaves 150 and 10 empty.
    DrawFrame([&] { tex->Draw(100.7f, 4.3f, 2.0f, kWhite, 255, false); });
    EXPECT_EQ(normal->getPosition(), eng::Vec2(0.0f, 4.0f)) << "100 - 200 / 2";
    EXPECT_TRUE(Shows(50, kRed));
    EXPECT_TRUE(Shows(330, kGreen));
    EXPECT_TRUE(Shows(150, kBlack));
    EXPECT_TRUE(Shows(10, kBlack));

    // The position is the same as unflipped, since the mirroring lies in the piece positions of
    // the second batch. Red covers 320 to 380 and green 40 to 100.
    DrawFrame([&] { tex->Draw(100.7f, 4.3f, 2.0f, kWhite, 255, true); });
    EXPECT_EQ(mirror->getPosition(), eng::Vec2(0.0f, 4.0f));
    EXPECT_TRUE(Shows(350, kRed)) << "200 - 10 - 30 = 160, doubled";
    EXPECT_TRUE(Shows(70, kGreen)) << "200 - 150 - 30 = 20, doubled";
    EXPECT_TRUE(Shows(30, kBlack));
    EXPECT_TRUE(Shows(150, kBlack));

    // With two scales DrawEx takes off half the scaled width. The batch starts at -100, which
    // moves green to 200 to 260 and leaves 330 empty.
    DrawFrame([&] { tex->DrawEx(100.7f, 4.3f, 2.0f, 2.0f, kWhite, 255, eng::kBlendFuncAlphaNonPremultiplied, false,
                                nullptr); });
    EXPECT_EQ(normal->getPosition(), eng::Vec2(-100.0f, 4.0f)) << "100 - 400 / 2";
    EXPECT_TRUE(Shows(230, kGreen));
    EXPECT_TRUE(Shows(330, kBlack));

    // This overload neither centres nor drops fractions: the point is the lower left corner of the
    // batch.
    DrawFrame([&] { tex->Draw(30.5f, 4.5f, 1.0f, 1.0f, kWhite, 255, false); });
    EXPECT_EQ(normal->getPosition(), eng::Vec2(30.5f, 4.5f)) << "two scales: the point as given";
    tex->DelRef();
}

TEST_F(TexDraw, ScaleCodeTwoHalvesTheMirroredWidthAndDoublesTheDraw) {
    AddSheet(212, "size 32 16\nblock 0 0 30 10 255 0 0\n");
    LoadTextures({"6\tcut\t200\t10\t2"});
    LoadCuts({"0\t212\t0\t0\t6\t10\t0\t30\t10"});
    StartPacks();
    XDrawTex* tex = MakeTex(6, 200, 10);
    Cut(*tex, {0}, {212});
    tex->AddRef();
    Drain();
    XSpriteBatchNode* mirror = tex->m_ppBatchMirror[0];
    ASSERT_TRUE(mirror && mirror->getChildrenCount() == 1);
    EXPECT_EQ(mirror->m_byScaleDiv, 50);
    auto* piece = static_cast<XSprite*>(mirror->getChildren()[0]);
    // Scale code 2 halves the width of 200 to 100 for the mirrored layout, and the piece has
    // offset 10 and width 30.
    EXPECT_EQ(piece->getPosition().x, 60.0f) << "100 - 10 - 30";
    EXPECT_TRUE(piece->isFlipX());

    // The code doubles the draw scale of 1 to 2. The batch starts at 100 - 200 / 2 = 0, and the
    // piece at 60 to 90 covers 120 to 180. Unflipped, 10 to 40 covers 20 to 80.
    DrawFrame([&] { tex->Draw(100.0f, 4.0f, 1.0f, kWhite, 255, true); });
    EXPECT_TRUE(Shows(150, kRed)) << "at 120 to 180";
    EXPECT_TRUE(Shows(110, kBlack));
    EXPECT_TRUE(Shows(190, kBlack));
    DrawFrame([&] { tex->Draw(100.0f, 4.0f, 1.0f, kWhite, 255, false); });
    EXPECT_TRUE(Shows(50, kRed)) << "at 20 to 80";
    tex->DelRef();
}

TEST_F(TexDraw, ANormalBatchDrawsOnlyOnceItsMirroredOneHasItsTexture) {
    XDrawTex* tex = CutTexture(213);
    xtest::LogCapture log;
    // Created before the Drain below, so that its failure is known by then. The batch exists but
    // never becomes ready.
    XSpriteBatchNode* failed = XSpriteBatchNode::create(Name("missing.jpg").c_str(), 4);
    tex->AddRef();
    Drain();
    ASSERT_NE(failed, nullptr);
    ASSERT_FALSE(failed->IsReady());
    XSpriteBatchNode* mirror = tex->m_ppBatchMirror[0];
    const auto draw = [&] { tex->Draw(100.7f, 4.0f, 2.0f, kWhite, 255, false); };

    // The normal batch is ready and every draw here is unflipped, so the mirrored slot alone
    // decides whether anything shows.
    tex->m_ppBatchMirror[0] = failed;
    DrawFrame(draw);
    EXPECT_TRUE(Shows(50, kBlack)) << "the mirrored texture never arrived";
    tex->m_ppBatchMirror[0] = nullptr;
    DrawFrame(draw);
    EXPECT_TRUE(Shows(50, kBlack)) << "no mirrored batch";
    // The real batch must be back in its slot before the DelRef, since the texture releases what
    // its arrays hold.
    tex->m_ppBatchMirror[0] = mirror;
    DrawFrame(draw);
    EXPECT_TRUE(Shows(50, kRed));
    // This batch belongs to the test and not to the texture, so the test cleans it up.
    failed->cleanup();
    tex->DelRef();
}

TEST_F(TexDraw, PalettisedFramesShowAsSingleSpritesScaledByTheirCode) {
    xa8::File file;
    std::string error;
    ASSERT_TRUE(xa8::parseDescription("size 40 20\ncolour 1 255 0 0\ncolour 2 0 255 0\nframe 0 0 40 20\n"
                                      "index 0 0 20 20 1\nindex 20 0 20 20 2\nalpha 0 0 40 20 255\n",
                                      file, error))
        << error;
    AddEntry("XAni8b/XAni00214.xa8", xa8::writeFile(file));
    LoadTextures({"7\tunused.png\t40\t20\t0", "8\tunused.png\t40\t20\t2", "9\tunused.png\t40\t20\t0"});
    // Textures 7 and 8 use palette file 214 and differ in scale code alone. Texture 9 names 215,
    // for which no entry was added. The PNG named in their texture rows is not what gets loaded.
    LoadTexAni({"7\t214\t0", "8\t214\t0", "9\t215\t0"});
    StartPacks();
    XDrawTex* full = MakeTex(7, 40, 20);
    XDrawTex* half = MakeTex(8, 40, 20);
    XDrawTex* absent = MakeTex(9, 40, 20);
    xtest::LogCapture log;
    for (XDrawTex* tex : {full, half, absent}) tex->AddRef();
    Drain();
    // The absent file gets a sprite too: its creation succeeds, and the failure appears when the
    // load is handled.
    ASSERT_TRUE(full->m_pSprite && half->m_pSprite && absent->m_pSprite);
    EXPECT_TRUE(full->m_pSprite->IsReady());
    EXPECT_EQ(full->m_pSprite->m_byScalePer, 100);
    EXPECT_EQ(half->m_pSprite->m_byScalePer, 50);
    EXPECT_EQ(full->m_pSprite->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(full->m_pSprite->m_byAntiAlias, 255);
    EXPECT_FALSE(absent->m_pSprite->IsReady()) << "XAni00215.xa8 is not in the pack";
    EXPECT_TRUE(log.contains("[ERROR]XSprite::ResHandle load res failed."));

    // Full size is 40 wide around 50, so 30 to 70 with the colours meeting at 50. Half size is 20
    // x 10 around 150, so it ends at y 14 and row 20 above it is empty.
    DrawFrame([&] {
        full->Draw(50.0f, 4.0f, 1.0f, kWhite, 255, false);
        half->Draw(150.0f, 4.0f, 1.0f, kWhite, 255, false);
        absent->Draw(250.0f, 4.0f, 1.0f, kWhite, 255, false);
    });
    EXPECT_TRUE(Shows(40, kRed, 10));
    EXPECT_TRUE(Shows(60, kGreen, 10));
    EXPECT_TRUE(Shows(25, kBlack, 10));
    EXPECT_TRUE(Shows(145, kRed, 8)) << "half size: 140 to 160";
    EXPECT_TRUE(Shows(155, kGreen, 8));
    EXPECT_TRUE(Shows(135, kBlack, 8));
    EXPECT_TRUE(Shows(150, kBlack, 20));
    EXPECT_TRUE(Shows(250, kBlack, 10));
    for (XDrawTex* tex : {full, half, absent}) tex->DelRef();

    // A file that failed stays failed: the next texture of it makes no sprite.
    LoadTextures({"10\tunused.png\t40\t20\t0"});
    LoadTexAni({"10\t215\t1"});
    XDrawTex* again = MakeTex(10, 40, 20);
    // No Drain is needed this time, because the failure is already known when the sprite is asked
    // for.
    again->AddRef();
    EXPECT_TRUE(log.contains("[Error]XDrawTex::OnLoad XA8Sprite::create XAni8b/XAni00215.xa8 failed !"));
    EXPECT_EQ(again->m_pSprite, nullptr);
    again->DelRef();
}

TEST_F(TexDraw, PlainFilesShowAsSingleSpritesAndBadRowsLog) {
    XDrawTex* tex = HalvesTexture(3, "2");
    // Texture 3 keeps scale code 2, which a plain file's sprite ignores, and texture 4 names a
    // file that is no picture.
    LoadTextures({"3\t" + Name("halves.png") + "\t20\t10\t2", "4\tnotes.txt\t20\t10\t0"});
    XDrawTex* text = MakeTex(4, 20, 10);
    // Index 0xFFFF gets the general failure message without a file name.
    XDrawTex* unnamed = MakeTex(0xFFFF, 20, 10);
    xtest::LogCapture log;
    for (XDrawTex* t : {tex, text, unnamed}) t->AddRef();
    EXPECT_TRUE(log.contains("[Error]XDrawTex::OnLoad XSprite::create notes.txt failed !"));
    EXPECT_TRUE(log.contains("[Error]XDrawTex::OnLoad failed!"));
    EXPECT_EQ(text->m_pSprite, nullptr);
    ASSERT_NE(tex->m_pSprite, nullptr);
    EXPECT_FALSE(tex->m_pSprite->IsReady());
    DrawFrame([&] { tex->Draw(100.0f, 4.0f, 1.0f, kWhite, 255, false); });
    EXPECT_TRUE(Shows(95, kBlack)) << "nothing before the image arrives";
    Drain();
    EXPECT_EQ(tex->m_pSprite->m_byScalePer, 100) << "a file's sprite takes no scale code";

    // 20 wide at scale 2 is 40, centred on 100, with the colours meeting there. Had the scale code
    // counted, the picture would be larger and cover 125.
    DrawFrame([&] { tex->Draw(100.0f, 4.0f, 2.0f, kWhite, 255, false); });
    EXPECT_TRUE(Shows(85, kRed)) << "bottom centre at 100: 80 to 120";
    EXPECT_TRUE(Shows(115, kGreen));
    EXPECT_TRUE(Shows(125, kBlack));
    // Unlike a cut batch, a single sprite stays centred on the point with two scales: 90 to 110,
    // and green on the left when flipped.
    DrawFrame([&] { tex->Draw(100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, true); });
    EXPECT_TRUE(Shows(95, kGreen, 8)) << "flipped";
    EXPECT_TRUE(Shows(105, kRed, 8));
    for (XDrawTex* t : {tex, text, unnamed}) t->DelRef();
}

TEST_F(TexDraw, AnExtendedDrawRestoresTheBlendAndAdditiveAnimationsAddToTheScreen) {
    XDrawTex* tex = HalvesTexture(3);
    XDrawAnimation* ani = MakeAni(21, 1, 3);
    tex->AddRef();
    Drain();
    XSprite* sprite = tex->m_pSprite;
    ASSERT_TRUE(sprite && sprite->IsReady());
    // Half blue behind the picture shows how much of the screen each blend keeps.
    m_stClear = eng::Color4B(0, 0, 128, 255);
    DrawFrame([&] { ani->OnDraw(0, 100.0f, 4.0f, 1.0f, kWhite, 255, false); });
    EXPECT_TRUE(Shows(95, kRed, 8)) << "alpha blending covers the clear colour";
    EXPECT_EQ(sprite->getBlendFunc(), eng::kBlendFuncAlphaPremultiplied)
        << "and stays, as the premultiplied picture's form of it";

    // This blend replaces the screen and matches neither the alpha nor the additive one, so a draw
    // that failed to restore it would be noticed.
    const eng::BlendFunc own(GL_ONE, GL_ZERO);
    sprite->setBlendFunc(own);
    ani->m_byAdditive = 255;
    DrawFrame([&] { ani->OnDraw(0, 100.0f, 4.0f, 1.0f, kWhite, 255, false); });
    // The red of the picture is added to the screen: (255, 0, 0) + (0, 0, 128).
    EXPECT_TRUE(Shows(95, eng::Color4B(255, 0, 128, 255), 8)) << "source alpha, one";
    EXPECT_EQ(sprite->getBlendFunc(), own) << "restored after the draw";
    // The blend passed in would wipe out the blue, so the 128 that remains shows that the additive
    // flag decided.
    DrawFrame([&] { ani->OnDrawEx(0, 100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, own, false, nullptr); });
    EXPECT_TRUE(Shows(105, eng::Color4B(0, 255, 128, 255), 8)) << "additive wins over the blend given";

    ani->m_byAdditive = 0;
    sprite->setBlendFunc(eng::kBlendFuncAlphaNonPremultiplied);
    // The destination factor zero removes the blue even at alpha 128. Green stays at 120 or more
    // whether or not the alpha scales it, as 255 * 128 / 255 is 128.
    DrawFrame([&] { ani->OnDrawEx(0, 100.0f, 4.0f, 1.0f, 1.0f, kWhite, 128, own, false, nullptr); });
    const eng::Color4B replaced = Pixel(105, 8);
    EXPECT_LE(replaced.b, 3) << "(one, zero): the screen's blue is gone";
    EXPECT_GE(replaced.g, 120);
    EXPECT_EQ(sprite->getBlendFunc(), eng::kBlendFuncAlphaNonPremultiplied);
    tex->DelRef();
}

TEST_F(TexDraw, TheProgramOfAnExtendedDrawServesThatDrawOnly) {
    XDrawTex* cut = CutTexture(216);
    const std::string png =
        AddPng("halves.png", xtest::Picture("size 20 10\nblock 0 0 10 10 255 0 0\nblock 10 0 10 10 0 255 0\n"));
    LoadTextures({"5\tcut\t200\t10\t0", "3\t" + png + "\t20\t10\t0"});
    StartPacks();
    XDrawTex* single = MakeTex(3, 20, 10);
    XShaderColor blue;
    ASSERT_NE(blue.m_pProgram, nullptr);
    // Red and green are multiplied away and blue is forced, so both test colours must come out as
    // plain blue and cannot be mistaken for the sprites' own programs.
    blue.m_fCr = blue.m_fCg = 0.0f;
    blue.m_fCb = blue.m_fAlpha = 1.0f;
    cut->AddRef();
    single->AddRef();
    Drain();
    const eng::Color4B kBlue(0, 0, 255, 255);
    const eng::BlendFunc blend = eng::kBlendFuncAlphaNonPremultiplied;
    DrawFrame([&] {
        // The sprite covers 290 to 310 and is read at 305, in its green half. The batch starts at
        // 100 - 200 / 2 = 0, so its green piece is at its plain offset.
        single->DrawEx(300.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, blue.m_pProgram);
        cut->DrawEx(100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, blue.m_pProgram);
    });
    EXPECT_TRUE(Shows(305, kBlue, 8));
    EXPECT_TRUE(Shows(175, kBlue, 8)) << "the green piece at 150 to 180";
    // The same two draws without a program. Blue here would mean that the sprite or the batch had
    // kept the one from the frame before.
    DrawFrame([&] {
        single->DrawEx(300.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, nullptr);
        cut->DrawEx(100.0f, 4.0f, 1.0f, 1.0f, kWhite, 255, blend, false, nullptr);
    });
    EXPECT_TRUE(Shows(305, kGreen, 8)) << "their own programs again";
    EXPECT_TRUE(Shows(175, kGreen, 8));
    cut->DelRef();
    single->DelRef();
}

TEST_F(TexDraw, AFlipXFrameDrawnFlippedDrawsUnflippedWithTheOffsetOnTheOtherSide) {
    XDrawTex* tex = HalvesTexture(3);
    XDrawAnimation* ani = MakeAni(22, 1, 3);
    ani->m_pFrames[0].m_byFlipX = 1;
    ani->m_pFrames[0].m_sOffX = 20;
    ani->m_pFrames[0].m_sOffH = 3;
    tex->AddRef();
    Drain();
    // The frame's own flip and the flip of the draw cancel out. The offset of 20 is taken off, so
    // the picture is centred on 80 and covers 70 to 90, red first. The height offset lifts it from
    // y 1 to 4, which leaves row 2 empty.
    DrawFrame([&] { ani->OnDraw(0, 100.0f, 1.0f, 1.0f, kWhite, 255, true); });
    EXPECT_TRUE(Shows(75, kRed, 8)) << "at 80, unflipped";
    EXPECT_TRUE(Shows(85, kGreen, 8));
    EXPECT_TRUE(Shows(75, kBlack, 2)) << "3 higher";
    // Now the frame's flip acts alone. The x offset grows with the x scale, 100 + 20 * 2 = 140,
    // and the picture covers 120 to 160 with green on the left.
    DrawFrame([&] { ani->OnDrawEx(0, 100.0f, 1.0f, 2.0f, 1.0f, kWhite, 255, eng::kBlendFuncAlphaNonPremultiplied,
                                  false, nullptr); });
    EXPECT_TRUE(Shows(135, kGreen, 8)) << "at 140, flipped, twice as wide";
    EXPECT_TRUE(Shows(145, kRed, 8));
    tex->DelRef();
}

}  // namespace
