#pragma once
// A head plate's name as its name label shows it, as narrow characters (for
// ASCII names; "" without a plate or a name), and, for stages without fonts,
// whether the plate shows a name label at all.
#include <string>

#include "XUI/Control/XHeadEffect.h"
#include "XUI/Control/XLabel.h"
#include "support/RenderText.h"

namespace xtest {

inline std::string PlateName(const XHeadEffect* plate) {
    return plate && plate->m_pNameLabel ? RenderText(plate->m_pNameLabel->m_pRenderString) : std::string();
}

inline bool PlateNamed(const XHeadEffect* plate) {
    const XLabel* name = plate ? plate->m_pNameLabel : nullptr;
    return name && name->IsShown() && name->GetParentWindow() == plate;
}

}  // namespace xtest
