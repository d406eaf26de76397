// The full-screen passes of the screen sprite (back-buffer mode on an
// 800 x 600 headless view: the frame copied into the screen texture, then drawn
// over the screen) against the plain alternative doing the same work with raw
// GL: the same copy into a texture of the same size, then one full-screen
// textured quad through a pass-through program. Every iteration is one frame:
// clear, copy, draw, glFinish.
//
// A pass costs its texture reads per pixel: zoom 1 and heat 1 read once,
// bloom 13 times (the source and twelve blur taps). The goal is each pass at
// most 1.5 times the quad's time for each read (counter goal_ratio), so that a
// pass adds little beyond its own sampling. The last lines printed are each
// pass's time divided by the quad's. One more plain side, the quad through a
// raw-GL program doing the heat haze's arithmetic (two sines a pixel), shows
// how much of the heat pass is that arithmetic on the software rasteriser.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>

#include "XBase/XScreenGlobals.h"
#include "XBenchGL.h"
#include "XBenchRatio.h"
#include "XRender/XScrSprite.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/GLView.h"
#include "engine/gl/MatrixStack.h"
#include "engine/gl/Texture2D.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;

const char* const kVertex =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() { gl_Position = a_position; v_texCoord = a_texCoord; }\n";
const char* const kFragment =
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";
const char* const kWaveFragment =
    "precision mediump float;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    vec2 uv = v_texCoord;\n"
    "    vec2 wave = vec2(sin(100.0 * uv.x * uv.x), sin(100.0 * uv.y * uv.y));\n"
    "    gl_FragColor = texture2D(u_texture, uv + wave * 0.004);\n"
    "}\n";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The pass-through vertex stage with the fragment stage; 0 when it does not link.
GLuint Link(const char* fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

// The view, the screen globals for it and the plain side's program and texture.
class Stage {
public:
    static Stage& Get() {
        static Stage s_oStage;
        return s_oStage;
    }
    bool Ok() const { return m_pView && m_uProgram && m_uWaveProgram; }

    // The plain frame: the copy, then one full-screen quad.
    void PlainFrame(bool wave) const {
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, m_uTexture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kWidth, kHeight);
        glUseProgram(wave ? m_uWaveProgram : m_uProgram);
        static const GLfloat corners[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), corners);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), corners + 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

private:
    Stage() : m_pView(eng::GLView::create(kWidth, kHeight)) {
        if (!m_pView) return;
        XSetScreenGlobals(kWidth, kHeight);
        SCR_EFFECT = 255;
        m_uProgram = Link(kFragment);
        m_uWaveProgram = Link(kWaveFragment);
        glGenTextures(1, &m_uTexture);
        glBindTexture(GL_TEXTURE_2D, m_uTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    }

    std::unique_ptr<eng::GLView> m_pView;
    GLuint m_uProgram = 0;
    GLuint m_uWaveProgram = 0;
    GLuint m_uTexture = 0;
};

void Pass(benchmark::State& state, float zoom, uint8_t shader, double reads) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no headless GL view");
    static XScrSprite s_oScreen;
    XScrSprite::m_fScrScale = zoom;
    XScrSprite::m_byShaderType = shader;
    XScrSprite::m_byShaderParam = 50;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        eng::MatrixStack::modelView().loadIdentity();
        s_oScreen.GetScreen();
        s_oScreen.OnDraw();
        eng::GLStateCache::flush();
        glFinish();
    }
    XScrSprite::m_fScrScale = 1.0f;
    XScrSprite::m_byShaderType = 0;
    state.counters["goal_ratio"] = 1.5 * reads;
}

void BM_Zoom(benchmark::State& state) { Pass(state, 1.2f, 0, 1); }
void BM_Bloom(benchmark::State& state) { Pass(state, 1.0f, 1, 13); }
void BM_Heat(benchmark::State& state) { Pass(state, 1.0f, 2, 1); }

void Plain(benchmark::State& state, bool wave) {
    if (!Stage::Get().Ok()) return state.SkipWithError("no headless GL view");
    for (auto _ : state) Stage::Get().PlainFrame(wave);
    // The engine's cached bindings are stale once raw GL has run.
    eng::GLStateCache::invalidate();
}

void BM_PlainQuad(benchmark::State& state) { Plain(state, false); }
void BM_PlainWaveQuad(benchmark::State& state) { Plain(state, true); }

BENCHMARK(BM_PlainQuad)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWaveQuad)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Zoom)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Heat)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Bloom)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    xbench::FixRasteriserThreads();
    return xbench::RunWithRatios(argc, argv,
                                 {{"BM_Zoom", "BM_PlainQuad"},
                                  {"BM_Heat", "BM_PlainQuad"},
                                  {"BM_Bloom", "BM_PlainQuad"},
                                  {"BM_Heat", "BM_PlainWaveQuad"}});
}
