/*
 * Draws a map's decoration layers at the panel's parameters, relying on XMap's CreateLoaded for
 * the loading and doing no work per tick.
 */
#include "XMap/XSimpleMap.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"

XSimpleMap* XSimpleMap::CreateByID(unsigned short mapId) { return CreateLoaded<XSimpleMap>(mapId); }

int XSimpleMap::GetType() { return TYPE_SIMPLE; }

int XSimpleMap::OnFrame() { return -1; }

void XSimpleMap::visit() {
    try {
        for (uint8_t layer = 0; layer < LAYERS; ++layer) {
            // Taken by reference, so the cut below is stored in the map: an oversized count is
            // logged once, and the loop stays within LAYER_ENTRIES.
            uint16_t& count = m_anSpriteNum[layer];
            if (count > LAYER_ENTRIES) {
                XDirector::DebugLog("[XSimpleMap::visit] m_anSpriteNum[%d] MapSprObj [%d] over [%d]!", layer, count,
                                    LAYER_ENTRIES);
                count = LAYER_ENTRIES;
            }
            for (uint16_t i = 0; i < count; ++i)
                m_astSprObj[layer][i].Draw(m_fOriginX, m_fOriginY, m_fScaleX, m_fScaleY, m_byAlpha, m_fShiftX);
        }
    } catch (...) {
        X_LOG_CATCH();
    }
}
