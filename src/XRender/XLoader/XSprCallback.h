#pragma once
// A texture made outside the loader (a sprite's synchronous file load) that is
// registered with the loader so that it is refilled from its file after a GL
// context loss. One record per file name, counted by the sprites that
// registered it (XResLoader::RegSpr / DelSpr). Pooled, 128 per block.
//
// The record holds a reference on its texture while it exists, so a record
// never points at a destroyed texture, whatever its sprites do with theirs.
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XRender/XLoader/XEventObj.h"

namespace eng {
class Texture2D;
}

class XSprCallback;
template <>
struct XMemPoolBlock<XSprCallback> {
    static constexpr uint16_t value = 128;
};

class XSprCallback : public XEventObj, public XMemPool<XSprCallback> {
public:
    XSprCallback();
    ~XSprCallback() override;

    // The reload completion (GL thread): `resource` is the reload resource
    // (an XResPNG of type 1) whose decoded image refills the texture in place;
    // refilled or failed (logged), the reload ends (XTexReload). A record whose
    // last registration was given back meanwhile is freed once its reload ended.
    void ResHandle(long resource);

    // Takes a reference on the texture and keeps it (null lets go).
    void SetTexture(eng::Texture2D* texture);

    void OnException(const char* file, int line, const char* text) override;
    // Hand-out and take-back: not reloading, no count, no texture.
    bool OnCreate() override;
    void OnRelease() override;

    uint8_t m_byReloading = 0;            // 255 while a reload is queued
    uint32_t m_dwRef = 0;                 // registrations still held
    eng::Texture2D* m_pTexture = nullptr; // the texture to refill (referenced)
    char m_szName[360] = {};              // the file name as registered
};
