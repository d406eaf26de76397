#pragma once
// A role's soul and after-images: the texel's colour lifted (below half
// brightness) or softened (above), then bluish while f_hurt is below 0.3,
// yellowish below 0.6, reddish above; alpha times f_alpha. The role drawing
// keeps two (after-images, soul) and hands their programs to its sprites as
// one-draw programs.
#include "XRender/XShader.h"

class XShaderSoul : public XShader {
public:
    XShaderSoul();
    ~XShaderSoul() override;

    void RunBeforeDraw() override;
    void Reload() override;

    float m_fAlpha = 1.0f;
    float m_fHurt = 0.0f;
    // Set by the role drawing; no uniform receives them.
    float m_fTexWidth = 0.0f;
    float m_fTexHeight = 0.0f;
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nAlpha = -1;
    int m_nHurt = -1;
};
