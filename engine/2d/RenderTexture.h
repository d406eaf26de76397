#pragma once
// An off-screen target: a framebuffer whose colour attachment is a texture, and
// a sprite that shows that texture (flipped vertically, since GL's rows run
// bottom up). Drawing between begin() and end() goes into the texture; end()
// brings back the target, viewport and projection that were current at
// begin(), so render textures nest. Automatic drawing is off: visiting the
// node draws the display sprite as a child.
//
// The object is reusable: initWithWidthAndHeight may run again (it first lets
// go of what the earlier one made), and releaseGLObjects() lets go of the
// framebuffer, depth buffer, display sprite, texture and copy texture
// while the object stays, ready to be initialised again (a screen copy rebuilt
// after a context loss). The engine saves no image of the contents (nothing is
// restored after a loss), so there is none to let go. A render texture may be
// held by value.
//
// Context loss: the names of a lost context are forgotten, never deleted (the
// new context hands the same numbers out again); see GLContext. begin() on a
// render texture of a lost context does nothing until it is initialised again.
//
// Derived render textures choose the display sprite: createDisplaySprite makes
// it for the texture, dropDisplaySprite lets it go. A derived class that
// overrides dropDisplaySprite calls releaseGLObjects() in its own destructor
// (the base destructor no longer reaches the override). GL thread only.
#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/Texture2D.h"

namespace eng {

class Sprite;

class RenderTexture : public Node {
public:
    // The packed 24-bit depth, 8-bit stencil format, attached as both.
    static constexpr GLuint kDepth24Stencil8 = 0x88F0;

    // Initialised and autoreleased; null when the initialisation fails.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 GLuint depthStencilFormat = 0);

    RenderTexture();
    ~RenderTexture() override;

    // Sizes in points; the texture is that size with NPOT support, else each
    // side rounded up to a power of two, its content size the size asked. A8 is
    // reported (not a colour format) and goes on. With the vendor extension
    // "GL_QCOM" a second, copy texture of the same size is made. A non-zero
    // depth-stencil format gets a renderbuffer, attached as depth (and as
    // stencil too for kDepth24Stencil8). An incomplete framebuffer is reported
    // and goes on. False when the pixel buffer, the texture or the display
    // sprite cannot be made (what was made is let go).
    virtual bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                        GLuint depthStencilFormat = 0);
    // Lets go of every object the initialisation made; the node stays.
    void releaseGLObjects();

    // Draws into the texture from here on: the quads held are drawn first, the
    // framebuffer binding and viewport are remembered, the clips in force are
    // set aside (they are the outer target's), the projection and model-view
    // are pushed, the model-view starts from the identity and the projection
    // maps node units to the texture's pixels (origin at its lower left), so
    // that a begin inside any node's or window's drawing draws the same. With a copy texture the
    // framebuffer is cleared through it first (some tiled GPUs keep stale data
    // across a switch), leaving the texture's own contents alone.
    void begin();
    // begin(), then the texture cleared to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    // Back to the target, viewport, matrices and clips of the matching begin();
    // an end() without a begin() is logged and ignored.
    void end();
    // The texture cleared to the colour, outside begin/end.
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return m_pSprite; }
    // The colour texture (the display sprite's), null before an initialisation.
    Texture2D* getTexture() const { return m_pTexture; }
    // Null unless the vendor extension made one.
    Texture2D* getCopyTexture() const { return m_pCopyTexture; }
    GLuint getFramebuffer() const { return m_uFBO; }
    GLuint getDepthRenderbuffer() const { return m_uDepthRenderbuffer; }
    Texture2D::PixelFormat getPixelFormat() const { return m_ePixelFormat; }
    // Whether the node is between begin() and end().
    bool isDrawing() const { return m_bDrawing; }

protected:
    // The sprite that shows the texture, not yet owned by anyone here
    // (autoreleased, or a pool's); the render texture retains it, flips it
    // vertically, sets its blend to (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) and adds it
    // as a child. Null fails the initialisation. The default is the engine's
    // sprite.
    virtual Sprite* createDisplaySprite(Texture2D* texture);
    // Lets the display sprite go (removed from the children, reference dropped).
    virtual void dropDisplaySprite(Sprite* sprite);

private:
    // A texture of the pixel size around the content size, zero-filled; null
    // (logged) when it cannot be made.
    static Texture2D* newBlankTexture(Texture2D::PixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                                      const Size& contentSize);
    // The framebuffer (and depth buffer) around the texture; left bound.
    void makeFramebuffer(GLuint depthStencilFormat);
    void attachDisplaySprite();
    // Whether the names were made in the current GL context.
    bool ownsLiveNames() const;

    Sprite* m_pSprite = nullptr;             // retained, and a child
    Texture2D* m_pTexture = nullptr;         // retained (the sprite holds it too)
    Texture2D* m_pCopyTexture = nullptr;     // retained
    GLuint m_uFBO = 0;
    GLuint m_uDepthRenderbuffer = 0;
    uint32_t m_dwGeneration = 0;             // the GL context generation of the names
    GLint m_nOldFBO = 0;                     // saved by begin()
    GLint m_anOldViewport[4] = {0, 0, 0, 0};
    std::vector<GLStateCache::ScissorBox> m_aOuterClips;  // set aside by begin()
    Texture2D::PixelFormat m_ePixelFormat = Texture2D::PixelFormat::RGBA8888;
    bool m_bDrawing = false;
};

}  // namespace eng
