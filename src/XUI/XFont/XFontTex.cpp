#include "XUI/XFont/XFontTex.h"

uint16_t XFontTex::m_owUsed = 0;
