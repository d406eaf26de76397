/*
 * Defines the edition globals, zero until set, and picks the text font.
 */
#include "XHelper/XTable/XEdition.h"

uint16_t g_wChannelNum = 0;
uint16_t g_wCharge = 0;
uint32_t g_dwResVersion = 0;

const char* XEditionFont() {
    return g_wChannelNum == EDITION_KO || XEditionIsThai() ? "Tahoma.ttf" : "FZY4JW--GB1-0.ttf";
}
