#include "Role/Animation/XDrawAnimation.h"

#include "Role/Animation/XAniTableReader.h"
#include "Role/Animation/XFrameInfo.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"

XDrawAnimation* XDrawAnimation::m_oapAni[kTables] = {};
uint16_t XDrawAnimation::m_oawCD[kTables] = {};

XDrawAnimation::XDrawAnimation() { XMemLog::m_dwNew += uint32_t(sizeof(*this)); }

XDrawAnimation::~XDrawAnimation() {
    delete[] m_pFrames;
    XMemLog::m_dwNew -= uint32_t(sizeof(*this));
}

void XDrawAnimation::Initialize() {
    try {
        XAniTableReader::Read();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawAnimation::setChildrenScaleY(float y) { m_fChildScaleY = y; }

void XDrawAnimation::ClearTable() {
    try {
        for (XDrawAnimation*& ani : m_oapAni) {
            delete ani;
            ani = nullptr;
        }
        for (uint16_t& cd : m_oawCD) cd = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}
