/*
 * Defines the shared connection state, which starts at 0.
 */
#include "XNet/XOffLine.h"

uint8_t g_byOffLine = 0;
