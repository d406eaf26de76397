#pragma once
// The UI manager, in its least form: the touch-began mark that the application
// shell clears when the game comes back to the foreground (a touch that began
// before the switch never ends). The windows come with the UI's own issue.
#include <cstdint>

class XUIManger {
public:
    XUIManger() = delete;

    static uint8_t m_byTouchBegin;  // set while a touch that the UI took is down
};
