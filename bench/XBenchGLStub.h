#pragma once
// The GL calls a frame of the game's drawing makes, past the engine's state
// cache, taken before the driver's: while xbench::StubGL is on they only
// count, so that a benchmark times the library's own work of a frame (its
// walks, culling, layout and quad building) without the driver's. Include it
// in one source of a benchmark program only. After a stubbed run the state
// cache holds bindings GL never saw: StubbedGL's end forgets them.
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"

namespace xbench {

inline bool g_bStubGL = false;
inline long g_nStubbedCalls = 0;
inline long g_nDrawnIndices = 0;  // of glDrawElements: 6 a quad

// The driver's own entry point of `name`.
template <class F>
F DriverGL(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Forwards to the driver unless stubbed; counts either way.
template <class F, class... Args>
void CallGL(F real, Args... args) {
    ++g_nStubbedCalls;
    if (!g_bStubGL) real(args...);
}

// GL calls stubbed from construction to destruction; what the engine holds
// is drawn (stubbed) before the end.
class StubbedGL {
public:
    StubbedGL() { g_bStubGL = true; }
    ~StubbedGL() {
        eng::QuadRenderer::flush();
        g_bStubGL = false;
        eng::GLStateCache::invalidate();
    }
    StubbedGL(const StubbedGL&) = delete;
    StubbedGL& operator=(const StubbedGL&) = delete;
};

}  // namespace xbench

#define XBENCH_GL_STUB(name, params, args)                                                   \
    extern "C" void name params {                                                            \
        static auto s_pfnReal = xbench::DriverGL<void(*) params>(#name);                     \
        xbench::CallGL(s_pfnReal, XBENCH_UNPAREN args);                                      \
    }
#define XBENCH_UNPAREN(...) __VA_ARGS__

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static auto s_pfnReal = xbench::DriverGL<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    xbench::g_nDrawnIndices += count;
    xbench::CallGL(s_pfnReal, mode, count, type, indices);
}
XBENCH_GL_STUB(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
XBENCH_GL_STUB(glVertexAttribPointer,
               (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
               (index, size, type, normalized, stride, pointer))
XBENCH_GL_STUB(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
               (location, count, transpose, value))
XBENCH_GL_STUB(glUniform4f, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (location, x, y, z, w))
XBENCH_GL_STUB(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
XBENCH_GL_STUB(glEnable, (GLenum cap), (cap))
XBENCH_GL_STUB(glDisable, (GLenum cap), (cap))
XBENCH_GL_STUB(glBindTexture, (GLenum target, GLuint texture), (target, texture))
XBENCH_GL_STUB(glUseProgram, (GLuint program), (program))
XBENCH_GL_STUB(glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
