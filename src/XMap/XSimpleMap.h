#pragma once
// A map's decoration layers shown inside a UI panel: loaded from Map.xls like
// a town, but the camera is left alone, nothing runs per tick and only the
// texture decorations are drawn, at the panel's origin, scale and opacity.
#include <cstdint>

#include "XMap/XMap.h"

class XSimpleMap : public XMap {
public:
    // A new map loaded from its Map.xls row, with touches on; null when the
    // row or its decoration table cannot be had.
    static XSimpleMap* CreateByID(unsigned short mapId);

    int GetType() override;
    // Nothing per tick: -1.
    int OnFrame() override;
    // Layers 0 to 7, every texture entry at the panel's parameters.
    void visit() override;

    // Written by the panel before each draw.
    float m_fOriginX = 0;  // screen position of the map's origin
    float m_fOriginY = 0;
    float m_fShiftX = 0;   // extra horizontal shift
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    int32_t m_nViewW = 0;  // size of the panel area
    int32_t m_nViewH = 0;
    uint8_t m_byAlpha = 255;
};
