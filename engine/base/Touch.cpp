/*
 * Stores a finger's start, previous and current points in view units and converts them through the
 * installed director on each read.
 */
#include "engine/base/Touch.h"

#include "engine/base/Director.h"

namespace eng {

void Touch::setTouchInfo(int id, float x, float y) {
    m_nId = id;
    m_stPrevPoint = m_stPoint;
    m_stPoint = Vec2(x, y);
    // After a first call with (10, 20) all three points are (10, 20), so the delta starts at zero.
    if (!m_bStartCaptured) {
        m_stStartPoint = m_stPoint;
        m_stPrevPoint = m_stPoint;
        m_bStartCaptured = true;
    }
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(m_stPoint); }

Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(m_stPrevPoint); }

Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(m_stStartPoint); }

Vec2 Touch::getDelta() const { return getLocation() - getPreviousLocation(); }

}  // namespace eng
