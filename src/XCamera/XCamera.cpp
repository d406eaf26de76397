#include "XCamera/XCamera.h"

#include "XBase/XCallStamp.h"
#include "XBase/XCatch.h"

void XCamera::SetViewSize(int width, int height) {
    try {
        m_nViewW = width;
        m_nViewH = height;
        m_nHalfW = width / 2;
        m_nHalfH = height / 2;
        m_dwViewStamp = XCallStamp::Next();
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XCamera::GetRenderPos(float& x, float& y, int w, int h, int parallax) {
    try {
        const float scale = float(parallax) / 1000.0f;
        x = x - m_fX * scale + m_fShakeX;
        y = y - m_fY * scale + m_fShakeY;
        return x + float(w) > 0.0f && x < float(m_nViewW) && y + float(h) > 0.0f && y < float(m_nViewH);
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XCamera::PosRenderToScenen(float& x, float& y) {
    try {
        x += m_fX;
        y += m_fY;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XCamera::Effect(unsigned short id) {
    try {
        m_wEffectID = id;
        ++m_dwEffectCount;
    } catch (...) {
        X_LOG_CATCH();
    }
}
