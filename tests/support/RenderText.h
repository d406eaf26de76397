#pragma once
// The laid-out code units of a render string as narrow characters, for
// checks on ASCII texts; "" without a string.
#include <cstdint>
#include <string>

#include "XUI/XFont/XRenderString.h"

namespace xtest {

inline std::string RenderText(const XRenderString* text) {
    std::string units;
    if (!text || !text->m_pText) return units;
    for (uint16_t i = 0; i < text->m_wLength; ++i) units += char(text->m_pText[i]);
    return units;
}

}  // namespace xtest
