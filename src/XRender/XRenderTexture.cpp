/*
 * Makes render textures that show themselves through a pooled XSprite. The shorter create and
 * initialisation forms pass down to the longest ones, and the engine gets its display sprite from
 * the createDisplaySprite override. Exceptions stop here and come out as null or false.
 */
#include "XRender/XRenderTexture.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XSprite.h"

XRenderTexture::XRenderTexture() { XMemLog::m_dwNew += sizeof(XRenderTexture); }

// The engine part lets the display sprite go with a clean-up, which returns a
// pooled sprite to its pool.
XRenderTexture::~XRenderTexture() { XMemLog::m_dwNew -= sizeof(XRenderTexture); }

XRenderTexture* XRenderTexture::create(int width, int height) {
    return create(width, height, eng::Texture2D::PixelFormat::RGBA8888, 0);
}

XRenderTexture* XRenderTexture::create(int width, int height, eng::Texture2D::PixelFormat format) {
    return create(width, height, format, 0);
}

XRenderTexture* XRenderTexture::create(int width, int height, eng::Texture2D::PixelFormat format,
                                       GLuint depthStencilFormat) {
    // Declared outside the try block so that the code after it can release an object whose
    // initialisation failed or threw. It is still null when the allocation itself throws.
    XRenderTexture* texture = nullptr;
    try {
        texture = new XRenderTexture;
        if (texture->initWithWidthAndHeight(width, height, format, depthStencilFormat)) return texture;
    } catch (...) {
        X_LOG_CATCH();
    }
    if (texture) texture->release();
    return nullptr;
}

bool XRenderTexture::initWithWidthAndHeight(int width, int height, eng::Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(width, height, format, 0);
}

bool XRenderTexture::initWithWidthAndHeight(int width, int height, eng::Texture2D::PixelFormat format,
                                            GLuint depthStencilFormat) {
    try {
        // The qualified name matters: an unqualified call would pick this override again and
        // recurse without end.
        return eng::RenderTexture::initWithWidthAndHeight(width, height, format, depthStencilFormat);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

eng::Sprite* XRenderTexture::createDisplaySprite(eng::Texture2D* texture) {
    try {
        return XSprite::createWithTexture(texture);
    } catch (...) {
        X_LOG_CATCH();
    }
    return nullptr;
}
