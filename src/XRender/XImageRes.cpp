/*
 * Queues an image file with the resource loader and later turns the delivered slot number back
 * into its texture. Request only finds the texture object, while Delivered uploads the pixels and
 * sets the filter, so a node must wait for its callback before it counts on the image.
 */
#include "XRender/XImageRes.h"

#include <cstring>

#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResName.h"
#include "XRender/XLoader/XResPNG.h"
#include "XRender/XTexture2D.h"

XTexture2D* XImageRes::Request(XEventObj* target, XEventFunc fn, const char* path) {
    if (!path) return nullptr;
    const int len = int(std::strlen(path));
    if (!IsPng(path, len) && !IsJpg(path, len) && !IsJpeg(path, len)) return nullptr;
    XResLoader* loader = XResLoader::Instance();
    const unsigned short slot = loader->AddResLoad(XResType::TYPE_IMAGE, target, fn, path);
    // A slot number of MAX_RES or above is taken as a refusal.
    if (slot >= XResLoader::MAX_RES) return nullptr;
    XResPNG* res = XResPNG::Cast(loader->GetRes(slot));
    return res ? res->m_pTexture : nullptr;
}

XTexture2D* XImageRes::Delivered(long index, uint8_t antiAlias) {
    if (index < 0 || index >= long(XResLoader::MAX_RES)) return nullptr;
    XResType* res = XResLoader::Instance()->GetRes(static_cast<unsigned long>(index));
    // The slot's type is checked before the cast to an image resource.
    if (!res || res->m_byType != XResType::TYPE_IMAGE) return nullptr;
    XResPNG* png = XResPNG::Cast(res);
    if (!png || !png->m_pTexture || !png->UploadImage()) return nullptr;
    // The texture is shared by every node of the file: the last delivery decides.
    if (antiAlias)
        png->m_pTexture->setAntiAliasTexParameters();
    else
        png->m_pTexture->setAliasTexParameters();
    return png->m_pTexture;
}
