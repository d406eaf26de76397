/*
 * Turns pixels in memory into a GL texture, keeps its size, format and byte count in step with
 * what was uploaded, and draws it as a quad. Images pass a format check, are converted when the
 * default alpha format asks for it, and end in initWithData, the one place that creates a GL name.
 * Each name is stamped with a shared context generation; once that has moved on, the name counts
 * as 0 for binding, drawing and deleting.
 */
#include "engine/gl/Texture2D.h"

#include <cstring>
#include <new>

#include "engine/gl/GLProgramCache.h"
#include "engine/gl/GLStateCache.h"
#include "engine/gl/QuadRenderer.h"
#include "engine/gl/VertexTypes.h"
#include "engine/io/Image.h"
#include "engine/base/Log.h"
#include "engine/gl/RenderStats.h"

namespace eng {

Texture2D::PixelFormat Texture2D::s_eDefaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;
uint32_t Texture2D::s_dwContextGeneration = 0;

namespace {

struct FormatInfo {
    GLenum format;
    GLenum type;
    unsigned bits;
};

// A value outside the enum ends in the RGBA8888 answer, so initWithData checks isKnownFormat
// before it uses the result.
FormatInfo formatInfo(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::PixelFormat::RGB888:
            return {GL_RGB, GL_UNSIGNED_BYTE, 24};
        case Texture2D::PixelFormat::A8:
            return {GL_ALPHA, GL_UNSIGNED_BYTE, 8};
        case Texture2D::PixelFormat::RGBA4444:
            return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16};
        case Texture2D::PixelFormat::RGBA8888:
            break;
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE, 32};
}

// The colour with its components scaled by its alpha, rounded.
Color4B premultiplied(const Color4B& color) {
    // Adding 127 before the division rounds to the nearest: 201 at alpha 128 is (25728 + 127) /
    // 255, so 101, where plain division would give 100.
    auto scale = [&](uint8_t component) { return uint8_t((component * color.a + 127) / 255); };
    return Color4B(scale(color.r), scale(color.g), scale(color.b), color.a);
}

bool isKnownFormat(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::PixelFormat::RGBA8888:
        case Texture2D::PixelFormat::RGB888:
        case Texture2D::PixelFormat::A8:
        case Texture2D::PixelFormat::RGBA4444:
            return true;
    }
    return false;
}

// RGBA8888 pixels into the target format; the target buffer holds
// pixels * bitsPerPixel(target) / 8 bytes.
void convertRgba8888(const unsigned char* rgba, unsigned long pixels, Texture2D::PixelFormat target,
                     unsigned char* out) {
    for (unsigned long i = 0; i < pixels; ++i, rgba += 4) {
        switch (target) {
            case Texture2D::PixelFormat::RGB888:
                *out++ = rgba[0];
                *out++ = rgba[1];
                *out++ = rgba[2];
                break;
            case Texture2D::PixelFormat::A8:
                *out++ = rgba[3];
                break;
            case Texture2D::PixelFormat::RGBA4444: {
                // The high 4 bits of each component are kept: bytes FF 80 00 CC become 0xF80C.
                const auto packed =
                    uint16_t((rgba[0] >> 4) << 12 | (rgba[1] >> 4) << 8 | (rgba[2] >> 4) << 4 | (rgba[3] >> 4));
                std::memcpy(out, &packed, sizeof(packed));  // host order, as GL reads shorts
                out += sizeof(packed);
                break;
            }
            // Not reached: initWithImage uploads RGBA8888 data directly when that is the target,
            // and nothing would be written here.
            case Texture2D::PixelFormat::RGBA8888:
                break;
        }
    }
}

// The format the image's data is in, or false when its fields do not describe
// data the upload knows.
bool sourceFormat(const Image& image, Texture2D::PixelFormat& format) {
    if (image.getPixelFormatMark() == Image::kPixelFormatRGBA4444) {
        format = Texture2D::PixelFormat::RGBA4444;
        return image.getBitsPerComponent() == 4;
    }
    if (image.getPixelFormatMark() != Image::kPixelFormatDefault || image.getBitsPerComponent() != 8) return false;
    format = image.hasAlpha() ? Texture2D::PixelFormat::RGBA8888 : Texture2D::PixelFormat::RGB888;
    return true;
}

