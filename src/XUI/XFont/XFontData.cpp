#include "XUI/XFont/XFontData.h"

uint8_t XFontData::obyFontSize = 20;
