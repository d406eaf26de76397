#pragma once
// A GL texture made from pixels in memory, rows from the top of the image down.
// Its pixel size is what GL holds; its content size is the part of it that
// shows (the content may be smaller than the pixels, e.g. a power-of-two texture
// around a screen copy). Drawn as a quad through drawInRect, or as quads of a
// TextureAtlas. The pixel formats' numbers are the images' pixel-format marks
// (6 = RGBA4444). GL thread only.
//
// Refill in place: every init may be called again on the same object (after a GL
// context loss, or to replace the pixels); the object, and so every sprite,
// atlas and cache entry that points at it, stays; only its GL name and pixels
// change. After a context loss the names of the lost context are forgotten
// instead of deleted (the new context hands the same numbers out again, and
// deleting one would delete another texture): GLContext::recreateContext calls
// contextLost(), and tests call it alone to refill textures on the same context.
//
// Counters (RenderStats): each upload adds its bytes to the texture bytes and the
// upload bytes; deleting or refilling a texture takes its old bytes off the
// texture bytes. Each drawInRect hands one quad to the quad renderer (runs of
// one texture are drawn together) and counts its bytes as upload bytes.
#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat : uint8_t {
        RGBA8888 = 0,  // 32-bit, straight alpha unless marked premultiplied
        RGB888 = 1,    // 24-bit, opaque
        A8 = 3,        // 8-bit alpha only (text coverage)
        RGBA4444 = 6,  // 16-bit, 4 bits a component, host-order R<<12|G<<8|B<<4|A
    };

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads width x height pixels of the format (NULL data: the texture is
    // allocated and left undefined). A texture held before is deleted first.
    // False, with a log line, for an empty or oversized image or a GL failure;
    // the texture is empty then.
    bool initWithData(const void* data, PixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                      const Size& contentSize);
    // Uploads a decoded image at its own size (content size = pixel size), with
    // the image's premultiplied flag (A8: never premultiplied). Mark 6 (RGBA4444 data) uploads unchanged as
    // RGBA4444; mark 255 converts: an image with alpha (RGBA8888 data) to the
    // default alpha format, an opaque image (RGB888 data) uploads as RGB888.
    // The image stays the caller's and may be freed at once. False, with a log
    // line, for NULL or empty images, data that does not match its fields, an
    // unknown mark, or a failed upload (the texture is empty then).
    bool initWithImage(const Image* image);
    // Deletes the GL texture; the object stays and can be filled again.
    void releaseGLTexture();
    // Copies the rectangle (frame pixels, lower-left origin) of the current
    // framebuffer into the texture's level 0 at (0, 0). GL's error is left for
    // the caller to read.
    void copyFromFramebuffer(int x, int y, int width, int height);

    // The format that initWithImage gives images with alpha: RGBA8888 (the
    // default), RGBA4444, RGB888 (alpha dropped) or A8 (alpha only).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat defaultAlphaPixelFormat();

    // The GL context was lost: every texture's GL name belongs to the dead
    // context. They are forgotten, not deleted, by each texture's next refill or
    // release; their bytes stay counted until then. Textures alone: programs and
    // framebuffers follow GLContext's generation.
    static void contextLost();

    // Linear filtering (the default of every upload) or nearest-neighbour.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // Draws the content stretched over the rectangle, in the current model-view
    // space, tinted by the colour. Blending follows the alpha: premultiplied
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), otherwise (GL_SRC_ALPHA,
    // GL_ONE_MINUS_SRC_ALPHA). A8 textures (coverage) draw premultiplied: the
    // colour premultiplied and times the texel's alpha, so that what lands in
    // a render texture's alpha is the coverage itself, not its square.
    void drawInRect(const Rect& rect, const Color4B& color = Color4B()) const;
    // The content at its own size with its lower-left corner at the point.
    void drawAtPoint(const Vec2& point) const;

    // The GL name to bind: 0 while empty, and 0 after a context loss until the
    // refill (the dead context's number may be another texture's by now, and
    // binding it would show that texture's pixels).
    GLuint getName() const { return liveName(); }
    // Pixels were uploaded and not released since: true across a context loss
    // too, so whoever rebuilds after the loss tells by it what had a texture.
    bool hasPixels() const { return m_uName != 0; }
    unsigned getPixelsWide() const { return m_dwPixelsWide; }
    unsigned getPixelsHigh() const { return m_dwPixelsHigh; }
    const Size& getContentSize() const { return m_stContentSize; }
    PixelFormat getPixelFormat() const { return m_ePixelFormat; }
    // The share of the pixels the content covers, in texture coordinates.
    float getMaxS() const { return m_fMaxS; }
    float getMaxT() const { return m_fMaxT; }
    bool hasPremultipliedAlpha() const { return m_bPremultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { m_bPremultipliedAlpha = premultiplied; }
    // Bytes of the last upload (0 while empty).
    uint32_t getUploadedBytes() const { return m_dwUploadedBytes; }

    static unsigned bitsPerPixel(PixelFormat format);

private:
    // The name, or 0 for one of a lost context (the number may be another
    // texture's in the new one).
    GLuint liveName() const { return m_dwGeneration == s_dwContextGeneration ? m_uName : 0; }
    void setFilter(GLint filter);
    bool uploadImageData(const Image& image, PixelFormat format, const void* data);
    // RGBA8888 image data converted to the format, then uploaded.
    bool uploadConverted(const Image& image, PixelFormat format);

    static PixelFormat s_eDefaultAlphaPixelFormat;
    static uint32_t s_dwContextGeneration;

    GLuint m_uName = 0;
    uint32_t m_dwGeneration = 0;  // the context generation m_uName was made in
    unsigned m_dwPixelsWide = 0;
    unsigned m_dwPixelsHigh = 0;
    Size m_stContentSize;
    PixelFormat m_ePixelFormat = PixelFormat::RGBA8888;
    float m_fMaxS = 0.0f;
    float m_fMaxT = 0.0f;
    bool m_bPremultipliedAlpha = false;
    uint32_t m_dwUploadedBytes = 0;
};

}  // namespace eng
