#pragma once
// A role's outline and hurt tint: an opaque texel (alpha 0.8 and more) whose
// neighbour three texels left or right is nearly clear (below 0.2) turns
// yellow-white; any other texel keeps its colour, with blue off while
// f_hurt is above 0.5. f_texHeight and f_alpha are uploaded but unused.
// Handed to the role's sprites as their one-draw program.
#include "XRender/XShader.h"

class XShaderStroke : public XShader {
public:
    XShaderStroke();
    ~XShaderStroke() override;

    void RunBeforeDraw() override;
    void Reload() override;

    float m_fTexWidth = 0.0f;  // pixels of the frame's texture
    float m_fTexHeight = 0.0f;
    float m_fAlpha = 0.01f;
    float m_fHurt = 0.0f;
    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nTexWidth = -1;
    int m_nTexHeight = -1;
    int m_nAlpha = -1;
    int m_nHurt = -1;
};
