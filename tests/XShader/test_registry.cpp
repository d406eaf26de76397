// The shader table: registration order, the full table, the rebuild in place
// (ReloadAll) and what it resets, and the heat haze's seeded drift.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ShaderStage.h"
#include "XBase/XMemLog.h"
#include "XRender/XGLProgram.h"
#include "XRender/XShaderColor.h"
#include "XRender/XShaderHeat.h"
#include "XRender/XShaderSoul.h"
#include "XRender/XShaderWhite.h"
#include "support/LogCapture.h"
#include "platform/ScriptedRandom.h"

namespace {

using eng::Color4B;

// Exercises state that outlives a single shader: the static table and its count, the pool of
// XGLProgram objects, and the static steps of XShaderHeat. Because that state carries over between
// tests, they compare with values read at their start, such as m_byNum or m_fStepX, and keep
// shaders in locals or owning pointers whose destruction frees the slots. Uploaded values are
// checked by drawing a quad, or by calling UseShader, then RunBeforeDraw, and reading the uniform
// back.
class ShaderTable : public xtest::ShaderStage {};

TEST_F(ShaderTable, ShadersRegisterInOrderOwnTheirProgramAndLeaveWithTheirObject) {
    const uint8_t before = XShader::m_byNum;
    {
        // Each constructor appends its object to the table; the end of the block destroys them in
        // reverse order, soul first, and each must take its own entry out.
        XShaderWhite white;
        XShaderColor color;
        XShaderSoul soul;
        ASSERT_EQ(XShader::m_byNum, before + 3);
        const XShader* const order[] = {&white, &color, &soul};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(XShader::m_apShader[before + i], order[i]) << i;
        EXPECT_EQ(white.m_pProgram->m_pOwner, &white);
        EXPECT_EQ(color.m_pProgram->m_pOwner, &color);
        EXPECT_EQ(soul.m_pProgram->m_pOwner, &soul);
        EXPECT_NE(white.m_pProgram, color.m_pProgram);
        EXPECT_EQ(white.GetShaderStr(), nullptr);
    }
    EXPECT_EQ(XShader::m_byNum, before) << "no entry outlives its shader";
    XShader::ReloadAll();

    // A free program waits in the pool, so the count below moves by the shader alone.
    XGLProgram* spare = XMemPool<XGLProgram>::TakeFromPool();
    XMemPool<XGLProgram>::ReleaseToPool(spare, __FILE__, __LINE__);
    const uint32_t counted = XMemLog::m_dwNew;
    {
        XShaderWhite white;
        EXPECT_GT(uint32_t(XMemLog::m_dwNew), counted);
    }
    EXPECT_EQ(uint32_t(XMemLog::m_dwNew), counted) << "back to the start with the shader";
}

TEST_F(ShaderTable, AShaderFindingTheTableFullIsInertWithoutAProgram) {
    // Held by pointer because the table stores each shader's address, which must not change while
    // the vector grows.
    std::vector<std::unique_ptr<XShaderWhite>> shaders;
    while (XShader::m_byNum < XShader::kMaxShader) shaders.push_back(std::make_unique<XShaderWhite>());
    XGLProgram* spare = XMemPool<XGLProgram>::TakeFromPool();
    XMemPool<XGLProgram>::ReleaseToPool(spare, __FILE__, __LINE__);
    // Counted with at least one program free, so late can take one and hand it back without the
    // total changing.
    const uint32_t free = XMemPool<XGLProgram>::GetMemPoolInst()->GetFreeCount();
    xtest::LogCapture log;
    XShaderColor late;
    EXPECT_TRUE(log.contains("[XShader]The shader table is full (16)"));
    EXPECT_EQ(late.m_pProgram, nullptr);
    EXPECT_EQ(XMemPool<XGLProgram>::GetMemPoolInst()->GetFreeCount(), free) << "its program went back";
    EXPECT_EQ(XShader::m_byNum, XShader::kMaxShader);
    // Its operations do nothing (no program to upload to).
    late.m_fAlpha = 0.5f;
    late.RunBeforeDraw();
    late.Reload();
    EXPECT_EQ(late.m_fAlpha, 0.5f) << "an inert shader's Reload sets nothing";
    XShader::ReloadAll();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    shaders.clear();
    XShaderWhite next;
    EXPECT_NE(next.m_pProgram, nullptr) << "room again";
}

TEST_F(ShaderTable, ReloadAllRebuildsInPlaceAndResetsTheValuesReloadSets) {
    XShaderColor color;
    XGLProgram* program = color.m_pProgram;
    ASSERT_NE(program, nullptr);
    // 0.003 still means a silhouette, under which the clear texel drawn below would come out with
    // alpha 0; the opaque red at the end shows that the rebuilt program received the reset 1.0.
    color.m_fAlpha = 0.003f;
    color.m_fCr = 1.0f;
    XShader::ReloadAll();
    EXPECT_EQ(color.m_pProgram, program) << "the same pooled program object";
    EXPECT_EQ(program->m_pOwner, &color);
    EXPECT_TRUE(program->isLinked());
    EXPECT_TRUE(glIsProgram(program->getProgram()));
    EXPECT_EQ(color.m_fAlpha, 1.0f) << "set by Reload";
    EXPECT_EQ(color.m_fCr, 1.0f) << "left to its user";
    // The new GL program draws with the values: the whole quad red.
    eng::Texture2D* texture = Row({{0, 0, 0, 0}});
    xtest::Target target(1, 1);
    DrawQuad(*program, *texture);
    EXPECT_TRUE(xtest::rgbaNear(target.Pixel(0, 0), {255, 0, 0, 255}));
}

TEST_F(ShaderTable, PooledProgramsComeWithoutAnOwnerAndReportMisuseToTheEngineLog) {
    XGLProgram* program = XMemPool<XGLProgram>::TakeFromPool();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->m_pOwner, nullptr);
    // Built while program is out of the pool, so white gets a different one and serves here only
    // as a non-null owner.
    XShaderWhite white;
    program->m_pOwner = &white;
    XMemPool<XGLProgram>::ReleaseToPool(program, __FILE__, __LINE__);
    program = XMemPool<XGLProgram>::TakeFromPool();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->m_pOwner, nullptr) << "cleared at hand-out";
    XMemPool<XGLProgram>::ReleaseToPool(program, __FILE__, __LINE__);

    xtest::LogCapture log;
    // Lives on the stack, so the pool must refuse it; the file and line passed in come back in the
    // message as here.cpp(7).
    XGLProgram own;
    XGLProgram* stray = &own;
    XMemPool<XGLProgram>::ReleaseToPool(stray, "here.cpp", 7);
    EXPECT_TRUE(log.contains("[XGLProgram::OnException]\nhere.cpp(7) : XMemPoolInst::pushObj() Error : pObj is not "
                             "create from XMemPool!"));
}