// The largest alignment GL may assume for rows of this many bytes.
GLint unpackAlignment(unsigned long rowBytes) {
    // GL rounds each row up to this alignment. A 3-pixel RGB888 row is 9 bytes, so the answer is
    // 1; at GL's default of 4 it would step 12 bytes a row, skewing the picture and reading past
    // the data.
    if (rowBytes % 8 == 0) return 8;
    if (rowBytes % 4 == 0) return 4;
    return rowBytes % 2 == 0 ? 2 : 1;
}

}  // namespace

Texture2D::~Texture2D() {
    releaseGLTexture();
}

unsigned Texture2D::bitsPerPixel(PixelFormat format) {
    return formatInfo(format).bits;
}

bool Texture2D::initWithData(const void* data, PixelFormat format, unsigned pixelsWide, unsigned pixelsHigh,
                             const Size& contentSize) {
    // Released before the checks, so that each failure below leaves the texture empty.
    releaseGLTexture();
    // Stays 0 if the query fails, and then each size is refused.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (!isKnownFormat(format)) {
        log("Texture2D: pixel format %u is not one the engine uploads", unsigned(format));
        return false;
    }
    if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > unsigned(maxSize) || pixelsHigh > unsigned(maxSize)) {
        log("Texture2D: a %u x %u texture cannot be made (the GPU takes 1 to %d pixels a side)", pixelsWide,
            pixelsHigh, maxSize);
        return false;
    }
    const FormatInfo info = formatInfo(format);
    // Bounded, because glGetError can go on reporting an error when no context is current.
    for (int pending = 0; pending < 8 && glGetError() != GL_NO_ERROR; ++pending) {
    }  // errors of earlier calls are not this upload's
    glGenTextures(1, &m_uName);
    // Stamped before setFilter runs: after a context loss liveName() would otherwise give 0 and
    // the filter would not be set.
    m_dwGeneration = s_dwContextGeneration;
    GLStateCache::bindTexture2D(m_uName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment((unsigned long)pixelsWide * info.bits / 8));
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(info.format), GLsizei(pixelsWide), GLsizei(pixelsHigh), 0, info.format,
                 info.type, data);
    // Clamping and a filter without mipmaps are what OpenGL ES 2.0 needs to sample sizes that are
    // not powers of two; with GL's default mipmap filter a texture that has level 0 alone samples
    // as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFilter(GL_LINEAR);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR || m_uName == 0) {
        log("Texture2D: the upload of a %u x %u texture failed (GL error 0x%04X)", pixelsWide, pixelsHigh, error);
        releaseGLTexture();
        return false;
    }
    m_dwPixelsWide = pixelsWide;
    m_dwPixelsHigh = pixelsHigh;
    m_stContentSize = contentSize;
    m_ePixelFormat = format;
    // Content 480 wide in 512 pixels gives 0.9375, the right edge that drawInRect samples up to.
    m_fMaxS = contentSize.width / float(pixelsWide);
    m_fMaxT = contentSize.height / float(pixelsHigh);
    m_dwUploadedBytes = uint32_t((unsigned long)pixelsWide * pixelsHigh * info.bits / 8);
    RenderStats::addTextureBytes(m_dwUploadedBytes);
    RenderStats::addUploadBytes(m_dwUploadedBytes);
    return true;
}

bool Texture2D::initWithImage(const Image* image) {
    PixelFormat source = PixelFormat::RGBA8888;
    // The order matters: the image is dereferenced only after the null test. The length must match
    // exactly because GL reads width x height pixels without knowing where the buffer ends; 10 x
    // 10 pixels of RGB888 must be 300 bytes.
    if (!image || image->isEmpty() || !sourceFormat(*image, source) ||
        image->getDataLen() != (unsigned long)image->getWidth() * image->getHeight() * bitsPerPixel(source) / 8) {
        releaseGLTexture();
        log("Texture2D: the image is empty or its data does not match its size and format");
        return false;
    }
    // Only RGBA8888 data follows the default format; RGB888 and RGBA4444 data upload as they are.
    const PixelFormat target = source == PixelFormat::RGBA8888 ? s_eDefaultAlphaPixelFormat : source;
    const bool uploaded = target == source ? uploadImageData(*image, target, image->getData())
                                           : uploadConverted(*image, target);
    // Alpha-only data is coverage: it has no colour to be multiplied.
    if (uploaded) m_bPremultipliedAlpha = image->isPremultipliedAlpha() && target != PixelFormat::A8;
    return uploaded;
}

