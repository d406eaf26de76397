/*
 * Keeps one installed maker function and creates effects through it, refusing id 0xFFFF before the
 * maker is called.
 */
#include "XUI/XEffectAnim.h"

XEffectAnim::Maker XEffectAnim::s_pfnMaker = nullptr;

XEffectAnim* XEffectAnim::Create(uint16_t id) {
    if (id == 0xFFFF || !s_pfnMaker) return nullptr;
    return s_pfnMaker(id);
}

XEffectAnim::Maker XEffectAnim::SetMaker(Maker maker) {
    Maker previous = s_pfnMaker;
    s_pfnMaker = maker;
    return previous;
}
