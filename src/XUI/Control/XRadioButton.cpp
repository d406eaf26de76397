#include "XUI/Control/XRadioButton.h"

#include "XBase/XCatch.h"
#include "XEvent/XEventID.h"
#include "XUI/Control/XRadioButtonGroup.h"

bool XRadioButton::OnCreate() {
    try {
        m_bySelected = 0;
        m_pGroup = nullptr;
        return XPooledWindow<XRadioButton>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XRadioButton::SetSelect(bool bSelect) {
    try {
        if (GetIsSelect() == bSelect) return;
        m_bySelected = bSelect ? 1 : 0;
        SendSelectChangedEvent();
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SendSelectChangedEvent() {
    try {
        RaiseEvent(SELECT_CHANGED);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::SetGroup(XRadioButtonGroup* pGroup) {
    try {
        if (m_pGroup == pGroup) return;
        if (m_pGroup) m_pGroup->DropMember(this);
        m_pGroup = pGroup;
        if (m_pGroup) m_pGroup->KeepMember(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButton::ReleaseOwned() {
    try {
        SetGroup(nullptr);
        // A group may still name the button as selected after it left the group.
        XRadioButtonGroup::ForgetEverywhere(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}
