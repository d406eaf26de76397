#pragma once
// What the two panel classes share: the position scale that a full-screen
// panel hands on to the windows attached to it, and the reading of a panel
// element (XPanelReader). T is the panel class; T::kInitFailText its failure
// log.
#include "XBase/XCatch.h"
#include "XUI/Control/XPanelReader.h"
#include "XUI/Control/XPooledWindow.h"

template <typename T>
class XPanelWindow : public XPooledWindow<T> {
public:
    bool OnCreate() override {
        try {
            m_fPosScaleX = 1.0f;
            m_fPosScaleY = 1.0f;
            return XPooledWindow<T>::OnCreate();
        } catch (...) {
            X_LOG_CATCH();
        }
        return false;
    }

    void GetPosScale(float& sx, float& sy) override {
        try {
            sx = m_fPosScaleX;
            sy = m_fPosScaleY;
        } catch (...) {
            X_LOG_CATCH();
        }
    }

    bool InitByXml(tinyxml2::XMLElement* element) override {
        try {
            return XPanelReader::Read(*this, element, m_fPosScaleX, m_fPosScaleY, T::kInitFailText);
        } catch (...) {
            X_LOG_CATCH();
        }
        return false;
    }

    float m_fPosScaleX = 1.0f;  // design units of the layout to the screen's
    float m_fPosScaleY = 1.0f;
};
