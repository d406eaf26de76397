#pragma once
// The weather, in its least form: the type and lightning state, the flags the
// game scene's GL rebuild touches and the calls the map makes each tick and
// frame. The weather's own issue completes it with the snow and rain layers,
// the lightning and their textures.
#include <cstdint>

#include "XBase/XSingleton.h"

class XWeather : public XSingleton<XWeather> {
public:
    // 0 none, 1 and 2 snow, 3 rain; the same type again does nothing; the
    // first use of a type marks it in the built-types mask.
    void SetType(unsigned char type);
    // Stores the value; the first call marks the lightning texture built.
    void Lightning(unsigned short value);
    // After a GL context loss: the lightning and the current type are built
    // again with the rebuild flag set, so existing batch nodes are reused.
    void Rebuild();
    // One logic tick: the camera's horizontal scroll of the tick and the time
    // step in seconds. Nothing yet.
    void Run(short scrollX, float step);
    // The layers over the map (lightning, flash, snow or rain). Nothing yet.
    void DrawFront();
    // The rain's ground splashes, drawn behind the map objects. Nothing yet.
    void DrawSplashes();
    // Whether particles are still run and the type is rain: the map then
    // draws the splashes.
    bool IsRaining() const { return m_wAlive != 0 && m_byType == 3; }

    uint8_t m_byType = 0;
    uint8_t m_byBuiltTypes = 0;     // bit n: the textures of type n are built
    uint16_t m_wLightning = 0;
    uint16_t m_wAlive = 0;          // non-zero while particles must be run
    uint8_t m_byLightningBuilt = 0;
    uint8_t m_byReloading = 0;      // 255 while textures are rebuilt in place
    uint32_t m_dwRebuilds = 0;      // rebuilds run, and how many built under the flag
    uint32_t m_dwBuiltReloading = 0;

private:
    // A build of textures: counted as made in place while the flag is set.
    void Built();
};
