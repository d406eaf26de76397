#pragma once
// The full-screen bloom: an X-shaped blur along both diagonals (13 samples,
// weights (4 - |k|) / 28 for k = -3..3) combined with the source, scaled by the
// strength f_param (0.5 to 0.75). Drawn by the screen-copy sprite, which sets
// the screen's pixel size and the strength before each draw.
#include "XRender/XShader.h"

class XShaderBloom : public XShader {
public:
    XShaderBloom();
    ~XShaderBloom() override;

    void RunBeforeDraw() override;
    void Reload() override;
    virtual void UseShader();

    float m_fTexWidth = 1.0f;   // pixels of the picture sampled
    float m_fTexHeight = 1.0f;
    float m_fParam = 0.5f;      // strength
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nTexWidth = -1;
    int m_nTexHeight = -1;
    int m_nParam = -1;
};
