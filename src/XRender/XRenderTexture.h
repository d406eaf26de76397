#pragma once
// The engine's render texture whose display sprite is a pooled sprite. Begin,
// end, clear and visit are the engine's. Made on the heap (not pooled); the
// creator holds the one reference.
//
// An initialisation run again first lets go of what the earlier one made, and
// the destruction returns the display sprite to its pool (a pooled sprite is
// never destroyed by reference counting, so it would stay out of it).
#include <GLES2/gl2.h>

#include "engine/2d/RenderTexture.h"

class XRenderTexture : public eng::RenderTexture {
public:
    // A new, initialised render texture (no depth buffer unless asked, 32-bit
    // RGBA unless asked); null, the object destroyed, when that fails.
    static XRenderTexture* create(int width, int height);
    static XRenderTexture* create(int width, int height, eng::Texture2D::PixelFormat format);
    static XRenderTexture* create(int width, int height, eng::Texture2D::PixelFormat format,
                                  GLuint depthStencilFormat);

    XRenderTexture();
    ~XRenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, eng::Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int width, int height, eng::Texture2D::PixelFormat format,
                                GLuint depthStencilFormat) override;

protected:
    // A pooled sprite of the whole texture.
    eng::Sprite* createDisplaySprite(eng::Texture2D* texture) override;
};
