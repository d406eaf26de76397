// Weak stand-ins for the loading and drawing bodies of the two table classes,
// which their own files supply: they let the tables link and be tested alone.
// The strong bodies replace them; this file goes once those are in.
#include "Role/Animation/XDrawAnimation.h"
#include "Role/Animation/XDrawTex.h"

#define X_WEAK __attribute__((weak))

X_WEAK void XDrawTex::OnLoad() {}
X_WEAK void XDrawTex::OnRelease() {}
X_WEAK void XDrawTex::Draw(float, float, float, const eng::Color3B&, uint8_t, bool) {}
X_WEAK void XDrawTex::Draw(float, float, float, float, const eng::Color3B&, uint8_t, bool) {}
X_WEAK void XDrawTex::DrawEx(float, float, float, float, const eng::Color3B&, uint8_t, const eng::BlendFunc&, bool,
                             XGLProgram*) {}

X_WEAK void XDrawAnimation::OnLoad() {}
X_WEAK void XDrawAnimation::OnRelease() {}
X_WEAK void XDrawAnimation::OnDraw(uint16_t, float, float, float, const eng::Color3B&, uint8_t, bool) {}
X_WEAK void XDrawAnimation::OnDrawEx(uint16_t, float, float, float, float, const eng::Color3B&, uint8_t,
                                     const eng::BlendFunc&, bool, XGLProgram*) {}
