#pragma once
// An engine texture that can receive resource-loader completions. After the GL
// context is lost the loader refills this same object from its image file, so
// every sprite and batch node that shows it stays valid without rebinding.
// GL thread only.
#include <cstdint>

#include "XRender/XLoader/XEventObj.h"
#include "engine/gl/Texture2D.h"

class XTexture2D : public XEventObj, public eng::Texture2D {
public:
    XTexture2D();
    ~XTexture2D() override;

    // The loader's completion of a reload queued after a context loss (target of
    // XResLoader::AddResReload); `res` is the address of the reload resource, an
    // XResPNG. A loaded resource's image is uploaded into this texture and freed.
    // Refilled or failed (logged), the reload then ends: it is counted in
    // XResLoader::_dwReloaded, the reloading byte is cleared and the reference
    // taken when the reload was queued is given back (it may be the last). A
    // resource that is not decoded yet changes nothing (XTexReload).
    void ResHandle(long res);

    // 0, or 255 while a reload of the texture's image is queued; set by the
    // owner that queues the reload.
    uint8_t m_byReloading = 0;
};
