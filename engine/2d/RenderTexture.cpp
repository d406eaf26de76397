/*
 * Builds a framebuffer around a texture and redirects GL drawing into it between begin() and
 * end(). Initialisation makes the texture, the framebuffer and a child sprite that shows the
 * result; releaseGLObjects() undoes all of it and also runs before each new initialisation and in
 * the destructor. begin() saves the outer target's state in members and on the matrix stacks, and
 * end() puts it back, so nested render textures must end in reverse order. The drawing flag pairs
 * the two calls, and the context generation tells whether the GL names may still be used.
 */
#include "engine/2d/RenderTexture.h"

#include <memory>
#include <new>
#include <utility>

#include "engine/2d/Sprite.h"
#include "engine/base/CreateInitialised.h"
#include "engine/base/Log.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/gl/GLContext.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/MatrixStack.h"

namespace eng {
namespace {

// Depth range of the projection inside the texture, as the view's.
constexpr float kProjectionDepth = 1024.0f;

// Starts at 0 because glGetIntegerv writes nothing when it fails.
GLint glInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format,
                                     GLuint depthStencilFormat) {
    return createInitialised<RenderTexture>([=](RenderTexture& texture) {
        return texture.initWithWidthAndHeight(width, height, format, depthStencilFormat);
    });
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() { releaseGLObjects(); }

Texture2D* RenderTexture::newBlankTexture(Texture2D::PixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                                          const Size& contentSize) {
    // Four bytes a pixel whatever the format: enough for every one of them.
    const size_t bytes = size_t(pixelsWide) * pixelsHigh * 4;
    // The trailing parentheses zero the buffer, and nothrow turns a failed allocation into a null
    // that the caller can report as a failed initialisation.
    std::unique_ptr<unsigned char[]> zeros(new (std::nothrow) unsigned char[bytes]());
    if (!zeros) {
        log("RenderTexture: no memory for a %u x %u texture", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (texture->initWithData(zeros.get(), format, pixelsWide, pixelsHigh, contentSize)) return texture;
    texture->release();
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           GLuint depthStencilFormat) {
    // Comes before the binding is read below: if a drawing is still open, this ends it and rebinds
    // the outer framebuffer, which is the one to restore.
    releaseGLObjects();
    if (format == Texture2D::PixelFormat::A8)
        log("RenderTexture: only RGB and RGBA formats are valid for a render texture");
    if (width <= 0 || height <= 0) {
        log("RenderTexture: refused size %d x %d", width, height);
        return false;
    }
    const GLint oldFBO = glInteger(GL_FRAMEBUFFER_BINDING);
    // Without NPOT support a width of 100 gives a texture side of 128, while the content size
    // stays 100.
    const unsigned pixelsWide = GLCapabilities::textureSide(unsigned(width));
    const unsigned pixelsHigh = GLCapabilities::textureSide(unsigned(height));
    const Size contentSize{float(width), float(height)};
    m_ePixelFormat = format;
    m_pTexture = newBlankTexture(format, pixelsWide, pixelsHigh, contentSize);
    if (!m_pTexture) return false;
    const GLint oldRenderbuffer = glInteger(GL_RENDERBUFFER_BINDING);
    // A copy texture that cannot be made does not fail the initialisation; begin() then skips its
    // extra clear.
    if (GLCapabilities::hasExtension("GL_QCOM"))
        m_pCopyTexture = newBlankTexture(format, pixelsWide, pixelsHigh, contentSize);
    makeFramebuffer(depthStencilFormat);
    m_pTexture->setAliasTexParameters();
    attachDisplaySprite();
    // Both bindings go back before the result is checked, so success and failure leave them alike.
    // It also means the cleanup below does not delete a bound framebuffer, which would reset the
    // binding to 0.
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(oldRenderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oldFBO));
    if (m_pSprite) return true;
    releaseGLObjects();
    return false;
}

void RenderTexture::makeFramebuffer(GLuint depthStencilFormat) {
    // Recorded together with the names, so that ownsLiveNames() can later tell them from names of
    // another context.
    m_dwGeneration = GLContext::generation();
    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    if (depthStencilFormat) {
        glGenRenderbuffers(1, &m_uDepthRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, GLsizei(m_pTexture->getPixelsWide()),
                              GLsizei(m_pTexture->getPixelsHigh()));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderbuffer);
        // The packed format holds depth and stencil in one renderbuffer, so the same name is
        // attached at both points.
        if (depthStencilFormat == kDepth24Stencil8)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderbuffer);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log("RenderTexture: Could not attach texture to framebuffer (status 0x%04X)", status);
}

void RenderTexture::attachDisplaySprite() {
    Sprite* sprite = createDisplaySprite(m_pTexture);
    if (!sprite) {
        log("RenderTexture: no display sprite for the texture");
        return;
    }
    m_pSprite = sprite;
    // This reference is separate from the one the parent takes in addChild(), so m_pSprite stays
    // valid even if the child is removed elsewhere. dropDisplaySprite() gives it back.
    m_pSprite->retain();
    m_pSprite->setScaleY(-1.0f);
    // GL_ONE takes the texture's colour as already multiplied by its alpha: a texel of alpha 128
    // is added unscaled over 127/255 of what lies behind it.
    m_pSprite->setBlendFunc(BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    addChild(m_pSprite);
}

Sprite* RenderTexture::createDisplaySprite(Texture2D* texture) { return Sprite::createWithTexture(texture); }

void RenderTexture::dropDisplaySprite(Sprite* sprite) {
    removeChild(sprite, true);
    sprite->release();
}

bool RenderTexture::ownsLiveNames() const { return m_dwGeneration == GLContext::generation(); }

void RenderTexture::releaseGLObjects() {
    // Runs first, while the framebuffer name and generation are still in place, since end() needs
    // them to flush and restore. Everything below is zeroed or nulled once let go, so a repeated
    // call finds nothing to do.
    if (m_bDrawing) end();
    // Names of a lost context are forgotten: the numbers may be the new context's.
    if (ownsLiveNames()) {
        if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
        if (m_uDepthRenderbuffer) glDeleteRenderbuffers(1, &m_uDepthRenderbuffer);
    }
    m_uFBO = m_uDepthRenderbuffer = 0;
    if (m_pSprite) dropDisplaySprite(m_pSprite);
    m_pSprite = nullptr;
    for (Texture2D** texture : {&m_pCopyTexture, &m_pTexture}) {
        if (*texture) (*texture)->release();
        *texture = nullptr;
    }
}

void RenderTexture::begin() {
    if (m_bDrawing) {
        log("RenderTexture::begin: already drawing into this texture; ignored");
        return;
    }
    if (!m_uFBO || !ownsLiveNames()) {
        log("RenderTexture::begin: no framebuffer of the current GL context; nothing is drawn into it");
        return;
    }
    GLStateCache::flush();  // the quads held belong to the earlier target
    // The outer state has to be read before the bind and viewport calls below replace it.
    m_nOldFBO = glInteger(GL_FRAMEBUFFER_BINDING);
    glGetIntegerv(GL_VIEWPORT, m_anOldViewport);
    m_aOuterClips = GLStateCache::takeScissors();
    MatrixStack::projection().push();
    MatrixStack::modelView().push();
    MatrixStack::modelView().loadIdentity();
    const auto wide = GLsizei(m_pTexture->getPixelsWide());
    const auto high = GLsizei(m_pTexture->getPixelsHigh());
    // Spans the whole texture, not just the content size, so one unit is one pixel: a 128 pixel
    // side maps 0..128 even when 100 was asked for.
    MatrixStack::projection().load(
        Mat4::orthographic(0.0f, float(wide), 0.0f, float(high), -kProjectionDepth, kProjectionDepth));
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glViewport(0, 0, wide, high);
    if (m_pCopyTexture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pCopyTexture->getName(), 0);
        // The depth renderbuffer stays attached during the swap, so this clear reaches it too;
        // only the colour texture is spared.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
    // Set only once everything is saved and bound, so a begin() refused for lack of a live
    // framebuffer leaves it false and end() has nothing to undo.
    m_bDrawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Without a framebuffer of its own bound, the clear would wipe whatever target is current.
    if (!m_bDrawing) return;
    GLfloat old[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The clear colour is global GL state that begin() does not save, so it is kept and put back
    // here.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | (m_uDepthRenderbuffer ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    glClearColor(old[0], old[1], old[2], old[3]);
}

void RenderTexture::end() {
    if (!m_bDrawing) {
        log("RenderTexture::end: without a begin; ignored");
        return;
    }
    GLStateCache::flush();  // the quads held belong to this texture
    m_bDrawing = false;
    // After a context loss the earlier binding is a dead name: the default target.
    glBindFramebuffer(GL_FRAMEBUFFER, ownsLiveNames() ? GLuint(m_nOldFBO) : 0);
    glViewport(m_anOldViewport[0], m_anOldViewport[1], m_anOldViewport[2], m_anOldViewport[3]);
    MatrixStack::modelView().pop();
    MatrixStack::projection().pop();
    GLStateCache::putScissors(std::move(m_aOuterClips));
    // A moved-from vector has unspecified contents; this makes it definitely empty.
    m_aOuterClips.clear();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    // Skipped when begin() was refused, since end() would then log an unmatched call.
    if (m_bDrawing) end();
}

}  // namespace eng
