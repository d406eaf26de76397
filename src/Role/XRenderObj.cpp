/*
 * Default drawing hooks: empty passes, and a visibility that stays 255.
 */
#include "Role/XRenderObj.h"

void XRenderObj::OnDrawSoul() {}

void XRenderObj::OnDrawShadow() {}

void XRenderObj::SetEnableSee(unsigned char) {}

unsigned char XRenderObj::GetEnableSee() { return 255; }
