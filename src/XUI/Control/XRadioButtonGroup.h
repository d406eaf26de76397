#pragma once
// Makes radio buttons mutually exclusive: selecting a member deselects the one
// selected before. Membership is made by scripts, never by layouts; the group
// owns none of its buttons. It lists the buttons that link to it so that its
// clean-up can unlink them.
#include <vector>

#include "XUI/Control/XPooledWindow.h"

class XRadioButton;
class XRadioButtonGroup;

template <>
struct XMemPoolBlock<XRadioButtonGroup> {
    static constexpr uint16_t value = 4;
};

class XRadioButtonGroup : public XPooledWindow<XRadioButtonGroup> {
public:
    static constexpr const char* kControlName = "XRadioButtonGroup";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToRadioButtonGroup";

    bool OnCreate() override;

    // Links the button to this group (over a link to another); null does nothing.
    void AddRadioButton(XRadioButton* pButton);
    // Clears the button's link, whichever group it named; the selected button
    // stays, even when it is this one. Null does nothing.
    void DelRadioButton(XRadioButton* pButton);
    // The selected button is deselected, then the given one selected: their
    // SELECT_CHANGED events come in that order. Null does nothing.
    void OnSelected(XRadioButton* pButton);
    // Deselects the selected button, if any; the group then has none.
    void ClearSelectd();

    // Kept by the buttons' link setter: the buttons linked to this group.
    void KeepMember(XRadioButton* pButton);
    void DropMember(XRadioButton* pButton);
    // The button leaves every group handed out: their members and, where it is
    // the selected one, their selection, without any event.
    static void ForgetEverywhere(XRadioButton* pButton);

    // Unlinks every member and forgets the selection, so that neither a
    // member nor a reused group holds the other.
    void ReleaseOwned();

private:
    // The groups handed out and not cleaned up since. Kept here rather than
    // walked in the pool, so that a button's clean-up never makes that pool.
    static std::vector<XRadioButtonGroup*>& InUse();
    void Forget(XRadioButton* pButton);

    XRadioButton* m_pSelected = nullptr;     // the selected button, or none
    std::vector<XRadioButton*> m_apMembers;  // the buttons whose link names this group
};
