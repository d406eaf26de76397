#pragma once
// One linked GL program. Both sources get the engine's prefix in front: the
// default float precision of the stage, and for the vertex stage the built-in
// uniform u_MVPMatrix (projection top times model-view top of the matrix stacks,
// uploaded by setUniformsForBuiltins). Compile and link errors go to the engine log with
// GL's own report. Derived programs (the game's pooled effect programs) build
// with the same calls: initWithSources, bindAttribLocation, link, updateUniforms.
//
// Context loss: the program and shader names belong to the context they were
// made in. After a loss the program is not linked any more (the engine's
// drawing skips it, use() binds no program) and its old names are forgotten,
// never deleted, by the rebuild or reset (the new context hands the same numbers
// out again). GL thread only.
#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/base/Types.h"

namespace eng {

class GLProgram {
public:
    // The standard attribute indices and names.
    static constexpr GLuint kAttribPosition = 0;
    static constexpr GLuint kAttribColor = 1;
    static constexpr GLuint kAttribTexCoords = 2;
    static constexpr const char* kAttribNamePosition = "a_position";
    static constexpr const char* kAttribNameColor = "a_color";
    static constexpr const char* kAttribNameTexCoords = "a_texCoord";
    static constexpr const char* kUniformNameMVPMatrix = "u_MVPMatrix";

    GLProgram() = default;
    virtual ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Compiles both stages and attaches them to a new program (a program held
    // before is deleted first). False, with the compiler's report logged, when a
    // stage does not compile or there is no GL context.
    bool initWithSources(const char* vertexSource, const char* fragmentSource);
    // Before link().
    void bindAttribLocation(const char* name, GLuint index);
    // Binds the standard attribute names to the standard indices.
    void bindStandardAttribs();
    // Links; false with the linker's report logged. The stages are freed either way.
    bool link();
    // Looks up the built-in uniforms; after a successful link().
    void updateUniforms();
    // initWithSources, the standard attributes, link and updateUniforms in one.
    bool build(const char* vertexSource, const char* fragmentSource);
    // Deletes the GL program, or forgets it when its context is lost (a
    // rebuild starts here).
    void reset();

    // Makes the program current (through the GL state cache).
    void use() const;
    // Uploads u_MVPMatrix from the matrix stacks; the program must be current.
    void setUniformsForBuiltins() const;
    // Uploads u_MVPMatrix as given; the program must be current.
    void setMVPMatrix(const Mat4& matrix) const;

    // -1 when the program has no such active uniform. The setters draw the
    // quads the renderer holds first: they were given under the old values.
    GLint uniformLocation(const char* name) const;
    // Uploads to the current program; a location of -1 is ignored, as in GL.
    static void setUniform1i(GLint location, GLint value);
    static void setUniform1f(GLint location, GLfloat value);
    static void setUniform2f(GLint location, GLfloat x, GLfloat y);
    static void setUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
    static void setUniformMatrix4(GLint location, const GLfloat* matrix);

    GLuint getProgram() const { return m_uProgram; }
    // Linked in the current GL context.
    bool isLinked() const;

private:
    // A compiled shader of the stage, or 0 after logging why not.
    static GLuint compile(GLenum stage, const char* source);
    void deleteShaders();
    // Whether the names were made in the current GL context.
    bool ownsLiveNames() const;

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_nMVPLocation = -1;
    uint32_t m_dwGeneration = 0;  // the GL context generation of the names
    bool m_bLinked = false;
};

}  // namespace eng
