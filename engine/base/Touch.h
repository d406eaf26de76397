#pragma once
// One finger on the screen, known by the id the platform gives it. Locations in
// view are design units with y from the top (the GL view converts frame pixels
// before it hands a touch over); the plain locations are GL coordinates (y from
// the bottom of the design area), through the director.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Touch : public Ref {
public:
    Touch() = default;

    // The new point in view; the previous becomes the last one. The first call
    // also fixes the start point.
    void setTouchInfo(int id, float x, float y);

    int getID() const { return m_nId; }
    Vec2 getLocationInView() const { return m_stPoint; }
    Vec2 getPreviousLocationInView() const { return m_stPrevPoint; }
    Vec2 getStartLocationInView() const { return m_stStartPoint; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Location minus previous location, in GL coordinates.
    Vec2 getDelta() const;

private:
    int m_nId = 0;
    bool m_bStartCaptured = false;
    Vec2 m_stPoint;
    Vec2 m_stPrevPoint;
    Vec2 m_stStartPoint;
};

}  // namespace eng
