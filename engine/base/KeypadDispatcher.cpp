/*
 * Passes a back or menu key press on to the registered delegates and reports whether one received
 * it; the list holds plain pointers, so a delegate has to be removed before it is destroyed.
 */
#include "engine/base/KeypadDispatcher.h"

#include "engine/base/KeypadDelegate.h"

namespace eng {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (m_oDelegates.find([delegate](KeypadDelegate* d) { return d == delegate; })) return;
    m_oDelegates.insert(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    m_oDelegates.removeIf([delegate](KeypadDelegate* d) { return d == delegate; });
}

void KeypadDispatcher::removeAllDelegates() { m_oDelegates.clear(); }

bool KeypadDispatcher::dispatchKeypad(KeypadKey key) {
    bool delivered = false;
    m_oDelegates.forEach([key, &delivered](KeypadDelegate* delegate) {
        if (key == KeypadKey::Back)
            delegate->keyBackClicked();
        else
            delegate->keyMenuClicked();
        // Set inside the walk, so with no delegate registered the result stays false.
        delivered = true;
        return true;
    });
    return delivered;
}

}  // namespace eng
