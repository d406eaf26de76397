#pragma once
// A white silhouette: (a, a, a, a) with a = texel alpha times f_alpha, clear
// where the texel's alpha is at most 0.003. No drawing makes one.
#include "XRender/XShader.h"

class XShaderWhite : public XShader {
public:
    XShaderWhite();
    ~XShaderWhite() override;

    void RunBeforeDraw() override;
    void Reload() override;

    float m_fAlpha = 1.0f;
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nAlpha = -1;
};
