#include "XUI/Control/XProssBar.h"

#include "XBase/XCatch.h"

bool XProssBar::OnCreate() {
    try {
        m_dwPerValue = 1;
        m_byBarCount = 1;
        m_dwValue = 0;
        m_byImages = 0;
        return XPooledWindow<XProssBar>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

bool XProssBar::AddBar(const char* frame) {
    if (!frame || !*frame || m_byImages >= kMaxBars) return false;
    ++m_byImages;
    return true;
}

void XProssBar::CalPross(unsigned long value) {
    m_dwValue = value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
}
