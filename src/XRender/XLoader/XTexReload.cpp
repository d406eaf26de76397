/*
 * Finishes a texture reload: Complete checks the resource and its state, Refill uploads the image,
 * and End settles the mark, the count and the hold. The upload has to come before End, which may
 * drop the texture's last reference.
 */
#include "XRender/XLoader/XTexReload.h"

#include "XBase/XCatch.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResPNG.h"
#include "engine/gl/Texture2D.h"

XTexReload::XTexReload(eng::Texture2D* texture, uint8_t& reloading, bool held, const char* failed,
                       const char* uploadFailed)
    : m_pTexture(texture),
      m_byReloading(reloading),
      m_bHeld(held),
      m_szFailed(failed),
      m_szUploadFailed(uploadFailed) {}

int XTexReload::Complete(long res) const {
    try {
        XResPNG* png = res ? XResPNG::Cast(reinterpret_cast<XResType*>(res)) : nullptr;
        if (!m_pTexture || !png || png->m_byType != XResType::TYPE_RELOAD) {
            XDirector::DebugLog("%s", m_szFailed);
            return 0;
        }
        const uint8_t state = png->GetState();
        if (state != XResType::STATE_LOADED && state != XResType::STATE_FAILED) return 0;  // its outcome is to come
        if (!Refill(*png)) XDirector::DebugLog("%s", m_szFailed);
        End();
        return 1;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

bool XTexReload::Refill(XResPNG& png) const {
    if (png.GetState() != XResType::STATE_LOADED || !png.m_pImage) return false;
    const bool refilled = m_pTexture->initWithImage(png.m_pImage);
    if (!refilled && m_szUploadFailed) XDirector::DebugLog("%s %s", m_szUploadFailed, png.m_szName);
    // The image is dropped after a failed upload too, so it is used at most once.
    png.DropImage();
    return refilled;
}

void XTexReload::End() const {
    // The mark lets a reload end once; a second completion would otherwise count again and release
    // a hold that was not taken.
    if (!m_byReloading) return;
    m_byReloading = 0;
    ++XResLoader::_dwReloaded;
    // This stays last: the release may destroy the texture and, with it, the owner whose mark is
    // written above.
    if (m_bHeld) m_pTexture->release();
}
