#include "XUI/Control/XHeadEffect.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

bool XHeadEffect::OnCreate() {
    try {
        m_stNameColor = eng::Color3B{255, 255, 255};
        m_awName[0] = 0;
        m_szUtf8[0] = 0;
        m_szTitle[0] = 0;
        return XPooledWindow<XHeadEffect>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XHeadEffect::setNameColor(unsigned char r, unsigned char g, unsigned char b) {
    m_stNameColor = eng::Color3B{r, g, b};
}

void XHeadEffect::SetRoleNameByUnicode(const char* utf16) {
    try {
        uint8_t n = 0;
        if (utf16) {
            for (; n + 1 < kUnits; ++n) {
                uint16_t unit = 0;
                std::memcpy(&unit, utf16 + 2 * n, sizeof unit);
                if (!unit) break;
                m_awName[n] = unit;
            }
        }
        m_awName[n] = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setRoleName(const char* utf8) {
    try {
        size_t n = utf8 ? std::strlen(utf8) : 0;
        if (n >= sizeof m_szUtf8) {
            n = sizeof m_szUtf8 - 1;
            while (n && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;  // a cut character goes whole
        }
        if (n) std::memcpy(m_szUtf8, utf8, n);
        m_szUtf8[n] = 0;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XHeadEffect::setTitle(const char* path) {
    try {
        if (!path || !*path) return;
        const size_t n = std::strlen(path);
        if (n >= sizeof m_szTitle) {
            XDirector::DebugLog("[XHeadEffect::setTitle] path [%s] is too long!", path);
            return;
        }
        std::memcpy(m_szTitle, path, n + 1);
    } catch (...) {
        X_LOG_CATCH();
    }
}
