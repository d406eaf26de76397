#pragma once
// A resource user counted by its owners (animations, animation tables, texture
// sheets): the first reference loads it and the last one releases it.
//
// Loads and releases run along chains (an animation loads the animations of
// the effects its frames spawn), and downloaded data can make a chain come
// back to an object that is still loading (an effect that spawns itself, a
// cycle a -> b -> a). A reference asked for while the object's own load or
// release runs is skipped: it neither loads again nor counts, so the cycle
// ends and its back edge holds nothing; the matching drop during the release
// finds the count already at 0 and changes nothing.
#include <cstdint>

class XResObj {
public:
    XResObj() = default;
    virtual ~XResObj();

    // Runs on the 0 -> 1 transition of the count.
    virtual void OnLoad() = 0;
    // Runs on the 1 -> 0 transition of the count.
    virtual void OnRelease() = 0;

    // One more reference; the first one loads.
    void AddRef();
    // One reference less; the last one releases, and none left changes nothing.
    void DelRef();

    uint32_t m_dwRef = 0;
    uint8_t m_byBusy = 0;  // 1 while OnLoad or OnRelease runs
};
