// Every effect shader's fragment stage drawn into a framebuffer and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ShaderStage.h"
#include "XRender/XShaderBloom.h"
#include "XRender/XShaderColor.h"
#include "XRender/XShaderHeat.h"
#include "XRender/XShaderPal.h"
#include "XRender/XShaderSoul.h"
#include "XRender/XShaderStroke.h"
#include "XRender/XShaderWhite.h"

namespace {

using eng::Color4B;
using Format = eng::Texture2D::PixelFormat;

// Draws small textures through each shader and compares the pixels with values worked out by hand.
// A test fills a texture, sets the shader's fields, draws one quad into a Target and reads it
// back; the Target must live from draw to read because both use the bound framebuffer. ExpectCases
// repeats this for several values of one uniform through DrawQuad, which uploads the owner's
// fields. Tests that bind further texture units or drive the upload themselves call UseShader,
// RunBeforeDraw and DrawWithCurrent in that order.
class ShaderStages : public xtest::ShaderStage {
protected:
    // Reads row 0 only; expected must not be wider than the target, as pixels outside the
    // framebuffer read back undefined.
    static void ExpectRow(const xtest::Target& target, const std::vector<Color4B>& expected, const std::string& what) {
        for (size_t x = 0; x < expected.size(); ++x)
            EXPECT_TRUE(xtest::rgbaNear(target.Pixel(int(x), 0), expected[x])) << what << ", x " << x;
    }

