#include "XRender/XDesignClip.h"

#include "XBase/XNumCast.h"
#include "XBase/XScreenGlobals.h"
#include "engine/gl/GLStateCache.h"

namespace {

// Boxes come from script ratios and sizes: one far out of range or not a
// number is held to the pixel range rather than cast undefined.
GLint Pixels(float design) { return XNumCast<GLint>(double(design) * SCR_SCALE); }

}  // namespace

void XDesignClip::Push(float x, float y, float w, float h) {
    eng::GLStateCache::ScissorBox box;
    box.x = Pixels(x);
    box.y = Pixels(y);
    box.width = Pixels(w);
    box.height = Pixels(h);
    eng::GLStateCache::pushScissor(box);
}

void XDesignClip::Pop() { eng::GLStateCache::popScissor(); }
