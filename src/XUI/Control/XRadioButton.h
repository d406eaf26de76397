#pragma once
// The check or radio button, in the part its group stands on: the selected
// flag, the link to the group that handles its taps, and SELECT_CHANGED on
// every change of the flag.
#include "XUI/Control/XPooledWindow.h"

class XRadioButton;
class XRadioButtonGroup;

template <>
struct XMemPoolBlock<XRadioButton> {
    static constexpr uint16_t value = 16;
};

class XRadioButton : public XPooledWindow<XRadioButton> {
public:
    static constexpr const char* kControlName = "XRadioButton";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToRadioButton";

    bool OnCreate() override;

    // A changed value is stored and raises SELECT_CHANGED; an equal one does nothing.
    void SetSelect(bool bSelect);
    bool GetIsSelect() const { return m_bySelected != 0; }
    void SendSelectChangedEvent();

    // The group link; null removes it. The groups' member lists follow it.
    void SetGroup(XRadioButtonGroup* pGroup);
    XRadioButtonGroup* GetGroup() const { return m_pGroup; }

    // A button going back to its pool leaves no group linked to it or naming it
    // as selected, so a reused button is nobody's member.
    void ReleaseOwned();

private:
    uint8_t m_bySelected = 0;               // 1 while selected
    XRadioButtonGroup* m_pGroup = nullptr;  // the group that handles taps, or none
};
