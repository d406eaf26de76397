/*
 * Allocates a blank texture for the screen picture and later fills it from the frame buffer. The
 * first copy doubles as a capability test whose result goes into globals that the screen sprite
 * shares. Exceptions are logged here and do not reach the caller.
 */
#include "XRender/XScrTexture.h"

#include <GLES2/gl2.h>

#include <vector>

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XRender/XDirector.h"
#include "XRender/XScrSprite.h"
#include "engine/gl/GLCapabilities.h"
#include "engine/gl/GLStateCache.h"

uint8_t SCR_EFFECT = 255;
uint8_t XScrTexture::m_byCheckCopy = 255;

bool XScrTexture::InitWithBackBuffer() {
    try {
        const unsigned width = eng::GLCapabilities::textureSide(SCRPIX_W);
        const unsigned height = eng::GLCapabilities::textureSide(SCRPIX_H);
        // The cast makes the byte count a size_t product. The buffer covers the padded sides,
        // while the content size passed below stays the unpadded screen.
        const std::vector<uint8_t> zeros(size_t(width) * height * 4, 0);
        if (initWithData(zeros.data(), PixelFormat::RGBA8888, width, height, eng::Size(SCRPIX_W, SCRPIX_H))) {
            setAliasTexParameters();
            return true;
        }
        XDirector::DebugLog("[Screen Effect]XScrTexture::InitWithBackBuffer failed! %dx%d", int(width), int(height));
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XScrTexture::GetBackBuffer() {
    try {
        copyFromFramebuffer(0, 0, SCRPIX_W, SCRPIX_H);
        if (m_byCheckCopy) {
            // Cleared before the error is read, so the test runs once whether it passes or not.
            m_byCheckCopy = 0;
            const GLenum error = glGetError();
            if (error != GL_NO_ERROR) {
                SCR_EFFECT = 0;
                XScrSprite::m_byShaderType = 0;
                XDirector::DebugLog("[Screen Effect]Not support[0x%04x].", unsigned(error));
            }
        }
        eng::GLStateCache::bindTexture2D(0);
    } catch (...) {
        X_LOG_CATCH();
    }
}
