#include "Role/Animation/XDrawTex.h"

#include "Role/Animation/XTexTableReader.h"
#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XHelper/XTable/XTableFile.h"
#include "XRender/XDirector.h"

XDrawTex* XDrawTex::m_oapTex[kTables] = {};

XDrawTex::XDrawTex(uint16_t index, uint16_t width, uint16_t height)
    : m_wIndex(index), m_wWidth(width), m_wHeight(height) {
    XMemLog::m_dwNew += uint32_t(sizeof(*this));
}

XDrawTex::~XDrawTex() {
    delete[] m_pdwCutRows;
    delete[] m_pwSheets;
    delete[] m_ppBatch;
    delete[] m_ppBatchMirror;
    XMemLog::m_dwNew -= uint32_t(sizeof(*this)) + m_dwExtra;
}

void XDrawTex::Initialize() {
    try {
        XTexTableReader::Read();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::DumpUsedInfo() {
    try {
        XDirector::DebugLog("XDrawTex::DumpUsedInfo : ");
        for (uint32_t n = 0; n < kTables; ++n) {
            const XDrawTex* tex = m_oapTex[n];
            if (!tex || tex->m_dwRef == 0) continue;
            const char* name = XTableFile::stTblXSpr.GetString(n, 0);
            XDirector::DebugLog("[%d]ref[%d]%s", int(n), int(tex->m_dwRef), name ? name : "");
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XDrawTex::setChildrenScaleY(float y) { m_fChildScaleY = y; }

void XDrawTex::ClearTable() {
    try {
        for (XDrawTex*& tex : m_oapTex) {
            delete tex;
            tex = nullptr;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
