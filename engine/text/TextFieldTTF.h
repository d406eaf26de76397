#pragma once
// A text label that takes the soft keyboard's input: attachWithIME() makes it
// the input method's receiver (the keyboard opens), detachWithIME() gives the
// input method up (the keyboard closes). By itself it appends typed text, ends
// the entry on Enter and removes the last UTF-8 character on the back key;
// controls built on it override the delegate's operations. Built and
// destroyed with its owner (a base of a control), it detaches when destroyed.
// GL thread only.
#include "engine/text/IMEDelegate.h"
#include "engine/text/LabelTTF.h"

namespace eng {

class TextFieldTTF : public LabelTTF, public IMEDelegate {
public:
    TextFieldTTF() = default;
    ~TextFieldTTF() override;
    TextFieldTTF(const TextFieldTTF&) = delete;
    TextFieldTTF& operator=(const TextFieldTTF&) = delete;

    // false when the input method refused it.
    virtual bool attachWithIME();
    // false when it was not attached.
    virtual bool detachWithIME();
    bool isAttached() const;

    const char* getContentText() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    void keyboardWillShow() override {}
    void keyboardDidShow() override {}
    void keyboardWillHide() override {}
    void keyboardDidHide() override {}
    void didAttachWithIME() override {}
    void didDetachWithIME() override {}
    const char* getString() override;
};

}  // namespace eng
