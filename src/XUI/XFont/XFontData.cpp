/*
 * Gives the two shared glyph rendering settings their starting values.
 */
#include "XUI/XFont/XFontData.h"

uint8_t XFontData::obyFontSize = 24;
uint8_t XFontData::obyFontFix = 0;