// The drift rule, step by step, for comparing with what the shader uploads.
struct Drift {
    float offset = 0.0f;
    float step;
    long chance;
    // The step is added before the test, so offset can pass 0.95 by up to one step: with step
    // 0.03, 0.93 becomes 0.96, the step turns to -0.03 and the next move returns to 0.93. Past the
    // bound, || skips lrand48, so a move consumes one random number or none, and the shader must
    // do likewise for both sequences to stay level.
    void Move() {
        offset += step;
        if (offset < -0.95f || offset > 0.95f || lrand48() % chance == 0) step = -step;
    }
};

TEST_F(ShaderTable, HeatDriftsSeededWithinBoundsAndRestartsAtZeroAfterReloadAll) {
    XShaderHeat heat;
    ASSERT_NE(heat.m_pProgram, nullptr);
    XShader::ReloadAll();
    const int draws = 400;
    const long seed = 12345;
    // The expected uploads: x moves first, then y, each its own lrand48 draw.
    srand48(seed);
    // Starts from the current static steps, whose signs depend on what was drawn earlier in the
    // process.
    Drift x{0.0f, XShaderHeat::m_fStepX, 20};
    Drift y{0.0f, XShaderHeat::m_fStepY, 10};
    std::vector<std::pair<float, float>> expected;
    for (int i = 0; i < draws; ++i) {
        x.Move();
        y.Move();
        expected.emplace_back(x.offset, y.offset);
    }
    srand48(seed);
    bool turned = false;
    for (int i = 0; i < draws; ++i) {
        heat.UseShader();
        heat.RunBeforeDraw();
        // Stops at the first mismatch, since every later offset builds on this one.
        ASSERT_EQ(Uniform(*heat.m_pProgram, "f_texOffsetX"), expected[size_t(i)].first) << "draw " << i;
        ASSERT_EQ(Uniform(*heat.m_pProgram, "f_texOffsetY"), expected[size_t(i)].second) << "draw " << i;
        EXPECT_LE(std::fabs(heat.m_fTexOffsetX), 0.95f + 0.03f + 1e-5f);
        EXPECT_LE(std::fabs(heat.m_fTexOffsetY), 0.95f + 0.04f + 1e-5f);
        // The guard keeps the look-ahead inside the vector on the last draw.
        turned = turned || (i + 1 < draws && expected[size_t(i) + 1].first < expected[size_t(i)].first);
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(XShaderHeat::m_fStepX, x.step);
    EXPECT_EQ(XShaderHeat::m_fStepY, y.step);

    // The steps are the process's: a rebuild puts the offsets back to 0 only.
    const float stepX = XShaderHeat::m_fStepX;
    const float stepY = XShaderHeat::m_fStepY;
    XShader::ReloadAll();
    EXPECT_EQ(heat.m_fTexOffsetX, 0.0f);
    EXPECT_EQ(heat.m_fTexOffsetY, 0.0f);
    EXPECT_EQ(XShaderHeat::m_fStepX, stepX);
    EXPECT_EQ(XShaderHeat::m_fStepY, stepY);
    heat.UseShader();
    heat.RunBeforeDraw();
    // The sign test follows the addition, so the first upload is 0 + step even if this very draw
    // turns the step; hence the saved stepX and not m_fStepX.
    EXPECT_EQ(Uniform(*heat.m_pProgram, "f_texOffsetX"), stepX) << "from 0 on, with the step's sign";
    EXPECT_EQ(Uniform(*heat.m_pProgram, "f_texOffsetY"), stepY);
}

}  // namespace

