#pragma once
// The one after-image both drawing test files record by hand, as the frame
// update would: entry 0 of the ring, the only live one.
#include "Role/XRole.h"

namespace xtest {

inline XRole::tagAfterImage& OneAfterImage(XRole& role, float x, float y, uint8_t act, uint8_t alpha) {
    XRole::tagAfterImage& img = role.m_astAfterImg[0];
    img = XRole::tagAfterImage{};
    img.m_fX = x;
    img.m_fY = y;
    img.m_byAct = act;
    img.m_byAlpha = alpha;
    role.m_byAfterImgHead = 0;
    role.m_byAfterImgCount = 1;
    return img;
}

}  // namespace xtest