bool Texture2D::uploadImageData(const Image& image, PixelFormat format, const void* data) {
    return initWithData(data, format, image.getWidth(), image.getHeight(), Size(image.getWidth(), image.getHeight()));
}

bool Texture2D::uploadConverted(const Image& image, PixelFormat format) {
    const unsigned long pixels = (unsigned long)image.getWidth() * image.getHeight();
    unsigned char* converted = new (std::nothrow) unsigned char[pixels * bitsPerPixel(format) / 8];
    if (!converted) {
        // initWithData is not reached on this path, so the old texture is dropped here.
        releaseGLTexture();
        log("Texture2D: no memory to convert a %u x %u image", image.getWidth(), image.getHeight());
        return false;
    }
    convertRgba8888(image.getData(), pixels, format, converted);
    const bool uploaded = uploadImageData(image, format, converted);
    // glTexImage2D has copied the pixels by the time it returns.
    delete[] converted;
    return uploaded;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    if (isKnownFormat(format))
        s_eDefaultAlphaPixelFormat = format;
    else
        log("Texture2D: pixel format %u cannot be the default", unsigned(format));
}

Texture2D::PixelFormat Texture2D::defaultAlphaPixelFormat() {
    return s_eDefaultAlphaPixelFormat;
}

void Texture2D::copyFromFramebuffer(int x, int y, int width, int height) {
    const GLuint name = liveName();
    if (!name) return;
    GLStateCache::flush();  // the quads held belong to the picture copied
    GLStateCache::bindTexture2D(name);
    // Pixels are replaced inside the existing storage, so size, format and byte counts stay as
    // they were.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

void Texture2D::contextLost() {
    // One step makes the names of all textures stale, without a list of them.
    ++s_dwContextGeneration;
}

void Texture2D::releaseGLTexture() {
    // A lost context's name may be a texture of the new one by now.
    if (liveName()) GLStateCache::deleteTexture(m_uName);
    // Taken off even when the name was stale and not deleted, so the sum stays right; zeroing the
    // count makes a second release subtract nothing.
    RenderStats::subTextureBytes(m_dwUploadedBytes);
    m_dwUploadedBytes = 0;
    m_uName = 0;
    m_dwPixelsWide = m_dwPixelsHigh = 0;
    m_stContentSize = Size();
    m_fMaxS = m_fMaxT = 0.0f;
}

void Texture2D::setFilter(GLint filter) {
    const GLuint name = liveName();
    if (!name) return;
    // Filtering is read at draw time, so quads held under the old filter are drawn first.
    GLStateCache::flush();
    GLStateCache::bindTexture2D(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    setFilter(GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    setFilter(GL_NEAREST);
}

void Texture2D::drawInRect(const Rect& rect, const Color4B& color) const {
    // GL_ALPHA textures sample with red, green and blue at 0, so the ordinary program would draw
    // them black; they get the program that reads alpha alone.
    const char* key = m_ePixelFormat == PixelFormat::A8 ? GLProgramCache::kPositionTextureA8Color
                                                          : GLProgramCache::kPositionTextureColor;
    const GLProgram* program = GLProgramCache::getInstance()->programForKey(key);
    const GLuint name = liveName();
    if (!name || !program || !program->isLinked()) return;
    const bool coverage = m_ePixelFormat == PixelFormat::A8;
    const Color4B tint = coverage ? premultiplied(color) : color;
    // The image's first row is at the top.
    V3F_C4B_T2F_Quad quad;
    quad.tl = {{rect.getMinX(), rect.getMaxY(), 0.0f}, tint, {0.0f, 0.0f}};
    quad.bl = {{rect.getMinX(), rect.getMinY(), 0.0f}, tint, {0.0f, m_fMaxT}};
    quad.tr = {{rect.getMaxX(), rect.getMaxY(), 0.0f}, tint, {m_fMaxS, 0.0f}};
    quad.br = {{rect.getMaxX(), rect.getMinY(), 0.0f}, tint, {m_fMaxS, m_fMaxT}};
    // GL_ONE where the colour already carries its alpha; GL_SRC_ALPHA would apply it twice.
    const BlendFunc blend(m_bPremultipliedAlpha || coverage ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    QuadRenderer::drawQuad(*program, name, blend, quad);
    RenderStats::addUploadBytes(uint32_t(sizeof(quad)));
}

void Texture2D::drawAtPoint(const Vec2& point) const {
    drawInRect(Rect(point.x, point.y, m_stContentSize.width, m_stContentSize.height));
}

}  // namespace eng
