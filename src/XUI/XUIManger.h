#pragma once
// The UI manager, in its least form: the touch-began mark that the application
// shell clears when the game comes back to the foreground (a touch that began
// before the switch never ends), and the guide window that holds the back and
// menu keys. The windows come with the UI's own issue.
#include <cstdint>

class XBaseWindow;

class XUIManger {
public:
    XUIManger() = delete;

    static uint8_t m_byTouchBegin;  // set while a touch that the UI took is down
    static XBaseWindow* m_pGuildWnd; // the guide window while one is shown
};
