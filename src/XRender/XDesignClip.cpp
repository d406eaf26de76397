#include "XRender/XDesignClip.h"

#include "XBase/XScreenGlobals.h"
#include "engine/gl/GLStateCache.h"

void XDesignClip::Push(float x, float y, float w, float h) {
    eng::GLStateCache::ScissorBox box;
    box.x = static_cast<GLint>(x * SCR_SCALE);
    box.y = static_cast<GLint>(y * SCR_SCALE);
    box.width = static_cast<GLsizei>(w * SCR_SCALE);
    box.height = static_cast<GLsizei>(h * SCR_SCALE);
    eng::GLStateCache::pushScissor(box);
}

void XDesignClip::Pop() { eng::GLStateCache::popScissor(); }
