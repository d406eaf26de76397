// What the animation code uses of its neighbours in the same change (the
// table readers, the effect table), for as long as their own files are not
// part of the build. Weak: once the real definitions are linked they win.
#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XTexTableReader.h"
#include "Role/XEffect.h"

__attribute__((weak)) XEffect::tagEffInfo XEffect::m_oastEffInfo[XEffect::kMaxEffectID + 1] = {};
__attribute__((weak)) void XAniTableReader::Read() {}
__attribute__((weak)) void XTexTableReader::Read() {}
