#include "Role/XRole.h"

#include "XBase/XCallStamp.h"

uint32_t XRole::m_dwInitStamp = 0;

int XRole::Initialize() {
    return XCallStamp::Mark(m_dwInitStamp);
}
