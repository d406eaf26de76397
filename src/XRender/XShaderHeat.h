#pragma once
// The full-screen heat haze: every texel read from a place that wobbles with
// sin(100 u^2), sin(100 v^2), scaled by two offsets that drift a little at
// every draw. The steps of the drift are process-wide and keep their values;
// the offsets start at 0 after each Reload. Drawn by the screen-copy sprite.
#include "XRender/XShader.h"

class XShaderHeat : public XShader {
public:
    XShaderHeat();
    ~XShaderHeat() override;

    // Moves the offsets (the random source reverses a step now and then, the bounds
    // +-0.95 always), then uploads them.
    void RunBeforeDraw() override;
    void Reload() override;
    virtual void UseShader();

    static float m_fStepX;  // 0.03 at start
    static float m_fStepY;  // 0.04 at start

    float m_fTexOffsetX = 0.0f;
    float m_fTexOffsetY = 0.0f;
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nTexOffsetX = -1;
    int m_nTexOffsetY = -1;
};
