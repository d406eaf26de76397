#pragma once
// The edition globals. The update scene sets both from the packaged edition ini
// before any table loads; the rest of the system only reads them.
#include <cstdint>

// Edition number: 2, 3, 4, 5 and 100 change rules at their points of use.
extern uint16_t g_wChannelNum;

// The editions whose rules differ.
enum XEditionID : uint16_t {
    EDITION_KO = 2,
    EDITION_TW = 3,
    EDITION_TH = 4,
    EDITION_EN = 5,
    EDITION_100 = 100,
};

// Editions 4 and 5 shape their text as Thai.
inline bool XEditionIsThai() { return g_wChannelNum == EDITION_TH || g_wChannelNum == EDITION_EN; }
// Edition 100 has its own rules for rides, bars, outlines and effects.
inline bool XEditionIs100() { return g_wChannelNum == EDITION_100; }
// Payment-table selector: picks the payment table the tables load.
extern uint16_t g_wCharge;
// Resource version a * 100,000,000 + b * 10,000 + c, set by the update scene.
extern uint32_t g_dwResVersion;

// The edition's font file for text: "Tahoma.ttf" in editions 2, 4 and 5 (Thai
// and Latin), "FZY4JW--GB1-0.ttf" in the others.
const char* XEditionFont();
