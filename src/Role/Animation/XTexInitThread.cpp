#include "Role/Animation/XTexInitThread.h"

#include "XBase/XCallStamp.h"

uint32_t XTexInitThread::m_dwInitStamp = 0;

int XTexInitThread::InitAllAnimation() {
    return XCallStamp::Mark(m_dwInitStamp);
}
