/*
 * Brings up EGL in a fixed order and then tracks which surface is current. getInstance runs init
 * once: openDisplay stores the display, chooseConfigAndContext picks a configuration on it, and
 * createContext needs both. Surfaces are made with that same configuration, which lets the one
 * context draw into each of them. m_pCurrent mirrors what makeCurrent last bound, so binding
 * through EGL directly would leave it stale.
 */
#include "engine/gl/GLContext.h"

#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace eng {
namespace {

bool hasClientExtension(const char* name) {
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!list) return false;
    const size_t length = std::strlen(name);
    // Accepts whole names only: a hit must be bounded by a blank or an end of the list on both
    // sides, so a longer name that contains this one does not count.
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

bool initialize(EGLDisplay display) {
    EGLint major = 0, minor = 0;
    return display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE;
}

}  // namespace

// Stays 0 until the first attempt to make a context, which raises it to 1. Holders of GL names
// store the count and compare it later to tell whether their names still belong to the present
// context.
uint32_t GLContext::s_dwGeneration = 0;

uint32_t GLContext::generation() { return s_dwGeneration; }

GLContext* GLContext::getInstance() {
    // Never destroyed: surfaces of views that outlive static destruction stay valid.
    static GLContext* s_pContext = [] {
        GLContext* context = new GLContext();
        if (context->init()) return context;
        delete context;
        return static_cast<GLContext*>(nullptr);
    }();
    return s_pContext;
}

bool GLContext::init() {
    if (!openDisplay()) {
        log("GLContext: no EGL display could be made (surfaceless platform: %s, default display: refused, "
            "EGL error 0x%04X); nothing can be drawn",
            hasClientExtension("EGL_MESA_platform_surfaceless") ? "refused" : "not offered", eglGetError());
        return false;
    }
    if (!chooseConfigAndContext()) return false;
    log("GLContext: OpenGL ES 2.0 on the %s EGL display", m_szPlatform);
    return true;
}

bool GLContext::openDisplay() {
    if (hasClientExtension("EGL_MESA_platform_surfaceless")) {
        m_pDisplay = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        m_szPlatform = "surfaceless";
        // An offered platform can still fail to initialize, so this falls through to the default
        // display instead of giving up.
        if (initialize(m_pDisplay)) return true;
    }
    m_pDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    m_szPlatform = "default";
    if (initialize(m_pDisplay)) return true;
    m_pDisplay = EGL_NO_DISPLAY;
    m_szPlatform = "none";
    return false;
}

bool GLContext::chooseConfigAndContext() {
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                    EGL_NONE};
    EGLint count = 0;
    // EGL reports success even when nothing matches, so the count has to be checked as well. The
    // colour sizes asked for are minimums, and only the first configuration in EGL's own sort
    // order is taken.
    if (!eglChooseConfig(m_pDisplay, configAttribs, &m_pConfig, 1, &count) || count < 1) {
        log("GLContext: the %s EGL display has no RGBA8888 pbuffer configuration for OpenGL ES 2.0 (0x%04X)",
            m_szPlatform, eglGetError());
        return false;
    }
    return createContext();
}

bool GLContext::createContext() {
    // Counted before the attempt: names of an earlier context are dead either way.
    ++s_dwGeneration;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        (m_pContext = eglCreateContext(m_pDisplay, m_pConfig, EGL_NO_CONTEXT, contextAttribs)) == EGL_NO_CONTEXT) {
        log("GLContext: no OpenGL ES 2.0 context on the %s EGL display (0x%04X)", m_szPlatform, eglGetError());
        return false;
    }
    return true;
}

EGLSurface GLContext::createPbuffer(int width, int height) {
    // Sizes of zero or below become 1, so a view without a size yet still gets a surface: 0 x 300
    // is made as 1 x 300.
    const EGLint attribs[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(m_pDisplay, m_pConfig, attribs);
    if (surface == EGL_NO_SURFACE)
        log("GLContext: no %d x %d pbuffer surface (0x%04X)", width, height, eglGetError());
    return surface;
}

void GLContext::destroySurface(EGLSurface surface) {
    if (surface == EGL_NO_SURFACE) return;
    if (surface == m_pCurrent) {
        // EGL puts off destroying a surface that is still current, so it is unbound first. That
        // releases the context as well: no GL call works until the next makeCurrent. Clearing
        // m_pCurrent keeps a later surface with the same handle from being taken for one already
        // bound.
        eglMakeCurrent(m_pDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        m_pCurrent = EGL_NO_SURFACE;
    }
    eglDestroySurface(m_pDisplay, surface);
}

bool GLContext::makeCurrent(EGLSurface surface) {
    // Skips the EGL call when nothing would change. EGL_NO_SURFACE is excluded because it is also
    // the value of m_pCurrent while nothing is bound, and would otherwise report success without
    // binding the context.
    if (surface == m_pCurrent && surface != EGL_NO_SURFACE) return true;
    if (!eglMakeCurrent(m_pDisplay, surface, surface, m_pContext)) {
        log("GLContext: eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    m_pCurrent = surface;
    return true;
}

bool GLContext::swapBuffers(EGLSurface surface) {
    return eglSwapBuffers(m_pDisplay, surface) == EGL_TRUE;
}

}  // namespace eng
