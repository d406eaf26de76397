#pragma once
// A receiver of the soft keyboard's input. The input-method dispatcher calls
// these on the GL thread while the receiver is attached.

namespace eng {

class IMEDelegate {
public:
    virtual ~IMEDelegate() = default;

    // The text being edited.
    virtual const char* getContentText() = 0;
    // Typed UTF-8 text of len bytes (not NUL-terminated; Enter comes as "\n").
    virtual void insertText(const char* text, int len) = 0;
    // The back key.
    virtual void deleteBackward() = 0;
    virtual void keyboardWillShow() = 0;
    virtual void keyboardDidShow() = 0;
    virtual void keyboardWillHide() = 0;
    virtual void keyboardDidHide() = 0;
    // Called once the receiver has been attached, or detached.
    virtual void didAttachWithIME() = 0;
    virtual void didDetachWithIME() = 0;
    // The text shown.
    virtual const char* getString() = 0;
};

}  // namespace eng
