#pragma once
// The process's one EGL display, configuration and OpenGL ES 2.0 context. Every
// GL view draws into a surface of its own with this one context, so programs,
// textures and the GL state cache stay valid whichever view is current.
//
// The display is Mesa's surfaceless platform when the EGL library offers it
// (no X server, no GPU: llvmpipe), else the default display (a device, an X
// server, or EGL_PLATFORM=surfaceless). GL thread only.
#include <EGL/egl.h>

#include <cstdint>

namespace eng {

class GLContext {
public:
    // Made on first use. NULL when no display or context can be made; the reason
    // is logged once and later calls return NULL at once.
    static GLContext* getInstance();

    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // An off-screen surface of width x height pixels (each at least 1);
    // EGL_NO_SURFACE and a log line when EGL refuses it.
    EGLSurface createPbuffer(int width, int height);
    void destroySurface(EGLSurface surface);
    // Makes the context current on the surface; false and a log line on failure.
    bool makeCurrent(EGLSurface surface);
    bool swapBuffers(EGLSurface surface);
    bool isCurrent(EGLSurface surface) const { return surface != EGL_NO_SURFACE && surface == m_pCurrent; }

    // A real context loss: the context is destroyed and a new one made on the
    // same configuration, current again on the surface that was current (the
    // surfaces live on). Every holder of GL names (textures, programs, the
    // state cache, render textures, the engine's own buffers) forgets them
    // without deleting them; the caller then rebuilds. False, logged, when no
    // new context can be made.
    bool recreateContext();
    // Counts the contexts made; a GL name made under another generation
    // belongs to a lost context.
    static uint32_t generation();

    // "surfaceless" or "default": the display that was made.
    const char* platformName() const { return m_szPlatform; }

private:
    GLContext() = default;
    ~GLContext() = default;
    bool init();
    bool openDisplay();
    bool chooseConfigAndContext();
    bool createContext();

    EGLDisplay m_pDisplay = EGL_NO_DISPLAY;
    EGLConfig m_pConfig = nullptr;
    EGLContext m_pContext = EGL_NO_CONTEXT;
    EGLSurface m_pCurrent = EGL_NO_SURFACE;
    const char* m_szPlatform = "none";

    static uint32_t s_dwGeneration;
};

}  // namespace eng
