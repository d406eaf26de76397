/*
 * Keeps one button selected at a time by remembering the last one picked and deselecting it before
 * the next. Joining and leaving go through the button's SetGroup, which calls back KeepMember and
 * DropMember, so link and list change together. A static list of groups in use lets a button being
 * cleaned up be removed from all of them.
 */
#include "XUI/Control/XRadioButtonGroup.h"

#include <algorithm>

#include "XBase/XCatch.h"
#include "XUI/Control/XRadioButton.h"

bool XRadioButtonGroup::OnCreate() {
    try {
        m_pSelected = nullptr;
        InUse().push_back(this);
        return XPooledWindow<XRadioButtonGroup>::OnCreate();
    } catch (...) {
        X_LOG_CATCH();
    }
    return false;
}

void XRadioButtonGroup::AddRadioButton(XRadioButton* pButton) {
    try {
        if (pButton) pButton->SetGroup(this);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButtonGroup::DelRadioButton(XRadioButton* pButton) {
    try {
        if (pButton) pButton->SetGroup(nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Picking the remembered button again deselects and reselects it, raising two events. Membership
// is not checked, and m_pSelected still names the old button while both events run.
void XRadioButtonGroup::OnSelected(XRadioButton* pButton) {
    try {
        if (!pButton) return;
        if (m_pSelected) m_pSelected->SetSelect(false);
        pButton->SetSelect(true);
        m_pSelected = pButton;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButtonGroup::ClearSelectd() {
    try {
        if (!m_pSelected) return;
        m_pSelected->SetSelect(false);
        m_pSelected = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

// The search keeps a button from being listed twice.
void XRadioButtonGroup::KeepMember(XRadioButton* pButton) {
    try {
        if (std::find(m_apMembers.begin(), m_apMembers.end(), pButton) == m_apMembers.end())
            m_apMembers.push_back(pButton);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButtonGroup::DropMember(XRadioButton* pButton) {
    try {
        m_apMembers.erase(std::remove(m_apMembers.begin(), m_apMembers.end(), pButton), m_apMembers.end());
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButtonGroup::ForgetEverywhere(XRadioButton* pButton) {
    try {
        for (XRadioButtonGroup* pGroup : InUse()) pGroup->Forget(pButton);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Made on first use, so a button cleaned up before any group exists walks an empty list.
std::vector<XRadioButtonGroup*>& XRadioButtonGroup::InUse() {
    static std::vector<XRadioButtonGroup*> s_apGroups;
    return s_apGroups;
}

void XRadioButtonGroup::Forget(XRadioButton* pButton) {
    try {
        DropMember(pButton);
        if (m_pSelected == pButton) m_pSelected = nullptr;
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XRadioButtonGroup::ReleaseOwned() {
    try {
        std::vector<XRadioButtonGroup*>& apInUse = InUse();
        apInUse.erase(std::remove(apInUse.begin(), apInUse.end(), this), apInUse.end());
        m_pSelected = nullptr;
        std::vector<XRadioButton*> apMembers;
        // Unlinking calls DropMember on this group, which would erase from the list being walked.
        // Swapping it into a local first leaves that call an empty member list to work on.
        apMembers.swap(m_apMembers);
        for (XRadioButton* pButton : apMembers)
            if (pButton->GetGroup() == this) pButton->SetGroup(nullptr);
    } catch (...) {
        X_LOG_CATCH();
    }
}
