#pragma once
// A child that a batch node was asked for before its texture arrived: where
// the sprite goes and which rectangle of the texture it shows. Queued on the
// batch node until the delivery turns it into a sprite. Pooled, 1,024 per block.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "engine/base/Types.h"

class XSBNChildInfo;
template <>
struct XMemPoolBlock<XSBNChildInfo> {
    static constexpr uint16_t value = 1024;
};

class XSBNChildInfo : public XMemPool<XSBNChildInfo> {
public:
    XSBNChildInfo();
    ~XSBNChildInfo() override;

    void OnException(const char* file, int line, const char* text) override;
    // Hand-out: every field zeroed.
    bool OnCreate() override;
    void OnRelease() override;

    uint8_t m_byFlipX = 0;   // 255: the sprite is flipped horizontally
    float m_fX = 0.0f;       // position, with anchor (0, 0)
    float m_fY = 0.0f;
    eng::Rect m_stRect;      // the texture rectangle
    XSBNChildInfo* next = nullptr;  // the queue's link
};
