#pragma once
// A resource user counted by its owners (animations, animation tables, texture
// sheets): the first reference loads it and the last one releases it.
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
    void AddRef() {
        if (m_dwRef == 0) OnLoad();
        ++m_dwRef;
    }
    // One reference less; the last one releases, and none left changes nothing.
    void DelRef() {
        if (m_dwRef == 0) return;
        if (--m_dwRef == 0) OnRelease();
    }

    uint32_t m_dwRef = 0;
};
