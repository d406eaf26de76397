#pragma once
// The GL program of an effect shader: the engine's program, pooled (4 per
// block), with the shader that compiled it as its owner. A drawing node that
// is handed only the program (for one draw) runs the owner's uniform upload
// through UseForDraw. GL thread only.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "engine/gl/GLProgram.h"

class XShader;

class XGLProgram;
template <>
struct XMemPoolBlock<XGLProgram> {
    static constexpr uint16_t value = 4;
};

class XGLProgram : public eng::GLProgram, public XMemPool<XGLProgram> {
public:
    XGLProgram();
    ~XGLProgram() override;

    // The one-draw convention of the drawing nodes: current, the built-in
    // uniforms, then the owner's values (the owner's RunBeforeDraw).
    void UseForDraw() const;

    void OnException(const char* file, int line, const char* text) override;
    // Hand-out: no owner yet (the shader's Reload sets it).
    bool OnCreate() override;
    void OnRelease() override;

    XShader* m_pOwner = nullptr;  // the shader that compiled the program
};
