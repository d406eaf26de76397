#pragma once
// The loader resource of one image: a PNG file, or a JPEG whose transparency
// comes from a second JPEG beside it (the colour name with "a" before the
// extension: icon.jpg -> icona.jpg). The worker decodes the file into m_pImage;
// on the GL thread the first completion uploads that image into m_pTexture
// (UploadImage) and frees it, and every requester shows the same texture
// object, which exists from the request on (a sprite may bind it before its
// pixels arrive). An idle frame drops the texture once nobody but the resource
// and the texture cache holds it; after a GL context loss Reload has it
// refilled in place. As type 1 the same object carries one texture reload
// (no texture of its own). Pooled, 128 per block.
//
// The resource owns one reference on its texture; the texture cache holds
// another once the image is uploaded. A completion does, on the GL thread:
//     XResPNG* res = XResPNG::Cast(XResLoader::Instance()->GetRes(slot));
//     if (!res || !res->m_pTexture || !res->UploadImage()) -> failed
//     ... show res->m_pTexture (retain it while shown)
#include <cstdint>

#include "XBase/XMemPool.h"
#include "XRender/XLoader/XResType.h"

namespace eng {
class Image;
}
class XTexture2D;

class XResPNG;
template <>
struct XMemPoolBlock<XResPNG> {
    static constexpr uint16_t value = 128;
};

class XResPNG : public XResType, public XMemPool<XResPNG> {
public:
    XResPNG();
    ~XResPNG() override;

    // The resource as an XResPNG (a checked downcast), or null.
    static XResPNG* Cast(XResType* res);

    // Only delivered with a texture that no sprite holds: the texture leaves
    // the texture cache and is destroyed, and the resource is released (4).
    void Release() override;
    // With a texture that is not reloading: counts a reload, holds the
    // texture and queues its refilling from the file (XTexture2D::ResHandle).
    void Reload() override;

    void OnException(const char* file, int line, const char* text) override;
    // Hand-out: queued state, no name, no image, no texture.
    bool OnCreate() override;
    // Take-back: queued state; the image and the texture are let go.
    void OnRelease() override;

    // GL thread, Reset: a new empty texture object (reloading 0) in place of
    // any held before.
    void NewTexture();
    // Worker thread, Load: decodes the file into m_pImage; 1 or 0 (logged).
    int LoadImage();
    // GL thread, in a completion: uploads a decoded image into m_pTexture
    // through the texture cache under the resource's name and frees the
    // image; 1 when the texture holds the pixels (also when an earlier
    // completion uploaded them), 0 when the load failed (state 2), the upload
    // failed or there is nothing to show.
    int UploadImage();
    // Frees the decoded image (GL thread after delivery, or the worker's own).
    void DropImage();

    eng::Image* m_pImage = nullptr;      // decoded, owned; null when none
    XTexture2D* m_pTexture = nullptr;    // owned; null before Reset and after release

private:
    // The texture cache holds m_pTexture under the resource's name.
    bool IsCached() const;
    // Takes the texture out of the cache and lets go of it.
    void DropTexture();
};
