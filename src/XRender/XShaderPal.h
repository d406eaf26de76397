#pragma once
// The palette lookup of palettised frames: the index texture on unit 0 (its
// alpha is the index / 255), the alpha texture on unit 1, the 256 x 1 palette
// on unit 2. One shared instance, made by the sprite's first such draw.
#include "XRender/XShader.h"

class XShaderPal : public XShader {
public:
    XShaderPal();
    ~XShaderPal() override;

    // Points u_texAlpha at unit 1 and u_texPal at unit 2.
    void RunBeforeDraw() override;
    void Reload() override;
    virtual void UseShader();

    XGLProgram* m_pProgram = nullptr;  // null: the shader is inert

private:
    int m_nTexAlpha = -1;
    int m_nTexPal = -1;
};
