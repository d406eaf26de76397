#pragma once
// A GL texture made from pixels in memory, rows from the top of the image down.
// Its pixel size is what GL holds; its content size is the part of it that
// shows (the content may be smaller than the pixels, e.g. a power-of-two texture
// around a screen copy). Drawn as a quad through drawInRect. The pixel formats
// keep room for the 16-bit ones and the image loading that come later; their
// numbers are the formats' mark bytes. GL thread only.
#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture2D : public Ref {
public:
    enum class PixelFormat : uint8_t {
        RGBA8888 = 0,  // 32-bit, straight alpha unless marked premultiplied
        RGB888 = 1,    // 24-bit, opaque
        A8 = 3,        // 8-bit alpha only (text coverage)
    };

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads width x height pixels of the format (NULL data: the texture is
    // allocated and left undefined). A texture held before is deleted first.
    // False, with a log line, for an empty or oversized image or a GL failure;
    // the texture is empty then.
    bool initWithData(const void* data, PixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                      const Size& contentSize);
    // Deletes the GL texture; the object stays and can be filled again.
    void releaseGLTexture();

    // Linear filtering (the default of every upload) or nearest-neighbour.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // Draws the content stretched over the rectangle, in the current model-view
    // space, tinted by the colour (A8 textures: the colour with the texel's alpha).
    // Blending follows the alpha: premultiplied (GL_ONE, GL_ONE_MINUS_SRC_ALPHA),
    // otherwise (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA).
    void drawInRect(const Rect& rect, const Color4B& color = Color4B()) const;
    // The content at its own size with its lower-left corner at the point.
    void drawAtPoint(const Vec2& point) const;

    GLuint getName() const { return m_uName; }
    unsigned getPixelsWide() const { return m_dwPixelsWide; }
    unsigned getPixelsHigh() const { return m_dwPixelsHigh; }
    const Size& getContentSize() const { return m_stContentSize; }
    PixelFormat getPixelFormat() const { return m_ePixelFormat; }
    // The share of the pixels the content covers, in texture coordinates.
    float getMaxS() const { return m_fMaxS; }
    float getMaxT() const { return m_fMaxT; }
    bool hasPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { m_bPremultipliedAlpha = premultiplied; }

    static unsigned bitsPerPixel(PixelFormat format);

private:
    void setFilter(GLint filter);

    GLuint m_uName = 0;
    unsigned m_dwPixelsWide = 0;
    unsigned m_dwPixelsHigh = 0;
    Size m_stContentSize;
    PixelFormat m_ePixelFormat = PixelFormat::RGBA8888;
    float m_fMaxS = 0.0f;
    float m_fMaxT = 0.0f;
    bool m_bPremultipliedAlpha = false;
};

}  // namespace eng
