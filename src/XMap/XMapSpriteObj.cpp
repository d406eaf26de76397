#include "XMap/XMapSpriteObj.h"

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"

XMapSpriteObj::XMapSpriteObj() : m_pEffect(nullptr) { XMemLog::m_dwNew += uint32_t(sizeof(XMapSpriteObj)); }

XMapSpriteObj::~XMapSpriteObj() {
    Cleanup();
    XMemLog::m_dwNew -= uint32_t(sizeof(XMapSpriteObj));
}

void XMapSpriteObj::Reset() { Cleanup(); }

void XMapSpriteObj::Cleanup() {
    m_pEffect = nullptr;
    m_byKind = KIND_EMPTY;
}

void XMapSpriteObj::Draw() {}

void XMapSpriteObj::Draw(float, float, float, float, unsigned char, float) {}

void XMapSpriteObj::OnFrame() {}
