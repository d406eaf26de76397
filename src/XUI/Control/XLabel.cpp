#include "XUI/Control/XLabel.h"

#include "XBase/XCatch.h"

bool XLabel::OnCreate() {
    try {
        m_szText.clear();
        m_byHAlignment = 0;
        m_byVAlignment = 0;
        m_byFontSize = 0;
        m_fTextOffsetX = 0.0f;
        m_fTextOffsetY = 0.0f;
        return XPooledWindow<XLabel>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLabel::setText(const char* utf8) {
    try {
        m_szText.assign(utf8 ? utf8 : "");
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setHorizontalAlignment(uint8_t alignment) {
    try {
        m_byHAlignment = alignment;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setVerticalAlignment(uint8_t alignment) {
    try {
        m_byVAlignment = alignment;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLabel::setFontSize(uint8_t size) {
    try {
        m_byFontSize = size;
    } catch (...) {
        X_LOG_CATCH();
    }
}
