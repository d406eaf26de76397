/*
 * Builds a GL program in stages and guards each use of its names by the context generation. The
 * order is initWithSources, attribute bindings, link, updateUniforms; build runs them all and
 * stops at the first failure. The generation stored at the start decides later whether names are
 * deleted through GL or just dropped, and whether the program counts as linked. Uniform uploads go
 * to whichever program is current, so use() comes before them.
 */
#include "engine/gl/GLProgram.h"

#include <string>

#include "engine/gl/GLContext.h"
#include "engine/gl/GLStateCache.h"
#include "engine/base/Log.h"
#include "engine/gl/MatrixStack.h"

namespace eng {
namespace {

const char* const kVertPrefix = "precision highp float;\nuniform highp mat4 u_MVPMatrix;\n";
// The matrix is a vertex-stage input only: highp is optional in fragment stages.
const char* const kFragPrefix = "precision mediump float;\n";

// GL's info log of a shader or program.
template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the closing zero, so 1 means an empty log.
    if (length <= 1) return "(no report)";
    std::string text(size_t(length), '\0');
    getLog(object, length, nullptr, text.data());
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

}  // namespace

GLProgram::~GLProgram() {
    reset();
}

GLuint GLProgram::compile(GLenum stage, const char* source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    if (!source) {
        log("GLProgram: no %s shader source", stageName);
        return 0;
    }
    GLuint shader = glCreateShader(stage);
    if (!shader) {
        log("GLProgram: glCreateShader(%s) failed (0x%04X); is a GL context current?", stageName, glGetError());
        return 0;
    }
    // GL joins the two strings into one source, prefix first, so a shader can use u_MVPMatrix
    // without declaring it. A #version line in the source would come too late, as it must precede
    // everything else.
    const char* sources[] = {stage == GL_VERTEX_SHADER ? kVertPrefix : kFragPrefix, source};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return shader;
    log("GLProgram: the %s shader does not compile: %s", stageName,
        infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    glDeleteShader(shader);
    return 0;
}

bool GLProgram::initWithSources(const char* vertexSource, const char* fragmentSource) {
    // Must run before the new generation is stored. reset compares the old generation to decide on
    // deletion; with the new one already in place, names from a lost context would look live and
    // their numbers could delete objects of the present context.
    reset();
    m_dwGeneration = GLContext::generation();
    m_uVertShader = compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is compiled only after the vertex stage succeeded, so a zero fragment
    // shader stands for a failure of either one.
    m_uFragShader = m_uVertShader ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!m_uFragShader) {
        deleteShaders();
        return false;
    }
    m_uProgram = glCreateProgram();
    if (!m_uProgram) {
        log("GLProgram: glCreateProgram failed (0x%04X)", glGetError());
        deleteShaders();
        return false;
    }
    glAttachShader(m_uProgram, m_uVertShader);
    glAttachShader(m_uProgram, m_uFragShader);
    return true;
}

void GLProgram::bindAttribLocation(const char* name, GLuint index) {
    // GL applies the binding at the next link; a program already linked keeps its old indices.
    if (m_uProgram) glBindAttribLocation(m_uProgram, index, name);
}

void GLProgram::bindStandardAttribs() {
    bindAttribLocation(kAttribNamePosition, kAttribPosition);
    bindAttribLocation(kAttribNameColor, kAttribColor);
    bindAttribLocation(kAttribNameTexCoords, kAttribTexCoords);
}

bool GLProgram::link() {
    if (!m_uProgram) {
        log("GLProgram: link without a compiled program");
        return false;
    }
    glLinkProgram(m_uProgram);
    // A linked program no longer needs its shader objects, so they go whatever the result. Linking
    // again therefore takes a new initWithSources. A program that failed to link keeps its name
    // until reset.
    deleteShaders();
    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    m_bLinked = status == GL_TRUE;
    if (!m_bLinked) log("GLProgram: program %u does not link: %s", m_uProgram,
                        infoLog(m_uProgram, glGetProgramiv, glGetProgramInfoLog).c_str());
    return m_bLinked;
}

void GLProgram::updateUniforms() {
    // Yields -1 unless the link succeeded, and also when the shader never uses the matrix; uploads
    // to it are then skipped.
    m_nMVPLocation = uniformLocation(kUniformNameMVPMatrix);
}

bool GLProgram::build(const char* vertexSource, const char* fragmentSource) {
    if (!initWithSources(vertexSource, fragmentSource)) return false;
    bindStandardAttribs();
    if (!link()) return false;
    updateUniforms();
    return true;
}

bool GLProgram::ownsLiveNames() const { return m_dwGeneration == GLContext::generation(); }

bool GLProgram::isLinked() const { return m_bLinked && ownsLiveNames(); }

void GLProgram::deleteShaders() {
    const bool live = ownsLiveNames();
    for (GLuint* shader : {&m_uVertShader, &m_uFragShader}) {
        if (!*shader) continue;
        // Detached first, because GL only marks an attached shader for deletion and keeps it as
        // long as the program holds it.
        if (live && m_uProgram) glDetachShader(m_uProgram, *shader);
        if (live) glDeleteShader(*shader);
        *shader = 0;
    }
}

void GLProgram::reset() {
    deleteShaders();
    // A lost context's name may be a program of the new one by now.
    if (m_uProgram && ownsLiveNames()) GLStateCache::deleteProgram(m_uProgram);
    // Cleared whether or not GL was called, so a second reset, such as the destructor's, finds
    // nothing to delete.
    m_uProgram = 0;
    m_nMVPLocation = -1;
    m_bLinked = false;
}

void GLProgram::use() const {
    // After a context loss the stored number may name another program, so 0 is bound instead.
    GLStateCache::useProgram(ownsLiveNames() ? m_uProgram : 0);
}

void GLProgram::setUniformsForBuiltins() const {
    // The model-view matrix is on the right and so reaches the vertices first, then the
    // projection.
    setMVPMatrix(MatrixStack::projection().top() * MatrixStack::modelView().top());
}

void GLProgram::setMVPMatrix(const Mat4& matrix) const { setUniformMatrix4(m_nMVPLocation, matrix.m); }

GLint GLProgram::uniformLocation(const char* name) const {
    // Asking GL about an unlinked program raises a GL error, so the guard answers -1 without the
    // call.
    return isLinked() && name ? glGetUniformLocation(m_uProgram, name) : -1;
}

void GLProgram::setUniform1i(GLint location, GLint value) {
    // The flush has to come before the upload, or quads already queued would be drawn with the new
    // value. It happens even when the location is -1; the other setters follow the same order.
    GLStateCache::flush();
    if (location >= 0) glUniform1i(location, value);
}

void GLProgram::setUniform1f(GLint location, GLfloat value) {
    GLStateCache::flush();
    if (location >= 0) glUniform1f(location, value);
}

void GLProgram::setUniform2f(GLint location, GLfloat x, GLfloat y) {
    GLStateCache::flush();
    if (location >= 0) glUniform2f(location, x, y);
}

void GLProgram::setUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    GLStateCache::flush();
    if (location >= 0) glUniform4f(location, x, y, z, w);
}

void GLProgram::setUniformMatrix4(GLint location, const GLfloat* matrix) {
    GLStateCache::flush();
    // ES 2.0 accepts only GL_FALSE for transpose, so the 16 floats must already be column-major,
    // as Mat4 stores them.
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

}  // namespace eng