    // One uniform value and the row it gives.
    struct Case {
        float value;
        // Its length also sets the target's width, so it should equal the texture's width to give
        // one texel per pixel.
        std::vector<Color4B> expected;
    };
    // Each case: `set` stores the value in the shader, the program draws the
    // texture into a row as wide as the case's.
    template <class Set>
    void ExpectCases(const XGLProgram& program, const eng::Texture2D& texture, const char* name,
                     std::initializer_list<Case> cases, Set set) {
        for (const Case& c : cases) {
            xtest::Target target(int(c.expected.size()), 1);
            set(c.value);
            // Must follow set, because UseForDraw uploads the fields as they stand at this moment.
            DrawQuad(program, texture);
            ExpectRow(target, c.expected, std::string(name) + " " + std::to_string(c.value));
        }
    }
};

TEST_F(ShaderStages, PalLooksTheIndexUpInThePaletteWithAlphaFromUnit1) {
    XShaderPal pal;
    ASSERT_NE(pal.m_pProgram, nullptr);
    std::vector<uint8_t> palette;
    // Blue wraps at 256: 128 * 7 = 896 gives 128, and 255 * 7 = 1785 gives 249. Neighbouring
    // entries differ by only 1 in red and green, which the tolerance lets pass, but by 7 in blue,
    // so a lookup one entry off still fails.
    for (int k = 0; k < 256; ++k) palette.insert(palette.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    eng::Texture2D* index = Texture({0, 1, 128, 255}, Format::A8, 4, 1);
    eng::Texture2D* alpha = Texture({255, 128, 64, 200}, Format::A8, 4, 1);
    eng::Texture2D* colours = Texture(palette, Format::RGB888, 256, 1);
    xtest::Target target(4, 1);
    pal.UseShader();
    pal.RunBeforeDraw();
    // Bound by hand, since DrawWithCurrent binds unit 0 only.
    eng::GLStateCache::bindTexture2DN(1, alpha->getName());
    eng::GLStateCache::bindTexture2DN(2, colours->getName());
    DrawWithCurrent(*pal.m_pProgram, *index);
    ExpectRow(target, {{0, 255, 0, 255}, {1, 254, 7, 128}, {128, 127, 128, 64}, {255, 0, 249, 200}},
              "entries 0, 1, 128, 255");
}

TEST_F(ShaderStages, ColorIsASilhouetteUpToAlpha0003AndTheWholeQuadAbove) {
    XShaderColor color;
    ASSERT_NE(color.m_pProgram, nullptr);
    color.m_fCr = 0.2f;
    color.m_fCg = 0.4f;
    color.m_fCb = 0.6f;
    eng::Texture2D* texture = Row({{10, 20, 30, 255}, {10, 20, 30, 51}, {10, 20, 30, 0}});
    // At 0.003 the texel's own alpha survives (255, 51, 0); above that f_alpha replaces it, 0.004
    // * 255 giving 1 and 0.5 * 255 giving 128. The colour is the uniform's either way, 0.2 * 255 =
    // 51 in red, and is not multiplied by alpha.
    ExpectCases(*color.m_pProgram, *texture, "f_alpha",
                {
                    {0.003f, {{51, 102, 153, 255}, {51, 102, 153, 51}, {51, 102, 153, 0}}},
                    {0.004f, {{51, 102, 153, 1}, {51, 102, 153, 1}, {51, 102, 153, 1}}},
                    {0.5f, {{51, 102, 153, 128}, {51, 102, 153, 128}, {51, 102, 153, 128}}},
                },
                [&](float value) { color.m_fAlpha = value; });
}

TEST_F(ShaderStages, WhiteIsTheAlphaTimesFAlphaInEveryChannel) {
    XShaderWhite white;
    ASSERT_NE(white.m_pProgram, nullptr);
    eng::Texture2D* texture = Row({{200, 10, 10, 0}, {200, 10, 10, 1}, {200, 10, 10, 204}});
    // 204 * 0.5 = 102, while 1 * 0.5 may round to 0 or 1, both within the tolerance. The red of
    // 200 must not show anywhere.
    ExpectCases(*white.m_pProgram, *texture, "f_alpha",
                {
                    {1.0f, {{0, 0, 0, 0}, {1, 1, 1, 1}, {204, 204, 204, 204}}},
                    {0.5f, {{0, 0, 0, 0}, {0, 0, 0, 0}, {102, 102, 102, 102}}},
                },
                [&](float value) { white.m_fAlpha = value; });
}

TEST_F(ShaderStages, StrokeOutlinesOpaqueTexelsThreeFromAClearOneAndTintsWhenHurt) {
    XShaderStroke stroke;
    ASSERT_NE(stroke.m_pProgram, nullptr);
    const Color4B body(100, 150, 200, 230);  // alpha 0.9
    const Color4B edge(40, 50, 60, 26);      // alpha 0.1
    eng::Texture2D* texture = Row({body, body, body, body, edge, edge, edge, edge});
    // The row's real width, from which three texels become 3/8 in texture coordinates.
    stroke.m_fTexWidth = 8.0f;
    const Color4B line(255, 255, 102, 230);
    // Being hurt takes the blue out of body and edge, but the outline keeps its 102.
    const Color4B hurtBody(100, 150, 0, 230);
    const Color4B hurtEdge(40, 50, 0, 26);
    // x 1 to 3 see texel 4 to 6 three to their right; x 0 sees only opaque ones
    // (its left neighbour is clamped to itself).
    ExpectCases(*stroke.m_pProgram, *texture, "f_hurt",
                {
                    {0.0f, {body, line, line, line, edge, edge, edge, edge}},
                    {0.6f, {hurtBody, line, line, line, hurtEdge, hurtEdge, hurtEdge, hurtEdge}},
                },
                [&](float value) { stroke.m_fHurt = value; });
}

TEST_F(ShaderStages, SoulLiftsDarkAndSoftensBrightColoursInThreeBands) {
    XShaderSoul soul;
    ASSERT_NE(soul.m_pProgram, nullptr);
    // Dark (max 0.4): c (1 + c); bright (max 0.8): c (2 - c).
    eng::Texture2D* texture = Row({{51, 102, 77, 200}, {204, 153, 51, 200}});
    soul.m_fAlpha = 0.5f;
    // The dark texel lifts to (61, 143, 100), the bright one to (245, 214, 92). At 0.0 red is
    // halved, green is taken at 3/4 and blue becomes the largest channel: (31, 107, 143). At 0.5
    // red and green stay and blue is 0. At 0.9 red stays, green drops to a quarter and blue is a
    // quarter of the largest: (61, 36, 36). Alpha is 200 * 0.5 = 100 throughout.
    ExpectCases(*soul.m_pProgram, *texture, "f_hurt",
                {
                    {0.0f, {{31, 107, 143, 100}, {122, 161, 245, 100}}},
                    {0.5f, {{61, 143, 0, 100}, {245, 214, 0, 100}}},
                    {0.9f, {{61, 36, 36, 100}, {245, 54, 61, 100}}},
                },
                [&](float value) { soul.m_fHurt = value; });
}

// Bloom over 16 x 16 texels, nearest: every sample lands on a texel centre.
class BloomStage : public ShaderStages {
protected:
    void SetUp() override {
        ShaderStages::SetUp();
        ASSERT_NE(m_oBloom.m_pProgram, nullptr);
        // Both sizes must match the picture made by Columns, or the samples would miss the texel
        // centres.
        m_oBloom.m_fTexWidth = 16.0f;
        m_oBloom.m_fTexHeight = 16.0f;
    }
    // The picture of texel(x) in every row.
    template <class Texel>
    eng::Texture2D* Columns(Texel texel) {
        std::vector<uint8_t> bytes;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Color4B c = texel(x);
                bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
            }
        return Texture(bytes, Format::RGBA8888, 16, 16);
    }
    void Draw(const eng::Texture2D& texture, float param) {
        m_oBloom.m_fParam = param;
        m_oBloom.UseShader();
        m_oBloom.RunBeforeDraw();
        DrawWithCurrent(*m_oBloom.m_pProgram, texture);
    }

    // As a member of the derived fixture it is constructed after the base's GL view and destroyed
    // before it, so a context exists for its program's whole life.
    XShaderBloom m_oBloom;
};

TEST_F(BloomStage, AFlatAreaKeepsItsColourAtStrength0AndBrightensWithStrength) {
    eng::Texture2D* flat = Columns([](int) { return Color4B(100, 60, 40, 255); });
    const struct {
        float param;
        Color4B expected;
    } strengths[] = {{0.5f, {100, 60, 40, 255}}, {0.75f, {150, 90, 60, 255}}};
    // One target serves both strengths, because with blending off each draw overwrites every
    // pixel.
    xtest::Target target(16, 16);
    for (const auto& strength : strengths) {
        Draw(*flat, strength.param);
        EXPECT_TRUE(xtest::rgbaNear(target.Pixel(8, 8), strength.expected)) << "f_param " << strength.param;
    }
}

TEST_F(BloomStage, GlowSpreadsIntoTheDarkAndBrightPixelsKeepTheirBrightness) {
    // White columns 0-7, black 8-15. Column 8's blur is 12/28 white (the two
    // samples to its left at each distance), so q = 0.5 * 3/7; column 10 only
    // reaches white at distance 3 (2/28); column 11 not at all. White column 7
    // is combined with a darker blur and kept at its own brightness.
    eng::Texture2D* half = Columns([](int x) { return x < 8 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    xtest::Target target(16, 16);
    Draw(*half, 0.5f);
    // Column 8: 0.5 * 12/28 * 255 = 54.6, so 55; column 10: 0.5 * 2/28 * 255 = 9.1, so 9.
    const struct {
        int x;
        uint8_t v;
    } columns[] = {{0, 255}, {7, 255}, {8, 55}, {10, 9}, {11, 0}};
    for (const auto& column : columns)
        EXPECT_TRUE(xtest::rgbaNear(target.Pixel(column.x, 8), {column.v, column.v, column.v, 255}))
            << "x " << column.x;
}

TEST_F(ShaderStages, HeatReadsFromTheWavingPlace) {
    XShaderHeat heat;
    ASSERT_NE(heat.m_pProgram, nullptr);
    // 1,024 texels, the column number in red (low byte) and green (high byte).
    const int wide = 1024;
    std::vector<Color4B> texels;
    // One byte cannot hold 1,023, so column 700 is stored as red 188 and green 2, read back below
    // as 188 + 256 * 2.
    for (int x = 0; x < wide; ++x) texels.push_back({uint8_t(x & 255), uint8_t(x >> 8), 0, 255});
    eng::Texture2D* ramp = Row(texels);
    xtest::Target target(wide, 1);
    heat.m_fTexOffsetX = 0.9f;
    heat.UseShader();
    heat.RunBeforeDraw();
    DrawWithCurrent(*heat.m_pProgram, *ramp);
    // RunBeforeDraw moves the offset one step from 0.9 before uploading it, in a direction left by
    // earlier draws, so the value actually used is read back.
    const float offset = Uniform(*heat.m_pProgram, "f_texOffsetX");
    EXPECT_NEAR(std::fabs(offset), 0.9f, 0.05f);
    int moved = 0;
    for (int x = 0; x < wide; ++x) {
        const Color4B p = target.Pixel(x, 0);
        const double u = (x + 0.5) / wide;
        const double from = (u + std::sin(100.0 * u * u) * 0.005 * offset) * wide;
        const int read = p.r + 256 * p.g;
        // read + 0.5 is the centre of the texel fetched; nearest filtering accounts for half a
        // texel of difference, and the rest is room for shader precision.
        EXPECT_LE(std::fabs(read + 0.5 - from), 1.0) << "x " << x;
        // The largest shift is about 0.005 * 0.9 * 1024 = 4.6 texels, so 3 is reached only where
        // the sine is fairly strong.
        if (std::abs(read - x) >= 3) ++moved;
    }
    EXPECT_GT(moved, wide / 4) << "the haze moves most columns by texels";
}

}  // namespace
