/*
 * Holds the GLSL text of the vertex and fragment stages, one string each, that programs are built
 * from. The stages of a pair meet in their varyings: a fragment stage may read only what its
 * vertex stage declares with the same name and type, or linking fails. The three fragment stages
 * that sample a texture all fit the one textured vertex stage.
 */
#include "engine/gl/Shaders.h"

namespace eng {
namespace shaders {

const char* const kPositionTextureColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* const kPositionTextureColorFrag =
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
    "}\n";

// The weights add up to 1, so white stays 1.0 while pure red becomes 0.299.
const char* const kPositionTextureGrayFrag =
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    vec4 texel = texture2D(u_texture, v_texCoord);\n"
    "    float gray = dot(texel.rgb, vec3(0.299, 0.587, 0.114));\n"
    "    gl_FragColor = vec4(vec3(gray), texel.a) * v_fragmentColor;\n"
    "}\n";

const char* const kPositionTextureA8ColorFrag =
    "varying lowp vec4 v_fragmentColor;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord).a;\n"
    "}\n";

const char* const kPositionColorVert =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "varying lowp vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_fragmentColor = a_color;\n"
    "}\n";

const char* const kPositionColorFrag =
    "varying lowp vec4 v_fragmentColor;\n"
    "void main() {\n"
    "    gl_FragColor = v_fragmentColor;\n"
    "}\n";

// gl_PointSize matters to GL_POINTS alone; u_pointSize is 0 until it is set.
const char* const kPositionUColorVert =
    "attribute vec4 a_position;\n"
    "uniform float u_pointSize;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    gl_PointSize = u_pointSize;\n"
    "}\n";

const char* const kPositionUColorFrag =
    "uniform lowp vec4 u_color;\n"
    "void main() {\n"
    "    gl_FragColor = u_color;\n"
    "}\n";

}  // namespace shaders
}  // namespace eng
