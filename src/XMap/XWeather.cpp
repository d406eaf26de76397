#include "XMap/XWeather.h"

#include "XBase/XCatch.h"

void XWeather::SetType(unsigned char type) {
    try {
        if (type == m_byType) return;
        m_byType = type;
        const uint8_t byBit = uint8_t(1u << (type & 7));
        if (type == 0 || (m_byBuiltTypes & byBit)) return;
        m_byBuiltTypes |= byBit;
        Built();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::Lightning(unsigned short value) {
    try {
        m_wLightning = value;
        if (m_byLightningBuilt) return;
        m_byLightningBuilt = 255;
        Built();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::Rebuild() {
    try {
        m_byReloading = 255;
        m_byLightningBuilt = 0;
        Lightning(m_wLightning);
        const uint8_t byFormer = m_byType;
        m_byType = 0;
        m_byBuiltTypes = 0;
        SetType(byFormer);
        m_byReloading = 0;
        ++m_dwRebuilds;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XWeather::Run(short, float) {}

void XWeather::DrawFront() {}

void XWeather::DrawSplashes() {}

void XWeather::Built() {
    if (m_byReloading) ++m_dwBuiltReloading;
}
