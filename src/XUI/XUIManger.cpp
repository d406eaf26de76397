#include "XUI/XUIManger.h"

uint8_t XUIManger::m_byTouchBegin = 0;
