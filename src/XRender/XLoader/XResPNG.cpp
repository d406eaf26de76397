#include "XRender/XLoader/XResPNG.h"

#include <cstring>

#include "XBase/XCatch.h"
#include "XBase/XMemLog.h"
#include "XRender/XDirector.h"
#include "XRender/XLoader/XImage.h"
#include "XRender/XLoader/XResLoader.h"
#include "XRender/XLoader/XResName.h"
#include "XRender/XTexture2D.h"
#include "XRender/XTextureCache.h"
#include "engine/io/Image.h"

namespace {

eng::TextureCache* Cache() { return XSingleton<XTextureCache>::InstancePtr(); }

}  // namespace

XResPNG::XResPNG() {
    m_byType = TYPE_IMAGE;
    m_dwSlot = NO_SLOT;
    XMemLog::m_dwNew += sizeof(XResPNG);
}

// Only the pool's release at exit destroys resources: the image is plain
// memory, the texture is left to the engine going down.
XResPNG::~XResPNG() {
    DropImage();
    XMemLog::m_dwNew -= sizeof(XResPNG);
}

XResPNG* XResPNG::Cast(XResType* res) { return dynamic_cast<XResPNG*>(res); }

void XResPNG::Release() {
    try {
        if (GetState() != STATE_DELIVERED || !m_pTexture || m_pTexture->m_byReloading) return;
        // Held by the resource, and by the cache once uploaded: any other holder shows it.
        const uint32_t holders = m_pTexture->getReferenceCount();
        if (holders > 2 || (holders == 2 && !IsCached())) return;
        DropTexture();
        SetState(STATE_RELEASED);
    } catch (...) {
        X_LOG_CATCH();
    }
}

// Only a texture that holds pixels is refilled: one whose first upload is
// still to come gets them from its own delivery, and a failed resource's
// empty texture has nothing to rebuild (its reload would never complete).
void XResPNG::Reload() {
    try {
        if (!m_pTexture || m_pTexture->m_byReloading || !m_pTexture->hasPixels()) return;
        ++XResLoader::_dwReTotal;
        m_pTexture->retain();
        m_pTexture->m_byReloading = 255;
        // By the name it was requested under, so a packed file is found in its pack again.
        XResLoader::Instance()->AddResReload(m_pTexture, xevent_selector(XTexture2D::ResHandle), m_szName);
    } catch (...) {
        X_LOG_CATCH();
    }
}

void XResPNG::OnException(const char* file, int line, const char* text) {
    XDirector::DebugLog("[XResPNG::OnException]\n%s(%d) : %s", file, line, text);
}

bool XResPNG::OnCreate() {
    SetState(STATE_QUEUED);
    std::memset(m_szName, 0, sizeof m_szName);
    m_pImage = nullptr;
    m_pTexture = nullptr;
    next = nullptr;
    return true;
}

void XResPNG::OnRelease() {
    SetState(STATE_QUEUED);
    DropImage();
    DropTexture();
}

void XResPNG::NewTexture() {
    DropTexture();
    m_pTexture = new XTexture2D;
    m_pTexture->m_byReloading = 0;
}

int XResPNG::LoadImage() {
    try {
        DropImage();
        const int len = int(std::strlen(m_szName));
        if (IsJpg(m_szName, len) || IsJpeg(m_szName, len)) {
            if (initWithJpegFile(m_pImage, m_szName, len)) return 1;
        } else {
            m_pImage = new eng::Image;
            if (m_pImage->initWithImageFileThread(m_szName, eng::Image::Format::Png, XResLoader::THREAD_INDEX))
                return 1;
        }
    } catch (...) {
        X_LOG_CATCH();
    }
    DropImage();
    XDirector::DebugLog("can not load %s", m_szName);
    return 0;
}

int XResPNG::UploadImage() {
    try {
        if (!m_pTexture || GetState() == STATE_FAILED) return 0;
        if (!m_pImage) return m_pTexture->hasPixels() ? 1 : 0;
        const int uploaded = XTextureCache::InitTexture(m_szName, m_pImage, m_pTexture);
        DropImage();
        return uploaded;
    } catch (...) {
        X_LOG_CATCH();
    }
    return 0;
}

void XResPNG::DropImage() {
    delete m_pImage;
    m_pImage = nullptr;
}

bool XResPNG::IsCached() const { return m_pTexture && Cache()->textureForKey(m_szName) == m_pTexture; }

void XResPNG::DropTexture() {
    if (!m_pTexture) return;
    if (IsCached()) Cache()->removeTextureForKey(m_szName);
    m_pTexture->release();
    m_pTexture = nullptr;
}
