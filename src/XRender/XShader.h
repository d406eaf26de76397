#pragma once
// The interface of the effect shaders: small fragment stages that replace the
// engine's default one for particular drawing (palette lookup, soul, stroke,
// heat haze, bloom, flat colour, white silhouette). Each shader owns one pooled
// XGLProgram, compiles it in Reload, keeps its uniform locations and the values
// to upload, and registers itself in m_apShader so that ReloadAll rebuilds every
// program after a GL context loss.
//
// A shader registers at the end of its constructor when the pool gave it a
// program. Without one it stays unregistered and inert: none of its operations
// does anything. The table has 16 entries; a shader that finds it full gives its
// program back and is inert too, so every live program is one that ReloadAll
// rebuilds. A destroyed shader leaves the table (only at exit in the game; a
// shader of a test goes earlier). GL thread only.
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace eng {
class Node;
}
class XGLProgram;

class XShader {
public:
    static constexpr uint8_t kMaxShader = 16;

    XShader() = default;
    XShader(const XShader&) = delete;
    XShader& operator=(const XShader&) = delete;

    // Uploads the stored uniform values to the program, which must be current.
    virtual void RunBeforeDraw() = 0;
    virtual void Release();
    // (Re)builds the program and resets the values that a rebuild sets.
    virtual void Reload() = 0;
    // No shader keeps its source as text: null.
    virtual const char* GetShaderStr();
    virtual void InitForNode(eng::Node* node, XGLProgram* program);
    virtual ~XShader();

    // Reload of every registered shader, in registration order.
    static void ReloadAll();

    static XShader* m_apShader[kMaxShader];
    static uint8_t m_byNum;  // shaders registered

protected:
    // Every subclass keeps, in this order, its uniform values, its program and
    // the locations of its uniforms, and builds on these helpers, which catch
    // and log what they meet.

    // A program from the pool, or null.
    static XGLProgram* TakeProgram();
    // The end of a constructor: with a program, Reload and registration (its
    // size counted); a full table gives the program back (null after).
    void Start(XGLProgram*& program, uint32_t size);
    // The destructor's count: a registered shader (one with a program) counted itself.
    static void Finish(const XGLProgram* program, uint32_t size);
    // The rebuild: the engine's standard vertex stage and `fragment`, the
    // standard attributes, link, built-ins, this shader as owner, then the
    // locations by name (-1 for a uniform the program does not have). False,
    // with nothing done, without a program.
    bool Rebuild(XGLProgram* program, const char* fragment,
                 std::initializer_list<std::pair<int*, const char*>> uniforms);
    // Float uniforms of the program, which is current; nothing without one.
    static void Upload(const XGLProgram* program, std::initializer_list<std::pair<int, float>> values);
    // Current, with the built-in uniforms (UseShader of the full-screen and
    // palette shaders); nothing without a program.
    static void Use(const XGLProgram* program);
};
