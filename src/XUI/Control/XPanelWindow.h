#pragma once
// What the two panel classes share: the reading of a panel element
// (XPanelReader), the position scale that a full-screen panel hands on to the
// windows attached to it, the script (XPanelScript) with its hooks, and the
// alignment to the parent or the screen. T is the panel class;
// T::kInitFailText its layout failure log.
#include <cstdint>

#include "XBase/XCatch.h"
#include "XBase/XScreenGlobals.h"
#include "XUI/Control/XPanelReader.h"
#include "XUI/Control/XPanelScript.h"
#include "XUI/Control/XPooledWindow.h"

struct lua_State;

template <typename T>
class XPanelWindow : public XPooledWindow<T> {
public:
    bool OnCreate() override {
        try {
            m_byScriptFlag = 0;
            m_pLuaState = nullptr;
            m_fPosScaleX = 1.0f;
            m_fPosScaleY = 1.0f;
            return XPooledWindow<T>::OnCreate();
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
        return false;
    }

    void GetPosScale(float& sx, float& sy) override {
        try {
            sx = m_fPosScaleX;
            sy = m_fPosScaleY;
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

    bool InitByXml(tinyxml2::XMLElement* element) override {
        try {
            return XPanelReader::Read(*this, element, m_fPosScaleX, m_fPosScaleY, T::kInitFailText);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
        return false;
    }

    // Once per hand-out from the pool; a failed run may be tried again.
    void LoadScript(const char* file) {
        try {
            XPanelScript::Load(*this, file, m_pLuaState, m_byScriptFlag);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

    // The script first; a failing one still lets the children be told.
    void OnShow() override {
        try {
            XPanelScript::Show(*this, m_pLuaState, m_byScriptFlag, true);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }
    void OnHide() override {
        try {
            XPanelScript::Show(*this, m_pLuaState, m_byScriptFlag, false);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }
    // The panel's own script only; its children are not told.
    void OnReLoad() override {
        try {
            XPanelScript::Call(*this, m_pLuaState, m_byScriptFlag, XPanelScript::HOOK_RELOAD);
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

    // One coordinate per call: 0-2 left, centre, right; 3-5 top, middle,
    // bottom (y counts upward), against the parent window, or the screen
    // for a panel in a UI layer or in no list. Other styles do nothing.
    void SetStyle(uint8_t style) {
        try {
            float fW = SCR_W;
            float fH = SCR_H;
            if (XBaseWindow* parent = this->GetParentWindow()) {
                fW = parent->m_fW;
                fH = parent->m_fH;
            }
            switch (style) {
                case 0: this->m_fX = 0.0f; break;
                case 1: this->m_fX = (fW - this->m_fW) / 2.0f; break;
                case 2: this->m_fX = fW - this->m_fW; break;
                case 3: this->m_fY = fH - this->m_fH; break;
                case 4: this->m_fY = (fH - this->m_fH) / 2.0f; break;
                case 5: this->m_fY = 0.0f; break;
                default: break;
            }
        } catch (...) {
            X_LOG_CATCH_IN(T::kSourceFile);
        }
    }

    uint8_t m_byScriptFlag = 0;         // XPanelScript::HOOK_*, fixed at load
    lua_State* m_pLuaState = nullptr;   // set once the script has run
    float m_fPosScaleX = 1.0f;          // design units of the layout to the screen's
    float m_fPosScaleY = 1.0f;
};