TEST_F(ShaderTable, HeatTurnsAStepWhenItsDrawFromTheRandomSourceHitsItsChance) {
    XShaderHeat heat;
    ASSERT_NE(heat.m_pProgram, nullptr);
    XShader::ReloadAll();
    const float stepX = XShaderHeat::m_fStepX;
    const float stepY = XShaderHeat::m_fStepY;
    // x draws first (one in 20 turns), then y (one in 10).
    plat::ScriptedRandom script{40, 11, 3, 30};
    plat::ScopedRandom scope(script);
    heat.UseShader();
    heat.RunBeforeDraw();
    // First draw: 40 % 20 is 0, so x turns; 11 % 10 is 1, so y keeps its sign.
    EXPECT_EQ(XShaderHeat::m_fStepX, -stepX);
    EXPECT_EQ(XShaderHeat::m_fStepY, stepY);
    heat.RunBeforeDraw();
    // Second draw: 3 % 20 is 3, so x stays as it was; 30 % 10 is 0, so y turns.
    EXPECT_EQ(XShaderHeat::m_fStepX, -stepX);
    EXPECT_EQ(XShaderHeat::m_fStepY, -stepY);
    // Both offsets are still far inside the bounds, so no move skips its random number: two per
    // RunBeforeDraw.
    EXPECT_EQ(script.drawCount(), 4u);
    // The steps are static and outlive heat, so their signs are put back for later tests.
    XShaderHeat::m_fStepX = stepX;
    XShaderHeat::m_fStepY = stepY;
}
