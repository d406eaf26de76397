/*
 * Uploads pixel data into a GL texture and draws it as a single quad. initWithData drops any
 * earlier texture, checks the size, uploads, and fills in the sizes and texture-coordinate limits
 * only once GL reports no error. A zero texture name means there is no texture: filter changes and
 * drawing then do nothing. The draw methods use the limits to show just the content part of the
 * pixels.
 */
#include "engine/Texture2D.h"

#include "engine/GLProgramCache.h"
#include "engine/GLStateCache.h"
#include "engine/Log.h"

namespace eng {
namespace {

struct FormatInfo {
    GLenum format;
    unsigned bits;
};

FormatInfo formatInfo(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::PixelFormat::RGB888:
            return {GL_RGB, 24};
        case Texture2D::PixelFormat::A8:
            return {GL_ALPHA, 8};
        case Texture2D::PixelFormat::RGBA8888:
            break;
    }
    // RGBA8888 ends up here, and so would any value outside the enumeration.
    return {GL_RGBA, 32};
}

// The largest alignment GL may assume for rows of this many bytes.
GLint unpackAlignment(unsigned long rowBytes) {
    // Rows are passed without padding, so the alignment must divide the row length. A row of 5
    // RGB888 pixels has 15 bytes and needs 1; GL's default of 4 would make it step 16 bytes and
    // skew the image. A row of 3 RGBA8888 pixels has 12 bytes and gets 4.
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
    // Comes first, so a failed init leaves an empty texture and not the previous image.
    releaseGLTexture();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > unsigned(maxSize) || pixelsHigh > unsigned(maxSize)) {
        log("Texture2D: a %u x %u texture cannot be made (the GPU takes 1 to %d pixels a side)", pixelsWide,
            pixelsHigh, maxSize);
        return false;
    }
    const FormatInfo info = formatInfo(format);
    // The bound ends the loop even if glGetError keeps reporting an error.
    for (int pending = 0; pending < 8 && glGetError() != GL_NO_ERROR; ++pending) {
    }  // errors of earlier calls are not this upload's
    glGenTextures(1, &m_uName);
    GLStateCache::bindTexture2D(m_uName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment((unsigned long)pixelsWide * info.bits / 8));
    // Reads from `data` at the alignment just set. With null data GL allocates the storage and
    // leaves its contents undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(info.format), GLsizei(pixelsWide), GLsizei(pixelsHigh), 0, info.format,
                 GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for drawing, not only for looks: GL's default minifying filter expects mipmaps, and a
    // texture without them would be incomplete.
    setFilter(GL_LINEAR);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR || m_uName == 0) {
        log("Texture2D: the upload of a %u x %u texture failed (GL error 0x%04X)", pixelsWide, pixelsHigh, error);
        // Deletes the name made above, if there is one, and keeps the object in its empty state.
        releaseGLTexture();
        return false;
    }
    m_dwPixelsWide = pixelsWide;
    m_dwPixelsHigh = pixelsHigh;
    m_stContentSize = contentSize;
    m_ePixelFormat = format;
    // The share of the texture that the content fills: 100 points of content in 128 pixels give
    // 0.78125, so drawing stops before the padding.
    m_fMaxS = contentSize.width / float(pixelsWide);
    m_fMaxT = contentSize.height / float(pixelsHigh);
    return true;
}

void Texture2D::releaseGLTexture() {
    if (m_uName) GLStateCache::deleteTexture(m_uName);
    // Zeroing the name makes a second call harmless, which matters as both initWithData and the
    // destructor call this.
    m_uName = 0;
    m_dwPixelsWide = m_dwPixelsHigh = 0;
    m_stContentSize = Size();
    m_fMaxS = m_fMaxT = 0.0f;
}

void Texture2D::setFilter(GLint filter) {
    if (!m_uName) return;
    GLStateCache::bindTexture2D(m_uName);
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
    // An A8 texture holds only alpha, so it is drawn with a program of its own.
    const char* key = m_ePixelFormat == PixelFormat::A8 ? GLProgramCache::kPositionTextureA8Color
                                                          : GLProgramCache::kPositionTextureColor;
    const GLProgram* program = GLProgramCache::getInstance()->programForKey(key);
    if (!m_uName || !program || !program->isLinked()) return;
    // Strip order: lower left, lower right, upper left, upper right; the image's
    // first row is at the top.
    const GLfloat positions[] = {rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMinY(),
                                 rect.getMinX(), rect.getMaxY(), rect.getMaxX(), rect.getMaxY()};
    // The lower corners take m_fMaxT and the upper ones 0, which puts the first row at the top in
    // y-up coordinates.
    const GLfloat texCoords[] = {0.0f, m_fMaxT, m_fMaxS, m_fMaxT, 0.0f, 0.0f, m_fMaxS, 0.0f};
    const Color4B colors[] = {color, color, color, color};

    program->use();
    program->setUniformsForBuiltins();
    // Premultiplied colours already contain their alpha; multiplying by it again would darken
    // translucent edges.
    GLStateCache::blendFunc(m_bPremultipliedAlpha ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLStateCache::bindTexture2D(m_uName);
    GLStateCache::enableVertexAttribs(GLStateCache::kVertexAttribFlagPosition | GLStateCache::kVertexAttribFlagColor |
                                      GLStateCache::kVertexAttribFlagTexCoords);
    // These pointers refer to local arrays. That works because glDrawArrays reads client memory
    // before it returns; they must not be used for a later draw.
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLProgram::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Texture2D::drawAtPoint(const Vec2& point) const {
    // The point is the lower left corner, and the image is drawn at its content size.
    drawInRect(Rect(point.x, point.y, m_stContentSize.width, m_stContentSize.height));
}

}  // namespace eng
