#pragma once
// One flat colour (f_cr, f_cg, f_cb): at f_alpha up to 0.003 a silhouette with
// the texel's alpha, above it the whole quad at alpha f_alpha. Made, its
// program kept, by the first draw of a cut texture sheet.
#include "XRender/XShader.h"

class XShaderColor : public XShader {
public:
    XShaderColor();
    ~XShaderColor() override;

    void RunBeforeDraw() override;
    void Reload() override;

    float m_fAlpha = 1.0f;
    float m_fCr = 0.0f;
    float m_fCg = 0.0f;
    float m_fCb = 0.0f;
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nAlpha = -1;
    int m_nCr = -1;
    int m_nCg = -1;
    int m_nCb = -1;
};
