#include "XUI/XUIManger.h"

uint8_t XUIManger::m_byTouchBegin = 0;
XBaseWindow* XUIManger::m_pGuildWnd = nullptr;
