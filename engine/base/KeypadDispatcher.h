#pragma once
// Hands the device's back and menu keys to every registered delegate (layers
// with the keypad switched on), in registration order.
#include <cstddef>
#include "engine/base/DelegateList.h"

namespace eng {

class KeypadDelegate;

enum class KeypadKey : unsigned char { Back, Menu };

class KeypadDispatcher {
public:
    // A delegate already registered is not added twice.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    // Calls keyBackClicked or keyMenuClicked on each delegate; false when there
    // was none.
    bool dispatchKeypad(KeypadKey key);
    size_t delegateCount() const { return m_oDelegates.size(); }

private:
    DelegateList<KeypadDelegate*> m_oDelegates;
};

}  // namespace eng
