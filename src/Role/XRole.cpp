#include "Role/XRole.h"

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"

uint32_t XRole::m_dwInitStamp = 0;

XRole::XRole() {
    m_byTypeA = 1;
    XMemLog::m_dwNew += uint32_t(sizeof(XRole));
}

XRole::~XRole() { XMemLog::m_dwNew -= uint32_t(sizeof(XRole)); }

int XRole::Initialize() {
    return XCallStamp::Mark(m_dwInitStamp);
}

int XRole::OnFrame() { return 0; }

bool XRole::NeedRemove() { return false; }

void XRole::Release() {}

void XRole::Cleanup() {}

void XRole::OnDraw() {}

bool XRole::OnHurt(XEffect*, bool) { return false; }

void XRole::OnHit(XEffect*, XRole*) {}
