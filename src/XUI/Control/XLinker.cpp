/*
 * A touch area with a coloured line and a piece of text data attached. A touch that begins and
 * ends inside the rectangle raises LINKER_SELECT, and the owner can then read the data with
 * getLinkData. m_byChildTouch carries the press from ccTouchBegan to ccTouchEnded.
 */
#include "XUI/Control/XLinker.h"

#include <tinyxml2.h>

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "engine/2d/DrawPrimitives.h"
#include "engine/base/Touch.h"

bool XLinker::OnCreate() {
    try {
        setTextColor(255, 255, 255);
        m_strLinkData.clear();
        return XPooledWindow<XLinker>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLinker::OnRelease() {
    try {
        // Its storage too: a linker waiting in its pool holds no text.
        std::string().swap(m_strLinkData);
        XPooledWindow<XLinker>::OnRelease();
    } catch (...) {
        X_LOG_CATCH();
    }
}

int XLinker::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !IsShown() || !m_byTouchEnable) return 0;
        if (!InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) return 0;
        // Remembers that the press began here; ccTouchEnded ignores a release without it.
        m_byChildTouch = 1;
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

// Moving out does not cancel the press: only the place of release counts, so a finger may leave
// and come back.
void XLinker::ccTouchMoved(eng::Touch*, eng::Event*) {}

void XLinker::ccTouchEnded(eng::Touch* touch, eng::Event*) {
    try {
        if (!touch || !m_byChildTouch) return;
        // Cleared before the position is tested, so a release outside ends the press too, and
        // before the event, so a handler finds the press finished.
        m_byChildTouch = 0;
        if (InClosedRect(touch->getLocationInView(), m_fX, m_fY, m_fW, m_fH)) RaiseEvent(LINKER_SELECT);
    } catch (...) {
        X_LOG_CATCH();
    }
}

bool XLinker::InitByXml(tinyxml2::XMLElement* element) {
    try {
        if (!XPooledWindow<XLinker>::InitByXml(element)) return false;
        unsigned int dwColor = 0;
        // The colour is required: without a readable one the layout is refused, although the base
        // has already taken its attributes.
        if (element->QueryUnsignedAttribute("color", &dwColor) != tinyxml2::XML_SUCCESS) return false;
        setTextColor(uint8_t(dwColor >> 16), uint8_t(dwColor >> 8), uint8_t(dwColor));
        return true;
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XLinker::OnDraw(float x, float y, float scale, uint8_t alpha) {
    try {
        if (!IsShown()) return;
        XPooledWindow<XLinker>::OnDraw(x, y, scale, alpha);
        GetWEAlpha(alpha);
        GetWEScale(scale);
        // drawLine takes neither colour nor width, so both are set just before it.
        eng::DrawPrimitives::setDrawColor(eng::Color4B(m_byColorR, m_byColorG, m_byColorB, alpha));
        eng::DrawPrimitives::setLineWidth(1.0f);
        // The line runs along the edge at m_fY over the full width: with x 10, m_fX 20, m_fW 50
        // and scale 2 it goes from 50 to 150.
        eng::DrawPrimitives::drawLine(eng::Vec2(x + scale * m_fX, y + scale * m_fY),
                                      eng::Vec2(x + scale * (m_fX + m_fW), y + scale * m_fY));
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XLinker::setLinkData(const char* data) {
    try {
        // Null keeps the old data, while an empty string clears it.
        if (data) m_strLinkData = data;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The pointer leads into the linker's own string, so copy the text if it must outlast the next
// setLinkData or the linker's release.
const char* XLinker::getLinkData() const {
    try {
        return m_strLinkData.c_str();
    } catch (...) {
        X_LOG_CATCH();
    }
    return "";
}

void XLinker::setTextColor(uint8_t r, uint8_t g, uint8_t b) {
    try {
        m_byColorR = r;
        m_byColorG = g;
        m_byColorB = b;
    } catch (...) {
        X_LOG_CATCH();
    }
}
