#include "XUI/XWindowType.h"

#include "XBase/XCallStamp.h"

uint32_t XWindowType::m_dwInitStamp = 0;

int XWindowType::InitAllType() {
    return XCallStamp::Mark(m_dwInitStamp);
}
