#include "XUI/XShowUILine.h"

uint8_t g_ShowUILine = 0;
