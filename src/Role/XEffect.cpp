#include "Role/XEffect.h"

#include "XBase/XCallStamp.h"

uint32_t XEffect::m_dwInitStamp = 0;

int XEffect::Initialize() {
    return XCallStamp::Mark(m_dwInitStamp);
}
