/*
 * Keeps the one current receiver and ties the soft keyboard to it: attach and detach switch the
 * receiver, then tell it through its callbacks, and dispatchTyped drains the typed queue into it.
 */
#include "engine/text/IMEDispatcher.h"

#include "engine/text/IMEDelegate.h"
#include "platform/TypedInput.h"

namespace eng {

IMEDispatcher& IMEDispatcher::instance() {
    static IMEDispatcher s_oDispatcher;
    return s_oDispatcher;
}

bool IMEDispatcher::attach(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (m_pAttached != delegate) {
        // With no previous receiver this passes null, which detach turns away without closing
        // anything.
        detach(m_pAttached);
        m_pAttached = delegate;
        delegate->didAttachWithIME();
    }
    plat::openKeyboard();
    delegate->keyboardWillShow();
    delegate->keyboardDidShow();
    return true;
}

bool IMEDispatcher::detach(IMEDelegate* delegate) {
    if (!delegate || m_pAttached != delegate) return false;
    // Cleared before the callbacks, so a detach called from inside one returns false instead of
    // recursing.
    m_pAttached = nullptr;
    plat::closeKeyboard();
    delegate->keyboardWillHide();
    delegate->keyboardDidHide();
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchTyped() {
    // Each entry goes to the receiver of its moment: Enter may detach it.
    for (const plat::TypedInput::Entry& entry : plat::TypedInput::instance().take()) {
        // The queue is already taken, so entries after a detach are dropped, not kept for the next
        // receiver.
        if (!m_pAttached) continue;
        if (entry.m_bBack)
            m_pAttached->deleteBackward();
        else
            m_pAttached->insertText(entry.m_szText.data(), int(entry.m_szText.size()));
    }
}

}  // namespace eng
